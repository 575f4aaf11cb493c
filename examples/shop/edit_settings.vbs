' Changes settings of an existing project through the object model and saves it: the table
' "Products" gets another caption, its menu entry the same text, and the field "Discontinued"
' leaves the list page (it stays on the view, add and edit pages).
'
'   vantorel run examples/shop/edit_settings.vbs [path of the project file]
'
' Without an argument the file is shop-db.vtp in the current folder, as the README's main
' command makes it. Generate the site again afterwards to see the change.
Option Explicit

Dim path, proj, products, menu
If WScript.Arguments.Count > 0 Then
  path = WScript.Arguments(0)
Else
  path = "shop-db.vtp"
End If

Set proj = CreateObject("vantorel4.AGP")
proj.Load path
If proj.ProjErr <> "" Then
  WScript.Echo "Load failed: " & proj.ProjErr
  WScript.Quit 1
End If

Set products = proj.DB.Tables.Item("Products")
products.TblCaption = "Our products"
' A menu entry takes its table's caption only when it is made: a later caption needs its own.
Set menu = proj.MenuList.GetItemByTableName("Table", "Products")
If Not menu Is Nothing Then menu.MenuText = products.TblCaption
products.Fields.Item("Discontinued").FldList = False

proj.Save path
If proj.ProjErr <> "" Then
  WScript.Echo "Save failed: " & proj.ProjErr
  WScript.Quit 1
End If
WScript.Echo "Saved " & path
