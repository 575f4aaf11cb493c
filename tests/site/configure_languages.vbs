' Offers a project's pages in the languages of the files named, after configure_kinds.vbs or
' configure_shop.vbs: the pages offer the choice of their language.
'   vantorel run configure_languages.vbs PROJECT.vtp LANGUAGEFILES
' LANGUAGEFILES: the language files, separated by commas ("lang.xml" for the bundled English
' file alone, "lang.xml,deutsch.xml" with a German one put into the language folder).
Option Explicit

Dim proj
Set proj = CreateObject("vantorel4.AGP")
proj.Load WScript.Arguments(0)
If proj.DB Is Nothing Then
  WScript.Echo "Could not load: " & proj.ProjErr
  WScript.Quit 1
End If
proj.SetV "MultiLanguage", True
proj.SetV "LanguageFiles", WScript.Arguments(1)

proj.ProjErr = ""
proj.Save WScript.Arguments(0)
If proj.ProjErr <> "" Then
  WScript.Echo "Save failed: " & proj.ProjErr
  WScript.Quit 1
End If
