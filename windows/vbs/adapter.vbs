' adapter.vbs COMPUTER FOLDER OUTPUT
' Lists this computer's network adapters through WMI: per adapter one line with
' its description, then one line with its MAC address. Listed are the adapters of
' the Network Connections folder and every physical adapter, in the order of
' their index. Only the local computer is listed.
Option Explicit

' #include shared.vbs (tools/assemble-windows-scripts.sh copies it in: Wine's script host lacks ExecuteGlobal)

' The index of an adapter, -1 when it has none.
Function IndexOf(a)
    On Error Resume Next
    IndexOf = -1
    IndexOf = CLng(a.Index)
End Function

Sub Main()
    Dim a, listed, best, k
    TvExpectArgs 3
    TvOutOpen TvArg(2)
    Set listed = CreateObject("Scripting.Dictionary") ' index -> adapter
    For Each a In TvWmi().ExecQuery("SELECT * FROM Win32_NetworkAdapter")
        If (TvConnection(a) <> "" Or TvPhysical(a)) And TvDescription(a) <> "" Then listed.Add listed.Count, a
    Next
    ' In the order of their index, smallest first.
    Do While listed.Count > 0
        best = -1
        For Each k In listed.Keys
            If best = -1 Then
                best = k
            ElseIf IndexOf(listed(k)) < IndexOf(listed(best)) Then
                best = k
            End If
        Next
        TvOutLine TvDescription(listed(best))
        TvOutLine TvMac(listed(best))
        listed.Remove best
    Loop
    TvOutPublish
End Sub

TvBegin 1
On Error Resume Next
Main
TvEnd Err.Number, Err.Description
