' Stands in for setip.vbs: records each argument in brackets (UTF-16) in
' setip-args.txt. Fails with a reason when the folder holds a file "fehler".
' Arguments: IP, mask, gateway, DNS, description, folder.
Set fso = CreateObject("Scripting.FileSystemObject")
folder = WScript.Arguments(5)
Set out = fso.CreateTextFile(folder & "setip-args.txt", True, True)
For i = 0 To WScript.Arguments.Count - 1
    out.WriteLine "[" & WScript.Arguments(i) & "]"
Next
out.Close
status = 0
If fso.FileExists(folder & "fehler") Then
    Set reason = fso.CreateTextFile(folder & "letzter-fehler.txt", True, False)
    reason.WriteLine "Zugriff verweigert (Testskript)"
    reason.Close
    status = 1
End If
fso.CreateTextFile(folder & "ok", True).Close
WScript.Quit status
