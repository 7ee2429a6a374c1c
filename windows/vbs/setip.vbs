' setip.vbs IP MASK GATEWAY DNS DESCRIPTION FOLDER
' Gives the adapter a static IPv4 configuration. Every value is checked before
' anything changes; a rejected value changes nothing and leaves its reason for the
' read-back. Gateway and DNS may be empty; DNS takes several servers, separated by
' blanks or commas. Needs administrator rights: without them it asks for them
' (see TvNeedAdmin).
Option Explicit

' #include shared.vbs (tools/assemble-windows-scripts.sh copies it in: Wine's script host lacks ExecuteGlobal)

' The DNS servers of the field, separated by blanks, tabs or commas.
Function DnsServers(text)
    Dim d, part, server
    Set d = CreateObject("Scripting.Dictionary")
    For Each part In Split(Replace(Replace(text, vbTab, " "), ",", " "), " ")
        If part <> "" Then
            server = TvParseIp(part)
            If server = "" Then TvFail "ungültiger DNS-Server: „" & part & "“"
            d.Add d.Count, server
        End If
    Next
    Set DnsServers = d
End Function

Sub Main()
    Dim ipText, maskText, gwText, description, ip, mask, gw, prefix, net, bcast, first
    Dim dns, servers, i, wmi, adapter, config, result
    TvClearError
    TvExpectArgs 6
    ipText = Trim(Replace(TvArg(0), vbTab, " "))
    maskText = Trim(Replace(TvArg(1), vbTab, " "))
    gwText = Trim(Replace(TvArg(2), vbTab, " "))
    description = TvArg(4)

    ip = TvParseIp(ipText)
    If ip = "" Then TvFail "ungültige IP-Adresse: „" & ipText & "“"
    mask = TvParseIp(maskText)
    prefix = -1
    If mask <> "" Then prefix = TvPrefix(mask)
    If prefix < 0 Then TvFail "ungültige Subnetzmaske: „" & maskText & "“ (erwartet wie 255.255.255.0)"
    net = TvNetPart(ip, mask, 0)
    bcast = TvNetPart(ip, mask, 255)
    first = TvOctet(ip, 0)
    If first = 0 Or first = 127 Or first >= 224 Or (prefix <= 30 And (ip = net Or ip = bcast)) Then
        TvFail "IP-Adresse " & ipText & " ist als Adresse eines Rechners nicht verwendbar"
    End If

    gw = ""
    If gwText <> "" Then
        gw = TvParseIp(gwText)
        If gw = "" Then TvFail "ungültiges Gateway: „" & gwText & "“"
        If TvNetPart(gw, mask, 0) <> net Or gw = ip Then TvFail "Gateway " & gwText & " liegt nicht im Subnetz " & net & "/" & prefix
        If prefix <= 30 And (gw = net Or gw = bcast) Then
            TvFail "Gateway " & gwText & " ist im Subnetz " & net & "/" & prefix & " nicht als Rechneradresse verwendbar"
        End If
    End If

    Set dns = DnsServers(TvArg(3))
    Set wmi = TvWmi()
    Set adapter = TvFindAdapter(wmi, description)
    If adapter Is Nothing Then TvFail "Adapter nicht gefunden: „" & description & "“"
    Set config = TvConfigOf(wmi, adapter)
    If config Is Nothing Then TvFail "keine TCP/IP-Einstellungen für den Adapter „" & description & "“"
    TvNeedAdmin

    On Error Resume Next
    result = config.EnableStatic(Array(ip), Array(mask))
    TvCheck "EnableStatic", Err.Number, Err.Description, result
    ' Without a gateway the one of an earlier static change is cleared: Windows
    ' documents the address given to EnableStatic as the gateway for that.
    Err.Clear
    If gw <> "" Then
        result = config.SetGateways(Array(gw), Array(1))
    Else
        result = config.SetGateways(Array(ip), Array(1))
    End If
    TvCheck "SetGateways", Err.Number, Err.Description, result
    Err.Clear
    If dns.Count = 0 Then
        result = config.SetDNSServerSearchOrder() ' no list: no DNS servers
    Else
        servers = dns.Items
        result = config.SetDNSServerSearchOrder(servers)
    End If
    TvCheck "SetDNSServerSearchOrder", Err.Number, Err.Description, result
End Sub

TvBegin 5
On Error Resume Next
Main
TvEnd Err.Number, Err.Description
