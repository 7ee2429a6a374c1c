' getipconfig.vbs DESCRIPTION FOLDER OUTPUT
' Writes the adapter's current IPv4 configuration as German lines "Name: Wert",
' headed by the reason why the last change failed, if one is pending. An adapter
' that does not exist ends the script with status 1, its reason in the output.
Option Explicit

' #include shared.vbs (tools/assemble-windows-scripts.sh copies it in: Wine's script host lacks ExecuteGlobal)

' The values of a list property joined by ", ", and the IPv4 ones only.
Function ListText(v)
    Dim d, i, text
    Set d = TvList(v)
    If d Is Nothing Then
        ListText = "(nicht lesbar)"
        Exit Function
    End If
    text = ""
    For i = 0 To d.Count - 1
        If TvParseIp(d(i)) <> "" Then
            If text <> "" Then text = text & ", "
            text = text & d(i)
        End If
    Next
    ListText = text
End Function

Sub WriteAddresses(config)
    Dim addresses, masks, i, written
    Set addresses = TvList(config.IPAddress)
    Set masks = TvList(config.IPSubnet)
    If addresses Is Nothing Or masks Is Nothing Then
        TvOutLine "IP-Adresse: (nicht lesbar)"
        TvOutLine "Subnetzmaske: (nicht lesbar)"
        Exit Sub
    End If
    written = False
    For i = 0 To addresses.Count - 1
        If TvParseIp(addresses(i)) <> "" Then ' IPv6 addresses are left out
            TvOutLine "IP-Adresse: " & addresses(i)
            If i < masks.Count Then TvOutLine "Subnetzmaske: " & masks(i) Else TvOutLine "Subnetzmaske: "
            written = True
        End If
    Next
    If Not written Then
        TvOutLine "IP-Adresse: "
        TvOutLine "Subnetzmaske: "
    End If
End Sub

Sub Main()
    Dim wmi, adapter, config, pending, description, dhcp
    TvExpectArgs 3
    description = TvArg(0)
    TvOutOpen TvArg(2)
    pending = TvReadFile(tvFolder & tvErrorName)
    Do While Right(pending, 1) = vbLf Or Right(pending, 1) = vbCr
        pending = Left(pending, Len(pending) - 1)
    Loop
    If pending <> "" Then TvOutLine pending
    TvOutLine "Adapter: " & description
    Set wmi = TvWmi()
    Set adapter = TvFindAdapter(wmi, description)
    If adapter Is Nothing Then
        TvOutLine "Fehler: Adapter nicht gefunden"
        TvOutPublish
        TvClearError
        TvQuit 1
    End If
    Set config = TvConfigOf(wmi, adapter)
    If config Is Nothing Then
        TvOutLine "Fehler: keine TCP/IP-Einstellungen für diesen Adapter"
        TvOutLine "MAC-Adresse: " & TvMac(adapter)
        TvOutPublish
        TvClearError
        TvQuit 1
    End If
    If config.DHCPEnabled = True Then dhcp = "Ja" Else dhcp = "Nein"
    TvOutLine "DHCP aktiviert: " & dhcp
    WriteAddresses config
    TvOutLine "Standardgateway: " & ListText(config.DefaultIPGateway)
    TvOutLine "DNS-Server: " & ListText(config.DNSServerSearchOrder)
    TvOutLine "MAC-Adresse: " & TvMac(adapter)
    TvOutPublish
    TvClearError
End Sub

TvBegin 1
On Error Resume Next
Main
TvEnd Err.Number, Err.Description
