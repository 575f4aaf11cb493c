' Prepares the project of the database of column kinds for the tests of the language chooser,
' after configure_kinds.vbs:
'   vantorel run configure_languages.vbs PROJECT.vtp
' pages offer the choice of their language.
Option Explicit

Dim proj
Set proj = CreateObject("vantorel4.AGP")
proj.Load WScript.Arguments(0)
If proj.DB Is Nothing Then
  WScript.Echo "Could not load: " & proj.ProjErr
  WScript.Quit 1
End If
proj.SetV "MultiLanguage", True
proj.SetV "LanguageFiles", "lang.xml"

proj.ProjErr = ""
proj.Save WScript.Arguments(0)
If proj.ProjErr <> "" Then
  WScript.Echo "Save failed: " & proj.ProjErr
  WScript.Quit 1
End If
