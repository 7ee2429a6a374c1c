' ---- Shared part of Tavolin's network scripts for Windows (the same in all four) ----
' Texts to and from the program are in the system's ANSI code page. Every file is
' written under a new temporary name and renamed once complete; the marker "ok"
' comes last, after a failure too. A failure leaves its reason in
' letzter-fehler.txt and ends the script with status 1.
'
' The scripts keep to what every Windows Script Host offers, Wine's included: no
' Join, ChrW, AscW, ReDim, Eval or ExecuteGlobal; no For Each left by Exit; no
' index on a call's result (Split(x)(i)); WScript.Sleep may be missing (TvSleep).
' Lists are dictionaries, texts are built by hand.

Const tvErrorName = "letzter-fehler.txt"
Const tvFlag = "/tavolin-erhoeht:"
Const tvPromptBoundMs = 80000 ' the user's answer to the elevation prompt
Const tvQuietBoundMs = 15000  ' no prompt open and the elevated part not started: declined
Const tvElevatedBoundMs = 25000 ' the change of the elevated part

Dim tvFso, tvArgs, tvOut, tvFolder, tvFolderIndex, tvToken, tvOutName
Set tvFso = CreateObject("Scripting.FileSystemObject")
Set tvArgs = CreateObject("Scripting.Dictionary") ' the values, counted from 0, without the flag
Set tvOut = CreateObject("Scripting.Dictionary")  ' the lines of the output file
tvFolder = ""
tvToken = ""   ' set in the elevated part: names its start and status files
tvOutName = ""
Randomize

' Takes the arguments; FOLDERINDEX (from 0) is the folder for marker and files.
' The elevated part of a change gets one more argument, the flag with its token.
Sub TvBegin(folderIndex)
    Dim i, a, n
    n = WScript.Arguments.Count
    For i = 0 To n - 1
        a = WScript.Arguments(i)
        If i = n - 1 And LCase(Left(a, Len(tvFlag))) = tvFlag Then
            tvToken = Mid(a, Len(tvFlag) + 1)
        Else
            tvArgs.Add tvArgs.Count, a
        End If
    Next
    tvFolderIndex = folderIndex
    tvFolder = TvArg(folderIndex)
    If Right(tvFolder, 2) = "\." Then tvFolder = Left(tvFolder, Len(tvFolder) - 1)
    If tvFolder <> "" And Right(tvFolder, 1) <> "\" And Right(tvFolder, 1) <> "/" Then tvFolder = tvFolder & "\"
    If tvToken <> "" Then
        If Not TvIsToken(tvToken) Then
            tvToken = ""
            TvFail "ungültige Kennung des Teils mit Administratorrechten"
        End If
        ' Tells the waiting caller that the elevation was granted.
        If Not TvWriteFile(".tavolin-" & tvToken & ".start", "") Then TvQuit 1
    End If
End Sub

Function TvArg(i)
    TvArg = ""
    If i < tvArgs.Count Then TvArg = tvArgs(i)
End Function

Sub TvExpectArgs(wanted)
    If tvArgs.Count <> wanted Then TvFail "falsche Anzahl von Argumenten (" & tvArgs.Count & " statt " & wanted & ")"
End Sub

Function TvIsNumber(text)
    Dim i
    TvIsNumber = Len(text) > 0 And Len(text) <= 9
    For i = 1 To Len(text)
        If InStr("0123456789", Mid(text, i, 1)) = 0 Then TvIsNumber = False
    Next
End Function

Function TvIsToken(text)
    Dim i
    TvIsToken = Len(text) > 0 And Len(text) <= 32
    For i = 1 To Len(text)
        If InStr("0123456789ABCDEF", Mid(text, i, 1)) = 0 Then TvIsToken = False
    Next
End Function

Function TvNewToken()
    TvNewToken = Hex(Int(Rnd * 2147483647)) & Hex(Int(Rnd * 2147483647))
End Function

' The text in the ANSI code page: a character it cannot hold becomes "?" (or its
' nearest equivalent) instead of failing the write.
Function TvAnsi(text)
    Dim i, c, s
    On Error Resume Next
    s = ""
    For i = 1 To Len(text)
        c = Mid(text, i, 1)
        Err.Clear
        c = Chr(Asc(c))
        If Err.Number <> 0 Then c = "?"
        s = s & c
    Next
    TvAnsi = s
