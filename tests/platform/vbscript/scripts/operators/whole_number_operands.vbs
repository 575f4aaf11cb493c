' Whole-number arithmetic on variables of every kind and on literals, as an assignment, an
' operand of another operator, a call's argument and an If's comparison: each gives exactly what
' the operators give one at a time (the same values read from array elements), at the edges of
' the Integer and Long ranges, and for operands that are no whole numbers (Empty, Null, text
' that looks like a number, Booleans, Bytes, Doubles, Currency).
Dim ga, gb, gx

Function Shown(v)
  Shown = TypeName(v) & ":" & v
End Function

Class Pair
  Public a, b, x
  Public Function Sum()
    x = a + b
    Sum = x
  End Function
  Public Function Difference()
    x = a - b
    Difference = x
  End Function
  Public Function Product()
    x = a * b
    Product = x
  End Function
  Public Function Scaled()
    x = a * 3 + b
    Scaled = x
  End Function
  Public Function Remainder()
    x = (a + b) Mod 7
    Remainder = x
  End Function
End Class

' Each expression with its operands as locals, as parameters (the target a parameter too), as
' module-level variables and as fields: the four results joined.
Function Kinds(op, a0, b0)
  Dim a, b, x, px, p
  a = a0 : b = b0
  Select Case op
    Case "+" : x = a + b : ViaParams a0, b0, px, op : ga = a0 : gb = b0 : gx = ga + gb
    Case "-" : x = a - b : ViaParams a0, b0, px, op : ga = a0 : gb = b0 : gx = ga - gb
    Case "*" : x = a * b : ViaParams a0, b0, px, op : ga = a0 : gb = b0 : gx = ga * gb
    Case "*3+" : x = a * 3 + b : ViaParams a0, b0, px, op : ga = a0 : gb = b0 : gx = ga * 3 + gb
    Case "Mod7" : x = (a + b) Mod 7 : ViaParams a0, b0, px, op : ga = a0 : gb = b0 : gx = (ga + gb) Mod 7
  End Select
  Set p = New Pair
  p.a = a0 : p.b = b0
  Select Case op
    Case "+" : p.Sum
    Case "-" : p.Difference
    Case "*" : p.Product
    Case "*3+" : p.Scaled
    Case "Mod7" : p.Remainder
  End Select
  Kinds = Join(Array(Shown(x), Shown(px), Shown(gx), Shown(p.x)), " ")
End Function

Sub ViaParams(a, b, x, op)
  Select Case op
    Case "+" : x = a + b
    Case "-" : x = a - b
    Case "*" : x = a * b
    Case "*3+" : x = a * 3 + b
    Case "Mod7" : x = (a + b) Mod 7
  End Select
End Sub

' The same expression one operator at a time, its operands read from array elements.
Function Reference(op, a0, b0)
  Dim r, v
  r = Array(a0, b0, 3, 7)
  Select Case op
    Case "+" : v = r(0) + r(1)
    Case "-" : v = r(0) - r(1)
    Case "*" : v = r(0) * r(1)
    Case "*3+" : v = r(0) * r(2) : v = v + r(1)
    Case "Mod7" : v = r(0) + r(1) : v = v Mod r(3)
  End Select
  Reference = Shown(v)
End Function

