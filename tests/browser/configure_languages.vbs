' Offers the site in two languages, for the browser tests:
'   vantorel run configure_languages.vbs PROJECT.vtp
' the bundled English file and the German one the tests put into the language folder.
Option Explicit

Dim proj
Set proj = CreateObject("vantorel4.AGP")
proj.Load WScript.Arguments(0)
If proj.DB Is Nothing Then
  WScript.Echo "Could not load: " & proj.ProjErr
  WScript.Quit 1
End If
proj.SetV "MultiLanguage", True
proj.SetV "LanguageFiles", "lang.xml,deutsch.xml"
proj.ProjErr = ""
proj.Save WScript.Arguments(0)
If proj.ProjErr <> "" Then
  WScript.Echo "Save failed: " & proj.ProjErr
  WScript.Quit 1
End If
