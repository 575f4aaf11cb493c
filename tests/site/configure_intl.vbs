' Prepares a project made by "vantorel new" from the database of names beyond ASCII:
'   vantorel run configure_intl.vbs PROJECT.vtp TEMPLATE.zip
' names the template set, lets every visitor use every table, searched by every field, and
' captions the table "größe" and its field "maß" beyond ASCII, and lets the visitor choose how
' "maß" is compared.
Option Explicit

Dim proj, t, f, i, n
Set proj = CreateObject("vantorel4.AGP")
proj.Load WScript.Arguments(0)
If proj.DB Is Nothing Then
  WScript.Echo "Could not load: " & proj.ProjErr
  WScript.Quit 1
End If
proj.SetV "Template", WScript.Arguments(1)
For n = 1 To proj.DB.Tables.Count
  Set t = proj.DB.Tables.Seq(n)
  t.TblAnonymous = 31
  For i = 1 To t.Fields.Count
    Set f = t.Fields.Seq(i)
    f.FldSearch = True
    f.FldBasicSearch = True
  Next
Next
Set t = proj.DB.Tables.Item("größe")
t.TblCaption = "Albums (größte Sammlung)"
t.Fields.Item("maß").FldCaption = "Maß 寸法"
' The visitor chooses how "maß" is compared.
t.Fields.Item("maß").FldSrchOpr = "USER SELECT"
' The columns' defaults, where the database's loader left them out.
Sub DefaultOf(ByVal sField, ByVal sDefault)
  Dim j
  For j = 1 To t.Fields.Count
    If t.Fields.Seq(j).FldName = sField And t.Fields.Seq(j).FldDefault & "" = "" Then
      t.Fields.Seq(j).FldDefault = sDefault
    End If
  Next
End Sub
DefaultOf "maß", "café"
DefaultOf "Ø名", "東京"
DefaultOf "wahl", "naïve"
DefaultOf "auswahl", "ä"
proj.Save WScript.Arguments(0)
If proj.ProjErr <> "" Then
  WScript.Echo "Save failed: " & proj.ProjErr
  WScript.Quit 1
End If
