' Prepares the project of the database of column kinds for the tests of every column kind of
' its server, after configure_kinds.vbs:
'   vantorel run configure_every_kind.vbs PROJECT.vtp
' visitors who are not logged in may use "every_kind", every field searched by the operator the
' visitor chooses, listed and sorted by.
Option Explicit

Dim proj, t, i
Set proj = CreateObject("vantorel4.AGP")
proj.Load WScript.Arguments(0)
If proj.DB Is Nothing Then
  WScript.Echo "Could not load: " & proj.ProjErr
  WScript.Quit 1
End If

Set t = proj.DB.Tables.Item("every_kind")
If t Is Nothing Then
  WScript.Echo "No table every_kind"
  WScript.Quit 1
End If
t.TblAnonymous = 31
For i = 1 To t.Fields.Count
  t.Fields.Seq(i).FldSearch = True
  t.Fields.Seq(i).FldList = True
  t.Fields.Seq(i).SetV "FldSrchOpr", "USER SELECT"
Next

proj.ProjErr = ""
proj.Save WScript.Arguments(0)
If proj.ProjErr <> "" Then
  WScript.Echo "Save failed: " & proj.ProjErr
  WScript.Quit 1
End If
