' Gives the project's style settings values that are not CSS, or would end their rule:
'   vantorel run configure_odd_styles.vbs PROJECT.vtp
' as a user might type them, or as a yes/no setting holds them; and a light header colour.
Option Explicit

Dim proj
Set proj = CreateObject("vantorel4.AGP")
proj.Load WScript.Arguments(0)
If proj.DB Is Nothing Then
  WScript.Echo "Could not load: " & proj.ProjErr
  WScript.Quit 1
End If
proj.SetV "BodyBgColor", "red; } body { display: none"
proj.SetV "BodyTextColor", "True"
proj.SetV "HeaderColor", "f0e68c"
proj.SetV "BodySize", "15"
proj.SetV "BodyFont", "Arial; color: red"
proj.SetV "TblPadding", -3
proj.SetV "TblBorder", 0
proj.SetV "TblAltColor", True
proj.SetV "TblAltColor1", "#zzzzzz"
proj.SetV "MenuColor", "</style>"
proj.ProjErr = ""
proj.Save WScript.Arguments(0)
If proj.ProjErr <> "" Then
  WScript.Echo "Save failed: " & proj.ProjErr
  WScript.Quit 1
End If
