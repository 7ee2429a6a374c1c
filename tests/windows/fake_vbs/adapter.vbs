' Stands in for adapter.vbs: lists one adapter whose description has blanks.
' Arguments: computer name, folder, output name.
Set fso = CreateObject("Scripting.FileSystemObject")
folder = WScript.Arguments(1)
Set out = fso.CreateTextFile(folder & WScript.Arguments(2), True, False)
out.WriteLine "Intel(R) PRO/1000 MT Desktop-Adapter"
out.WriteLine "08:00:27:12:34:56"
out.Close
fso.CreateTextFile(folder & "ok", True).Close
