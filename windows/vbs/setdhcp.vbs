' setdhcp.vbs DESCRIPTION FOLDER
' Switches the adapter to DHCP, with the DNS servers from DHCP as well. Needs
' administrator rights: without them it asks for them (see TvNeedAdmin).
Option Explicit

' #include shared.vbs (tools/assemble-windows-scripts.sh copies it in: Wine's script host lacks ExecuteGlobal)

Sub Main()
    Dim wmi, adapter, config, description, result
    TvClearError
    TvExpectArgs 2
    description = TvArg(0)
    Set wmi = TvWmi()
    Set adapter = TvFindAdapter(wmi, description)
    If adapter Is Nothing Then TvFail "Adapter nicht gefunden: „" & description & "“"
    Set config = TvConfigOf(wmi, adapter)
    If config Is Nothing Then TvFail "keine TCP/IP-Einstellungen für den Adapter „" & description & "“"
    TvNeedAdmin

    On Error Resume Next
    result = config.EnableDHCP()
    TvCheck "EnableDHCP", Err.Number, Err.Description, result
    Err.Clear
    result = config.SetDNSServerSearchOrder() ' no list: the servers come from DHCP
    TvCheck "SetDNSServerSearchOrder", Err.Number, Err.Description, result
End Sub

TvBegin 1
On Error Resume Next
Main
TvEnd Err.Number, Err.Description