Dim rows, row, op, expected, got
' a, b, the expression, what it gives
rows = Array( _
  Array(CInt(32767), CInt(1), "+", "Long:32768"), _
  Array(CInt(32766), CInt(1), "+", "Integer:32767"), _
  Array(CInt(-32768), CInt(1), "-", "Long:-32769"), _
  Array(CInt(-32767), CInt(1), "-", "Integer:-32768"), _
  Array(CInt(182), CInt(182), "*", "Long:33124"), _
  Array(CInt(100), CInt(300), "*", "Integer:30000"), _
  Array(CInt(200), CInt(300), "*", "Long:60000"), _
  Array(2147483647, 1, "+", "Double:2147483648"), _
  Array(2147483646, 1, "+", "Long:2147483647"), _
  Array(CLng(-2147483647), 1, "-", "Long:-2147483648"), _
  Array(CLng(-2147483647) - 1, 1, "-", "Double:-2147483649"), _
  Array(46341, 46341, "*", "Double:2147488281"), _
  Array(46340, 46340, "*", "Long:2147395600"), _
  Array(CInt(10922), CInt(1), "*3+", "Integer:32767"), _
  Array(CInt(10923), CInt(0), "*3+", "Long:32769"), _
  Array(1000000000, -2000000000, "*3+", "Double:1000000000"), _
  Array(715827882, 1, "*3+", "Long:2147483647"), _
  Array(2147483647, 0, "Mod7", "Long:1"), _
  Array(CInt(-10), CInt(1), "Mod7", "Integer:-2"), _
  Array(CInt(32767), CInt(1), "Mod7", "Long:1"), _
  Array(Empty, CLng(5), "+", "Long:5"), _
  Array(Empty, CInt(5), "+", "Integer:5"), _
  Array(Empty, Empty, "*", "Integer:0"), _
  Array(Null, 5, "+", "Null:"), _
  Array(5, Null, "*3+", "Null:"), _
  Array("5", 1, "+", "Double:6"), _
  Array("5", "1", "+", "String:51"), _
  Array("5", 2, "*3+", "Double:17"), _
  Array(" 12 ", 2, "-", "Double:10"), _
  Array("1e3", 1, "Mod7", "Long:0"), _
  Array(True, 1, "+", "Integer:0"), _
  Array(True, True, "*", "Integer:1"), _
  Array(CByte(200), CByte(100), "+", "Integer:300"), _
  Array(CByte(2), CByte(3), "*", "Byte:6"), _
  Array(2.5, 1, "+", "Double:3.5"), _
  Array(CCur(2.5), 1, "*3+", "Currency:8.5"), _
  Array(CSng(1.5), CInt(2), "*", "Single:3"))
For Each row In rows
  op = row(2)
  expected = row(3)
  AssertEqual Reference(op, row(0), row(1)), expected, "one operator at a time: " & op & " " & expected
  got = Kinds(op, row(0), row(1))
  AssertEqual got, Join(Array(expected, expected, expected, expected), " "), _
    "locals, parameters, globals, fields: " & op & " " & expected
Next

' Mod and \ at their edges, a variable divisor and a literal one.
Function DivRow(a, b)
  Dim m, d, v
  v = Array(a, b)
  m = a Mod b : d = a \ b
  DivRow = Join(Array(Shown(m), Shown(d), Shown(v(0) Mod v(1)), Shown(v(0) \ v(1))), " ")
End Function
AssertEqual DivRow(CLng(-7), CLng(3)), "Long:-1 Long:-2 Long:-1 Long:-2", "negative dividend"
AssertEqual DivRow(CInt(-7), CInt(3)), "Integer:-1 Integer:-2 Integer:-1 Integer:-2", "Integers"
AssertEqual DivRow(CLng(7), CLng(-3)), "Long:1 Long:-2 Long:1 Long:-2", "negative divisor"
AssertEqual DivRow(2147483647, -1), "Long:0 Long:-2147483647 Long:0 Long:-2147483647", "by -1"
AssertEqual DivRow(CLng(-2147483647) - 1, 1000000007), _
  "Long:-147483634 Long:-2 Long:-147483634 Long:-2", "the least Long"
Dim least
least = CLng(-2147483647) - 1
AssertEqual Shown(least Mod 7), "Long:-2", "the least Long Mod a literal"
AssertEqual Shown(least Mod -1), "Long:0", "the least Long Mod -1"
AssertEqual Shown(least Mod 1), "Long:0", "the least Long Mod 1"
AssertEqual Shown(least \ 2), "Long:-1073741824", "the least Long \ a literal"
AssertEqual Shown(CInt(-32768) \ CInt(-1)), "Long:32768", "the least Integer \ -1"
AssertEqual Shown(CInt(-32768) Mod CInt(-1)), "Integer:0", "the least Integer Mod -1"
AssertEqual Shown(least \ -1), "Double:2147483648", "the least Long \ -1, past the Long range"
On Error Resume Next
gx = 42
gx = ga Mod 0
AssertError 11, "Mod by a literal 0"
gb = 0
gx = 5 Mod gb
AssertError 11, "Mod by a zero variable"
gx = (ga + 1) \ (gb * 2)
AssertError 11, "\ by a zero product"
AssertEqual gx, 42, "the target after the divisions by zero"
On Error GoTo 0

