// One call site of a member meets objects of several classes in turn: a native object, whose
// entry point the site keeps per class, and objects that answer calls themselves (another
// module's code, a script class), which go through their own invoke every time.
#include <gtest/gtest.h>

#include <string>

#include "platform/automation/variant_convert.hpp"
#include "platform/text/unicode.hpp"
#include "platform/vbscript/engine.hpp"
#include "platform/vbscript/objects/dictionary.hpp"

namespace vantorel::vbs {
namespace {

TEST(MemberCallSites, OneSiteFollowsEachObjectItMeets) {
  Engine engine;
  Module other = engine.addModule(u"other");
  other.addCode(
      u"Dim Count\nCount = \"p7\"\nFunction Item(s)\n Item = \"code \" & s\nEnd Function");
  engine.addObject(u"code", other.codeObject(), false);
  const auto dictionary = makeRef<Dictionary>();
  engine.addObject(u"d", dictionary, false);
  Module m = engine.globalModule();
  m.addCode(
      u"Class Box\n Public Count\n"
      u" Public Function Item(s)\n  Item = \"box \" & s\n End Function\n"
      u"End Class\n"
      u"Function CountOf(o)\n CountOf = o.Count\nEnd Function\n"
      u"Function ItemOf(o, s)\n ItemOf = o.Item(s)\nEnd Function\n"
      u"d.Add \"cat\", \"dict cat\"\nSet b = New Box\nb.Count = \"b5\"\n");
  struct Case {
    const char16_t* expression;
    const char* value;
  };
  const Case cases[] = {
      {u"CountOf(d) & CountOf(code) & CountOf(b) & CountOf(d) & CountOf(code)", "1p7b51p7"},
      {u"ItemOf(d, \"cat\") & \"|\" & ItemOf(code, 1) & \"|\" & ItemOf(b, 2) & \"|\" & "
       u"ItemOf(d, \"cat\")",
       "dict cat|code 1|box 2|dict cat"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(toUtf8(toString(m.eval(c.expression))), c.value) << toUtf8(c.expression);
  }
  // What the objects answer changes between calls of the same sites.
  m.addCode(u"code.Count = \"p9\"\nd(\"cat\") = \"Cat\"\nd.Add \"dog\", 1\nb.Count = \"b6\"");
  for (const Case& c : {Case{u"CountOf(d) & CountOf(code) & CountOf(b)", "2p9b6"},
                        Case{u"ItemOf(d, \"cat\") & ItemOf(b, 3)", "Catbox 3"}}) {
    EXPECT_EQ(toUtf8(toString(m.eval(c.expression))), c.value) << toUtf8(c.expression);
  }
}

// A native member's arguments are the caller's variables or values of their own, and its object
// answers the call even when evaluating an argument lets go of the variable that held it; a
// named object is read where the engine holds it.
TEST(MemberCallSites, NativeCallsKeepTheirObjectAndPassTheirArguments) {
  Engine engine;
  engine.addObject(u"d", makeRef<Dictionary>(), false);
  Module m = engine.globalModule();
  m.addCode(
      u"d.Add \"k\", 1\nSet v = d\n"
      u"Function F()\n Set v = Nothing\n F = \"k\"\nEnd Function\n"
      u"k = \"a\"\nd.Add k, 2\nk = \"b\"\nd.Add k, k & \"!\"\n");
  EXPECT_EQ(toUtf8(toString(m.eval(u"v.Exists(F()) & (v Is Nothing)"))), "TrueTrue");
  EXPECT_EQ(toUtf8(toString(m.eval(u"d.Count & d.Item(\"a\") & d(k) & d.Keys()(1)"))), "32b!a");
}

}  // namespace
}  // namespace vantorel::vbs
