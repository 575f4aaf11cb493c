' Operators whose operands are both calls (`Fib(n - 1) + Fib(n - 2)`): a result that is an
' Integer or a Long comes back as a number, anything else as its value, and either way the
' operator gives VBScript's value and subtype. Each row gives what the left and the right call
' return, the operator, the expected value and subtype; the calls are module-level functions,
' and a class's own methods called from inside it.
Dim leftValue, rightValue

Function LeftOf(n)
  LeftOf = leftValue
End Function
Function RightOf(n)
  RightOf = rightValue
End Function
Function Nothing1(n)
End Function

Function Combine(op)
  Select Case op
    Case "+": Combine = LeftOf(0) + RightOf(0)
    Case "-": Combine = LeftOf(0) - RightOf(0)
    Case "*": Combine = LeftOf(0) * RightOf(0)
    Case "Mod": Combine = LeftOf(0) Mod RightOf(0)
    Case "\": Combine = LeftOf(0) \ RightOf(0)
  End Select
End Function

Class CallPair
  Public Function LeftOf(n)
    LeftOf = leftValue
  End Function
  Public Function RightOf(n)
    RightOf = rightValue
  End Function
  Public Function Combine(op)
    Select Case op
      Case "+": Combine = LeftOf(0) + RightOf(0)
      Case "-": Combine = LeftOf(0) - RightOf(0)
      Case "*": Combine = LeftOf(0) * RightOf(0)
      Case "Mod": Combine = LeftOf(0) Mod RightOf(0)
      Case "\": Combine = LeftOf(0) \ RightOf(0)
    End Select
  End Function
End Class

