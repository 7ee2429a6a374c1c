' Stands in for getipconfig.vbs: a fixed read-back for the adapter it is given.
' Arguments: description, folder, output name.
Set fso = CreateObject("Scripting.FileSystemObject")
folder = WScript.Arguments(1)
Set out = fso.CreateTextFile(folder & WScript.Arguments(2), True, False)
out.WriteLine "Adapter: " & WScript.Arguments(0)
out.WriteLine "DHCP aktiviert: Nein"
out.WriteLine "IP-Adresse: 10.0.5.11"
out.Close
fso.CreateTextFile(folder & "ok", True).Close