' A target that holds text, an array or an object takes the number the plain way; one declared
' with bounds refuses it.
Dim t, dynamic(), fixed(1)
ga = 4 : gb = 5
t = "text"
t = ga * 3 + gb
AssertEqual Shown(t), "Integer:17", "over text"
ReDim dynamic(2)
dynamic = ga * gb
AssertEqual Shown(dynamic), "Integer:20", "over a dynamic array"
Set t = CreateObject("Scripting.Dictionary")
t = ga - gb
AssertEqual Shown(t), "Integer:-1", "over an object"
On Error Resume Next
fixed = ga + gb
AssertError 13, "a fixed array takes no number"
On Error GoTo 0
AssertTrue IsArray(fixed), "the fixed array is still there"

' A variable times or plus a literal as an argument, by value and by reference: the callee gets
' the number in its own slot, and the caller's variable is untouched.
Function Twice(ByRef n)
  n = n * 2
  Twice = n
End Function
Function TwiceByVal(ByVal n)
  n = n * 2
  TwiceByVal = n
End Function
Dim k
k = CInt(5)
AssertEqual Shown(Twice(k - 1)), "Integer:8", "by reference, an expression"
AssertEqual Shown(k), "Integer:5", "the caller's variable after a by-reference expression"
AssertEqual Shown(TwiceByVal(k + 1)), "Integer:12", "by value"
AssertEqual Shown(Twice(k * 10000)), "Long:100000", "an argument past the Integer range"
k = "7"
AssertEqual Shown(Twice(k - 1)), "Double:12", "text that looks like a number"
k = Null
AssertEqual Shown(Twice(k + 1)), "Null:", "Null"
k = Empty
AssertEqual Shown(Twice(k + 1)), "Integer:2", "Empty"
k = 2147483647
AssertEqual Shown(TwiceByVal(k + 1)), "Double:4294967296", "an argument past the Long range"

' If comparing a variable with a whole-number literal, one statement on each side.
Function Below2(v)
  If v < 2 Then Below2 = "yes" Else Below2 = "no"
End Function
Function Is32767(v)
  If v = 32767 Then Is32767 = "yes" Else Is32767 = "no"
End Function
Dim cases, c
' value, Below2, Is32767
cases = Array( _
  Array(CInt(1), "yes", "no"), Array(2, "no", "no"), Array(CInt(32767), "no", "yes"), _
  Array(CLng(32767), "no", "yes"), Array(1.5, "yes", "no"), Array(32767.5, "no", "no"), _
  Array("1", "yes", "no"), Array("32767", "no", "yes"), _
  Array(Empty, "yes", "no"), Array(Null, "no", "no"), Array(True, "yes", "no"), _
  Array(CByte(1), "yes", "no"), Array(-2147483647, "yes", "no"))
For Each c In cases
  AssertEqual Below2(c(0)), c(1), "If v < 2 for " & TypeName(c(0)) & " " & c(0)
  AssertEqual Is32767(c(0)), c(2), "If v = 32767 for " & TypeName(c(0)) & " " & c(0)
Next
On Error Resume Next
gx = Below2("abc")
AssertError 13, "text that is no number against a number literal"
On Error GoTo 0
Dim gv
gv = 1
If gv < 2 Then gx = "module-level yes" Else gx = "module-level no"
AssertEqual gx, "module-level yes", "a module-level variable"

' x = y of two variables: a copy that the source does not share.
Function CopyOf(v)
  Dim x
  x = "before"
  x = v
  CopyOf = x
End Function
AssertEqual Shown(CopyOf(CInt(3))), "Integer:3", "a number over text"
AssertEqual Shown(CopyOf("abc")), "String:abc", "text"
AssertEqual Shown(CopyOf(Null)), "Null:", "Null"
Dim src, dst
src = Array(1, 2)
dst = src
dst(0) = 9
AssertEqual src(0), 1, "an array copied, not shared"
Dim holder
Set holder = New Pair
holder.a = 5
src = 0
On Error Resume Next
src = holder
AssertError 438, "an object without a default member"
On Error GoTo 0
AssertEqual src, 0, "the variable after the failed copy"