End Function

' Writes TEXT as the whole file NAME of the folder; False when it could not be
' written completely (a full disk, no permission).
Function TvWriteFile(name, text)
    Dim tmp, f, target, tries
    On Error Resume Next
    TvWriteFile = False
    If tvFolder = "" Then Exit Function
    target = tvFolder & name
    For tries = 1 To 20
        Err.Clear
        tmp = tvFolder & "." & name & "." & TvNewToken() & ".tmp"
        Set f = tvFso.CreateTextFile(tmp, False, False) ' a new file; ANSI code page
        If Err.Number = 0 Then Exit For
    Next
    If Err.Number <> 0 Then Exit Function
    If text <> "" Then f.Write TvAnsi(text)
    If Err.Number <> 0 Then
        f.Close
        tvFso.DeleteFile tmp, True
        Exit Function
    End If
    f.Close
    If Err.Number <> 0 Then
        tvFso.DeleteFile tmp, True
        Exit Function
    End If
    If tvFso.FileExists(target) Then tvFso.DeleteFile target, True
    Err.Clear
    tvFso.MoveFile tmp, target
    If Err.Number <> 0 Then
        tvFso.DeleteFile tmp, True
        Exit Function
    End If
    TvWriteFile = True
End Function

Function TvReadFile(path)
    Dim f
    On Error Resume Next
    TvReadFile = ""
    Set f = tvFso.OpenTextFile(path, 1, False, 0)
    If Err.Number <> 0 Then Exit Function
    If Not f.AtEndOfStream Then TvReadFile = f.ReadAll
    f.Close
End Function

Sub TvDeleteFile(path)
    On Error Resume Next
    If tvFso.FileExists(path) Then tvFso.DeleteFile path, True
End Sub

' Ends the script. The marker comes last; the elevated part leaves its status for
' the waiting caller instead, which then makes the marker.
Sub TvQuit(status)
    Dim st
    On Error Resume Next
    st = status
    If tvToken <> "" Then
        If Not TvWriteFile(".tavolin-" & tvToken & ".status", CStr(st)) And st = 0 Then st = 1
    ElseIf Not TvWriteFile("ok", "") And st = 0 Then
        st = 1
    End If
    WScript.Quit st
End Sub

' Leaves a reason for the read-back that always follows a change.
Function TvReport(text)
    TvReport = TvWriteFile(tvErrorName, text & vbCrLf)
End Function

Sub TvFail(reason)
    On Error Resume Next
    TvReport "Fehler bei der letzten Änderung: " & reason
    TvQuit 1
End Sub

Sub TvNote(text)
    If Not TvReport("Hinweis zur letzten Änderung: " & text) Then TvQuit 1
End Sub

Sub TvClearError()
    TvDeleteFile tvFolder & tvErrorName
End Sub

' Ends a script whose main part stopped at an error nobody expected.
Sub TvEnd(number, description)
    If number <> 0 Then TvFail "unerwarteter Fehler im Skript " & WScript.ScriptName & ": " & description & " (Fehler 0x" & Hex(number) & ")"
    TvQuit 0
End Sub

' ---- the output file ----