' op, left result, right result, expected value, expected VarType
Dim rows
rows = Array( _
  Array("+", CInt(32766), CInt(1), 32767, vbInteger), _
  Array("+", CInt(32767), CInt(1), 32768, vbLong), _
  Array("+", CLng(1), CInt(1), 2, vbLong), _
  Array("-", CInt(-32768), CInt(1), -32769, vbLong), _
  Array("+", 2147483647, 1, 2147483648, vbDouble), _
  Array("-", -2147483647, 2, -2147483649, vbDouble), _
  Array("*", 181, 181, 32761, vbInteger), _
  Array("*", 65536, 65536, 4294967296, vbDouble), _
  Array("Mod", -7, 3, -1, vbInteger), _
  Array("Mod", -2147483647, -1, 0, vbLong), _
  Array("\", 100000, -1, -100000, vbLong), _
  Array("+", 1.5, 2, 3.5, vbDouble), _
  Array("+", 2, 1.5, 3.5, vbDouble), _
  Array("+", "4", 2, 6, vbDouble), _
  Array("+", "a", "b", "ab", vbString), _
  Array("+", Empty, 2, 2, vbInteger), _
  Array("+", 2, Empty, 2, vbInteger), _
  Array("+", Empty, Empty, 0, vbInteger), _
  Array("-", True, 1, -2, vbInteger), _
  Array("*", CByte(3), CByte(100), 300, vbInteger), _
  Array("Mod", 7.5, 2, 0, vbLong))

Dim pair, row, label, got
Set pair = New CallPair
For Each row In rows
  leftValue = row(1)
  rightValue = row(2)
  label = TypeName(row(1)) & " " & row(1) & " " & row(0) & " " & TypeName(row(2)) & " " & row(2)
  got = Combine(row(0))
  AssertEqual got, row(3), label & " (module-level)"
  AssertEqual VarType(got), row(4), label & " subtype (module-level)"
  got = pair.Combine(row(0))
  AssertEqual got, row(3), label & " (class)"
  AssertEqual VarType(got), row(4), label & " subtype (class)"
Next

' Null on either side gives Null; a function that sets no result gives Empty.
leftValue = Null
rightValue = 1
AssertTrue IsNull(Combine("+")), "Null + 1"
AssertTrue IsNull(pair.Combine("*")), "Null * 1 (class)"
leftValue = 1
rightValue = Null
AssertTrue IsNull(Combine("-")), "1 - Null"
AssertEqual Nothing1(0) + Nothing1(0), 0, "two results never set"
AssertEqual VarType(Nothing1(0) + Nothing1(0)), vbInteger, "are Integer 0"

' A remainder or quotient by a zero result raises "Division by zero" and stores nothing; text
' that is no number raises "Type mismatch".
On Error Resume Next
leftValue = 7
rightValue = 0
got = Empty
got = Combine("Mod")
AssertError 11, "Mod by a call giving 0"
AssertTrue IsEmpty(got), "stores nothing"
got = pair.Combine("\")
AssertError 11, "\ by a call giving 0 (class)"
AssertTrue IsEmpty(got), "stores nothing (class)"
leftValue = "seven"
rightValue = 1
got = Combine("*")
AssertError 13, "text times a number"
On Error GoTo 0

' A call's argument `n - 1` (a variable with a literal), its variable a parameter, a local, a
' module-level variable or a field: the callee gets VBScript's value and subtype, and a
' by-reference parameter given it changes nothing of the caller's.
Function Seen(p)
  Seen = TypeName(p) & ":" & p
  p = 99
End Function
Function OfParameter(n)
  OfParameter = Seen(n - 1)
End Function
Function OfLocal(x)
  Dim n
  n = x
  OfLocal = Seen(n - 1) & "/" & n
End Function
Dim gn
Function OfGlobal(x)
  gn = x
  OfGlobal = Seen(gn - 1) & "/" & gn
End Function
Class FieldHolder
  Private n
  Public Function OfField(x)
    n = x
    OfField = Seen(n - 1) & "/" & n
  End Function
End Class

' n, what the callee sees of n - 1
Dim argumentRows
argumentRows = Array( _
  Array(CInt(1), "Integer:0"), _
  Array(CLng(1), "Long:0"), _
  Array(CInt(-32768), "Long:-32769"), _
  Array(CLng(-2147483647) - 1, "Double:-2147483649"), _
  Array(1.5, "Double:0.5"), _
  Array("3", "Double:2"), _
  Array(Empty, "Integer:-1"), _
  Array(True, "Integer:-2"), _
  Array(Null, "Null:"))
Dim holder, n
Set holder = New FieldHolder
For Each row In argumentRows
  label = "n = " & TypeName(row(0)) & " " & row(0)
  n = row(0)
  AssertEqual OfParameter(n), row(1), label & " (parameter)"
  AssertEqual OfLocal(row(0)), row(1) & "/" & row(0), label & " (local)"
  AssertEqual OfGlobal(row(0)), row(1) & "/" & row(0), label & " (module-level)"
  AssertEqual holder.OfField(row(0)), row(1) & "/" & row(0), label & " (field)"
  If Not IsNull(row(0)) Then AssertEqual n, row(0), label & ": the caller's variable is unchanged"
Next

' The sum of two calls assigned to a local: over text it replaces the text, over an array
' declared with bounds it raises "Type mismatch" and leaves the array.
Function SumOverText()
  Dim s
  s = "text"
  s = LeftOf(0) + RightOf(0)
  SumOverText = TypeName(s) & ":" & s
End Function
Function SumOverFixedArray()
  Dim a(2)
  a(1) = "kept"
  On Error Resume Next
  a = LeftOf(0) + RightOf(0)
  SumOverFixedArray = Err.Number & ":" & a(1)
End Function
leftValue = 40000
rightValue = 2
AssertEqual SumOverText(), "Long:40002", "a sum over text"
AssertEqual SumOverFixedArray(), "13:kept", "a sum over an array declared with bounds"

' Elements as both operands, read in place: the same values and subtypes as from calls.
Function ElementSum(op, x, y)
  Dim a(1), r
  a(0) = x
  a(1) = y
  Select Case op
    Case "+": r = a(0) + a(1)
    Case "-": r = a(0) - a(1)
    Case "*": r = a(0) * a(1)
    Case "Mod": r = a(0) Mod a(1)
    Case "\": r = a(0) \ a(1)
  End Select
  ElementSum = r
End Function
For Each row In rows
  label = TypeName(row(1)) & " " & row(1) & " " & row(0) & " " & TypeName(row(2)) & " " & row(2)
  got = ElementSum(row(0), row(1), row(2))
  AssertEqual got, row(3), label & " (elements)"
  AssertEqual VarType(got), row(4), label & " subtype (elements)"
Next
On Error Resume Next
got = Empty
got = ElementSum("Mod", 7, 0)
AssertError 11, "Mod by an element holding 0"
On Error GoTo 0
