' Stands in for setdhcp.vbs: records its arguments like setip.vbs.
' Arguments: description, folder.
Set fso = CreateObject("Scripting.FileSystemObject")
folder = WScript.Arguments(1)
Set out = fso.CreateTextFile(folder & "setdhcp-args.txt", True, True)
For i = 0 To WScript.Arguments.Count - 1
    out.WriteLine "[" & WScript.Arguments(i) & "]"
Next
out.Close
fso.CreateTextFile(folder & "ok", True).Close