Sub TvOutOpen(name)
    If name = "" Or name = "." Or name = ".." Or InStr(name, "\") > 0 Or InStr(name, "/") > 0 Or InStr(name, ":") > 0 Then
        TvFail "ungültiger Name der Ausgabedatei: „" & name & "“"
    End If
    tvOutName = name
End Sub

Sub TvOutLine(text)
    tvOut.Add tvOut.Count, text
End Sub

Sub TvOutPublish()
    Dim i, text
    text = ""
    For i = 0 To tvOut.Count - 1
        text = text & tvOut(i) & vbCrLf
    Next
    If Not TvWriteFile(tvOutName, text) Then TvFail "kann die Ausgabe " & tvOutName & " in " & tvFolder & " nicht schreiben"
End Sub

' ---- adapters through WMI ----

Function TvWmi()
    Set TvWmi = GetObject("winmgmts:{impersonationLevel=impersonate}!\\.\root\cimv2")
End Function

' Properties that a system may lack read as empty.
Function TvDescription(o)
    On Error Resume Next
    TvDescription = ""
    TvDescription = Trim(o.Description & "")
End Function

Function TvMac(o)
    On Error Resume Next
    TvMac = ""
    TvMac = o.MACAddress & ""
End Function

Function TvConnection(o)
    On Error Resume Next
    TvConnection = ""
    TvConnection = o.NetConnectionID & ""
End Function

Function TvPhysical(o)
    On Error Resume Next
    TvPhysical = False
    TvPhysical = (o.PhysicalAdapter = True)
End Function

' The network adapter (Win32_NetworkAdapter) with this description; Nothing when
' there is none. Windows keeps descriptions unique ("... #2" for a second card).
Function TvFindAdapter(wmi, description)
    Dim a, wanted, found
    Set found = Nothing
    wanted = LCase(Trim(description))
    If wanted <> "" Then
        For Each a In wmi.ExecQuery("SELECT * FROM Win32_NetworkAdapter")
            If found Is Nothing And LCase(TvDescription(a)) = wanted Then Set found = a
        Next
    End If
    Set TvFindAdapter = found
End Function

' Its TCP/IP settings (Win32_NetworkAdapterConfiguration, the same Index).
Function TvConfigOf(wmi, adapter)
    Dim c, found
    Set found = Nothing
    For Each c In wmi.ExecQuery("SELECT * FROM Win32_NetworkAdapterConfiguration WHERE Index = " & CLng(adapter.Index))
        Set found = c
    Next
    Set TvConfigOf = found
End Function

' The values of a list property as a dictionary; Nothing when the script host
' cannot read such a list.
Function TvList(v)
    Dim d, x
    Set d = CreateObject("Scripting.Dictionary")
    Set TvList = d
    If IsNull(v) Or IsEmpty(v) Then Exit Function
    If Not IsArray(v) Then
        d.Add 0, CStr(v)
        Exit Function
    End If
    On Error Resume Next
    For Each x In v
        d.Add d.Count, x & ""
    Next
    If Err.Number <> 0 Then Set TvList = Nothing
End Function

' ---- addresses ----

' A dotted IPv4 address in its plain form ("010.1.2.3" gives "10.1.2.3"); "" when
' the text is none.
Function TvParseIp(text)
    Dim parts, p, i, j, value, result
    TvParseIp = ""
    parts = Split(text, ".")
    If UBound(parts) <> 3 Then Exit Function
    result = ""
    For i = 0 To 3
        p = parts(i)
        If Len(p) < 1 Or Len(p) > 3 Then Exit Function
        For j = 1 To Len(p)
            If InStr("0123456789", Mid(p, j, 1)) = 0 Then Exit Function
        Next
        value = CInt(p)
        If value > 255 Then Exit Function
        If i > 0 Then result = result & "."
        result = result & value
    Next
    TvParseIp = result
End Function

Function TvOctet(ip, i)
    Dim parts
    parts = Split(ip, ".")
    TvOctet = CInt(parts(i))
End Function

' The prefix length of a contiguous mask, 1 to 32; -1 for any other.
Function TvPrefix(mask)
    Dim i, prefix, bits
    TvPrefix = -1
    prefix = 0
    For i = 0 To 3
        Select Case TvOctet(mask, i)
            Case 255: bits = 8
            Case 254: bits = 7
            Case 252: bits = 6
            Case 248: bits = 5
            Case 240: bits = 4
            Case 224: bits = 3
            Case 192: bits = 2
            Case 128: bits = 1
            Case 0: bits = 0
            Case Else: Exit Function
        End Select
        If bits > 0 And prefix < 8 * i Then Exit Function ' ones after a zero
        prefix = prefix + bits
    Next
    If prefix >= 1 Then TvPrefix = prefix
End Function

' The network (ORING 0) or broadcast (ORING 255) address of IP under MASK.
Function TvNetPart(ip, mask, oring)
    Dim i, m, result
    result = ""
    For i = 0 To 3
        m = TvOctet(mask, i)
        If i > 0 Then result = result & "."
        result = result & ((TvOctet(ip, i) And m) Or ((255 - m) And oring))
    Next
    TvNetPart = result
End Function

' ---- the change with administrator rights ----

' Whether this process has an administrator's full token: whoami lists the
' process's mandatory label, S-1-16-12288 (high) when elevated, S-1-16-16384 as
' the system account.
Function TvElevated()
    Dim sh, label, elevated
    On Error Resume Next
    elevated = False
    Set sh = CreateObject("WScript.Shell")
    For Each label In Array("S-1-16-12288", "S-1-16-16384")
        Err.Clear
        If Not elevated Then
            elevated = sh.Run("%ComSpec% /d /c whoami.exe /groups | find.exe """ & label & """ >nul", 0, True) = 0 And Err.Number = 0
        End If
    Next
    TvElevated = elevated
End Function

' The elevated process does not see the user's mapped network drives: a path on
' one is handed over in its UNC form.
Function TvHostPath(path)
    Dim drive
    On Error Resume Next
    TvHostPath = path
    If Mid(path, 2, 1) <> ":" Then Exit Function
    Set drive = tvFso.GetDrive(Left(path, 2))
    If Err.Number <> 0 Then Exit Function
    If drive.DriveType = 3 And drive.ShareName <> "" Then TvHostPath = drive.ShareName & Mid(path, 3)
End Function

' One value of the elevated part's command line, quoted so the script host hands
' it over whole: backslashes before the closing quote are doubled, and the folder
' ends in "\." instead of "\".
Function TvQuote(value, isFolder)
    Dim v, tail
    v = value
    If InStr(v, """") > 0 Then TvFail "ein Wert mit Anführungszeichen kann nicht weitergegeben werden: „" & v & "“"
    If isFolder Then
        v = TvHostPath(v)
        If Right(v, 1) = "\" Then v = v & "."
    Else
        tail = ""
        Do While Right(v, 1) = "\"
            v = Left(v, Len(v) - 1)
            tail = tail & "\\"
        Loop
        v = v & tail
    End If
    TvQuote = """" & v & """"
End Function

' Waits MS milliseconds; a script host without WScript.Sleep waits on the clock.
Sub TvSleep(ms)
    Dim since
    On Error Resume Next
    WScript.Sleep ms
    If Err.Number = 0 Then Exit Sub
    since = Timer
    Do While TvElapsedMs(since) < ms
    Loop
End Sub

' The milliseconds since SINCE, a reading of Timer (which starts again at midnight).
Function TvElapsedMs(since)
    Dim seconds
    seconds = Timer - since
    If seconds < 0 Then seconds = seconds + 86400
    TvElapsedMs = seconds * 1000
End Function

' Whether the elevation prompt is open; True when that cannot be told.
Function TvPromptOpen()
    Dim p, open
    On Error Resume Next
    open = False
    For Each p In TvWmi().ExecQuery("SELECT ProcessId FROM Win32_Process WHERE Name = 'consent.exe'")
        open = True
    Next
    TvPromptOpen = open Or Err.Number <> 0
End Function

' A change needs administrator rights. Without them the script starts itself once
' more through the elevation prompt, with the same values and the flag, waits
' for that part and ends with its status; the marker is made here.
Sub TvNeedAdmin()
    Dim token, params, i, app, start, status, since, quietSince, text
    If tvToken <> "" Then Exit Sub ' the elevated part itself: Windows decides
    If TvElevated() Then Exit Sub
    token = TvNewToken()
    params = TvQuote(TvHostPath(WScript.ScriptFullName), False)
    For i = 0 To tvArgs.Count - 1
        params = params & " " & TvQuote(tvArgs(i), i = tvFolderIndex)
    Next
    params = params & " " & tvFlag & token
    start = tvFolder & ".tavolin-" & token & ".start"
    status = tvFolder & ".tavolin-" & token & ".status"
    On Error Resume Next
    Set app = CreateObject("Shell.Application")
    app.ShellExecute "wscript.exe", params, "", "runas", 1
    If Err.Number <> 0 Then TvFail "Administratorrechte konnten nicht angefordert werden: " & Err.Description & " (Fehler 0x" & Hex(Err.Number) & "); nichts geändert"
    On Error GoTo 0
    since = Timer
    quietSince = Timer
    Do While Not tvFso.FileExists(start)
        If TvElapsedMs(since) >= tvPromptBoundMs Or TvElapsedMs(quietSince) >= tvQuietBoundMs Then
            TvFail "keine Administratorrechte: die Abfrage der Benutzerkontensteuerung wurde abgelehnt oder nicht beantwortet, oder der Teil mit Administratorrechten konnte nicht in " & tvFolder & " schreiben; nichts geändert"
        End If
        TvSleep 250
        If TvPromptOpen() Then quietSince = Timer
    Loop
    since = Timer
    Do While Not tvFso.FileExists(status)
        If TvElapsedMs(since) >= tvElevatedBoundMs Then
            TvDeleteFile start
            TvFail "der Teil mit Administratorrechten hat sich nach " & (tvElevatedBoundMs \ 1000) & " s nicht zurückgemeldet; Ergebnis unbekannt"
        End If
        TvSleep 100
    Loop
    text = Trim(Replace(Replace(TvReadFile(status), vbCr, ""), vbLf, ""))
    TvDeleteFile start
    TvDeleteFile status
    If Not TvIsNumber(text) Then TvFail "ungültige Rückmeldung des Teils mit Administratorrechten: „" & text & "“"
    TvQuit CLng(text)
End Sub

' Checks the outcome of a WMI method: ERRNUMBER and ERRTEXT of the call's error,
' RESULT its return value. 1 means done, effective after a restart.
Sub TvCheck(method, errNumber, errText, result)
    If errNumber <> 0 Then TvFail "Windows konnte " & method & " nicht ausführen: " & errText & " (Fehler 0x" & Hex(errNumber) & ")"
    If IsNull(result) Or IsEmpty(result) Then TvFail "Windows hat " & method & " nicht beantwortet"
    If result = 1 Then
        TvNote "Windows übernimmt die Änderung erst nach einem Neustart"
    ElseIf result <> 0 Then
        TvFail method & " meldet Fehler " & result & " (" & TvResultText(result) & ")"
    End If
End Sub

Function TvResultText(code)
    Select Case code
        Case 64: TvResultText = "auf diesem System nicht unterstützt"
        Case 65: TvResultText = "unbekannter Fehler"
        Case 66: TvResultText = "ungültige Subnetzmaske"
        Case 67: TvResultText = "Fehler beim Verarbeiten der Rückgabe"
        Case 68: TvResultText = "ungültiger Eingabeparameter"
        Case 69: TvResultText = "mehr als fünf Gateways"
        Case 70: TvResultText = "ungültige IP-Adresse"
        Case 71: TvResultText = "ungültige Gateway-Adresse"
        Case 72: TvResultText = "Fehler beim Zugriff auf die Registrierung"
        Case 79: TvResultText = "ungültiger Sicherheitsparameter"
        Case 80: TvResultText = "TCP/IP kann nicht konfiguriert werden"
        Case 81: TvResultText = "DHCP kann nicht konfiguriert werden"
        Case 82: TvResultText = "DHCP-Lease kann nicht erneuert werden"
        Case 83: TvResultText = "DHCP-Lease kann nicht freigegeben werden"
        Case 84: TvResultText = "TCP/IP ist auf dem Adapter nicht aktiviert"
        Case 90: TvResultText = "Parameter außerhalb des zulässigen Bereichs"
        Case 91: TvResultText = "Zugriff verweigert, Administratorrechte nötig"
        Case 92: TvResultText = "nicht genügend Speicher"
        Case 94: TvResultText = "Pfad, Datei oder Objekt nicht gefunden"
        Case 95: TvResultText = "Dienst kann nicht benachrichtigt werden"
        Case 96: TvResultText = "DNS-Dienst kann nicht benachrichtigt werden"
        Case 97: TvResultText = "Schnittstelle nicht konfigurierbar"
        Case 98: TvResultText = "nicht alle DHCP-Leases konnten freigegeben oder erneuert werden"
        Case 100: TvResultText = "DHCP ist auf dem Adapter nicht aktiviert"
        Case Else: TvResultText = "siehe die Rückgabewerte der WMI-Methode"
    End Select
End Function
' ---- End of the shared part ----
