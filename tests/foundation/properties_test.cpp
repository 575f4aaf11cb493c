/*
 * Tests AGProperties, a bag of named AGProperty settings reached both through C++ members and
 * late-bound by name as scripts reach them. Names match without case, and Item declares an unknown
 * name with defaults. Deleting keeps the rest in order, and an enumerator walks the bag as it
 * changes. Bags built from one SettingCatalog each keep their own values. The flags and names
 * helpers turn a setting and a bag into strings that the cases compare whole.
 */
#include "foundation/properties.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/automation/variant_convert.hpp"
#include "platform/text/strings.hpp"
#include "platform/text/unicode.hpp"

namespace vantorel {
namespace {

// One line holding the name, data type and the four declaration fields, e.g. "Plain String reg=0
// fmt=0 file=1 sync=1" for Add with a name alone.
std::string flags(const AGProperty& p) {
  return toUtf8(p.name()) + " " + toUtf8(p.dataType()) + " reg=" + (p.regSave() ? "1" : "0") +
         " fmt=" + std::to_string(p.regFormat()) + " file=" + (p.fileSave() ? "1" : "0") +
         " sync=" + (p.sync() ? "1" : "0");
}

// Walks the bag through newEnum; each Variant holds an AGProperty, and every name is followed by a
// space.
std::string names(AGProperties& bag) {
  std::string out;
  Ref<Enumerator> e = bag.newEnum();
  for (Variant v; e->next(v);) {
    out += toUtf8(static_cast<AGProperty*>(v.objectValue())->name()) + " ";
  }
  return out;
}

TEST(Properties, AddDeclaresWithDefaults) {
  struct Case {
    std::vector<Variant> args;
    bool result;
    std::string declared;
  };
  // Arguments run name, type, regSave, regFormat, fileSave, sync, as the Full row shows. Missing
  // ones take the defaults (Gaps keeps String, fmt 0 and sync 1). An empty name returns False and
  // adds nothing.
  const Case cases[] = {
      {{Variant(u"Plain")}, true, "Plain String reg=0 fmt=0 file=1 sync=1"},
      {{Variant(u"Full"), Variant(u"Long"), Variant(true), Variant(std::int32_t{4}), Variant(false),
        Variant(false)},
       true,
       "Full Long reg=1 fmt=4 file=0 sync=0"},
      {{Variant(u"Gaps"), Variant::missing(), Variant(true), Variant::missing(), Variant(false)},
       true,
       "Gaps String reg=1 fmt=0 file=0 sync=1"},
      {{Variant(u"")}, false, ""},
  };
  for (const Case& tc : cases) {
    auto bag = makeRef<AGProperties>();
    // invokeByName takes pointers, so the case's Variants are copied into a vector that can be
    // pointed at.
    std::vector<Variant*> args;
    std::vector<Variant> values = tc.args;
    for (Variant& v : values) args.push_back(&v);
    Variant result = invokeByName(*bag, u"Add", kInvokeMethod, CallArgs(args));
    SCOPED_TRACE(tc.declared);
    EXPECT_EQ(result.type(), VarType::Boolean);
    EXPECT_EQ(result.boolValue(), tc.result);
    EXPECT_EQ(bag->count(), tc.result ? 1 : 0);
    if (tc.result) {
      EXPECT_EQ(flags(*bag->find(toString(tc.args[0]))), tc.declared);
    }
  }
}

TEST(Properties, NamesIgnoreCase) {
  Ref<AGProperties> hold = makeRef<AGProperties>();
  AGProperties& bag = *hold;
  EXPECT_TRUE(bag.add(u"TblName", u"String", true, 1, true, false));
  // The second Add differs only in case, so it returns false and leaves the first declaration,
  // String, in place.
  EXPECT_FALSE(bag.add(u"TBLNAME", u"Long"));
  EXPECT_EQ(flags(*bag.find(u"tblname")), "TblName String reg=1 fmt=1 file=1 sync=0");
  EXPECT_TRUE(bag.exists(u"tblNAME"));
  EXPECT_EQ(bag.count(), 1);
  EXPECT_EQ(bag.find(u"Other"), nullptr);
}

TEST(Properties, ItemDeclaresAnUndeclaredName) {
  auto bag = makeRef<AGProperties>();
  bag->add(u"Known", u"Long");
  struct Case {
    const char* label;
    Variant index;
    std::string declared;  // "" when Item gives Nothing
    std::int32_t countAfter;
  };
  // A number is used as its digits, so 5 declares "5". Null, empty text and an object with no
  // default value return nullptr and declare nothing, as the unchanged count shows.
  const Case cases[] = {
      {"known, other case", Variant(u"KNOWN"), "Known Long reg=0 fmt=0 file=1 sync=1", 1},
      {"new name", Variant(u"Fresh"), "Fresh String reg=0 fmt=0 file=1 sync=1", 2},
      {"number is its digits", Variant(std::int32_t{5}), "5 String reg=0 fmt=0 file=1 sync=1", 3},
      {"Null has no text", Variant::null(), "", 3},
      {"empty name", Variant(u""), "", 3},
      {"object without a default value", Variant(makeRef<AGProperty>()), "", 3},
  };
  for (const Case& tc : cases) {
    SCOPED_TRACE(tc.label);
    Ref<AGProperty> p = bag->item(tc.index);
    EXPECT_EQ(p ? flags(*p) : "", tc.declared);
    EXPECT_EQ(bag->count(), tc.countAfter);
  }
  // PropertyExist finds Fresh in other case, and Item declared it without a value.
  EXPECT_TRUE(toBool(bag->get(u"PropertyExist", {Variant(u"fresh")})));
  EXPECT_TRUE(bag->find(u"Fresh")->value().isEmpty());
}

TEST(Properties, DeleteAndOrder) {
  auto bag = makeRef<AGProperties>();
  for (const char16_t* n : {u"One", u"Two", u"Three", u"Four"}) bag->add(n);
  struct Case {
    Variant index;
    bool result;
  };
  // Only "TWO" matches; "two" then fails because it is already gone. Empty text, an unknown name,
  // Null and an empty Variant all return False.
  const Case cases[] = {
      {Variant(u""), false}, {Variant(u"Nine"), false}, {Variant::null(), false},
      {Variant(), false},    {Variant(u"TWO"), true},   {Variant(u"two"), false},
  };
  for (const Case& tc : cases) {
    Variant r = bag->call(u"Delete", {tc.index});
    EXPECT_EQ(r.type(), VarType::Boolean);
    EXPECT_EQ(r.boolValue(), tc.result);
  }
  EXPECT_EQ(bag->count(), 3);
  EXPECT_EQ(names(*bag), "One Three Four ");
  // A name added again goes to the end, not to its old place; at is zero-based, so at(1) is Three.
  bag->add(u"Two");
  EXPECT_EQ(names(*bag), "One Three Four Two ");
  EXPECT_EQ(bag->at(1)->name(), u"Three");
}

// Settings are found by name through a flat index that keeps deleted names as markers and is
// rebuilt as it grows: a name deleted, declared again in other case, or renamed through its view
// is found where it now is, among hundreds declared after it.
TEST(Properties, NamesFoundAfterDeletesRenamesAndGrowth) {
  auto bag = makeRef<AGProperties>();
  for (int i = 0; i < 300; ++i) bag->add(u"S" + toU16(i));
  bag->remove(u"s7");
  bag->remove(u"S8");
  bag->add(u"s8");
  // slotOf and find reach the re-added s8 through the name S8 in other case.
  bag->setValue(*bag->slotOf(u"S8"), Variant(u"again"));
  bag->find(u"S9")->setName(u"Renamed");
  // 300 more names make the index grow; 601 adds less 2 removes leaves the count of 599.
  for (int i = 300; i < 600; ++i) bag->add(u"S" + toU16(i));
  struct Case {
    const char16_t* name;
    const char* found;  // the stored name, or "-" when none
  };
  const Case cases[] = {
      {u"S7", "-"},  {u"S8", "s8"},     {u"s8", "s8"},     {u"S9", "Renamed"}, {u"Renamed", "-"},
      {u"S0", "S0"}, {u"s299", "S299"}, {u"S599", "S599"}, {u"S600", "-"},
  };
  for (const Case& c : cases) {
    const Ref<AGProperty> p = bag->find(c.name);
    EXPECT_EQ(p ? toUtf8(p->name()) : "-", c.found) << toUtf8(c.name);
  }
  EXPECT_EQ(toString(bag->find(u"S8")->value()), u"again");
  EXPECT_EQ(bag->count(), 599);
}

// Bags of one class share what their catalog remembers of the text a name was last asked with;
// each bag still answers with its own setting: its catalog row, or the setting it declared
// again after deleting the row.
TEST(Properties, BagsOfOneCatalogFindTheirOwnSettingByTheSameText) {
  // Two rows; setting(0) is each bag's own value for Alpha.
  static const SettingCatalog catalog{{u"Alpha", u"String", false, 0, true, true},
                                      {u"Beta", u"Long", false, 0, true, true}};
  auto a = makeRef<AGProperties>(catalog);
  auto b = makeRef<AGProperties>(catalog);
  a->setting(0) = Variant(u"a row");
  b->setting(0) = Variant(u"b row");
  const std::u16string alpha = u"Alpha";
  const std::u16string lower = u"alpha";
  struct Case {
    std::function<void()> change;
    const char* readA;  // by `alpha`, then by `lower`
    const char* readB;
  };
  // The cases run in order, each on the state left by the one before. b deletes Alpha and declares
  // it again through item, a->reset empties a's values so they read "-", and then a writes row 0
  // again.
  const Case cases[] = {
      {[] {}, "a row a row", "b row b row"},
      {[&] {
         b->remove(alpha);
         b->item(alpha)->setValue(Variant(u"b again"));
       },
       "a row a row", "b again b again"},
      {[&] { a->reset(); }, "- -", "b again b again"},
      {[&] { a->setting(0) = Variant(u"a anew"); }, "a anew a anew", "b again b again"},
  };
  // Gives "-" when the name is not found or its value is empty.
  const auto read = [](const AGProperties& bag, const std::u16string& name) {
    const Variant* v = bag.findValue(name);
    return v && !v->isEmpty() ? toUtf8(toString(*v)) : std::string("-");
  };
  for (const Case& c : cases) {
    c.change();
    // Each read is done twice, so a second lookup by the same text must give the same answer as
    // the first.
    for (int twice = 0; twice < 2; ++twice) {
      EXPECT_EQ(read(*a, alpha) + " " + read(*a, lower), c.readA);
      EXPECT_EQ(read(*b, alpha) + " " + read(*b, lower), c.readB);
    }
  }
}

// For Each walked a snapshot: a setting deleted during the walk was still yielded and one added
// was missed. The walk now follows the bag as the keyed collection's walk follows its items.
TEST(Properties, ForEachSeesChangesMadeDuringTheWalk) {
  struct Case {
    const char* label;
    std::function<void(AGProperties&, const std::u16string&)> body;
    std::string yielded;
  };
  // A setting removed before the walk reaches it is skipped and one added is yielded. Removing the
  // current setting or one already walked does not skip the next; with D removed at B and F added,
  // the walk yields A B C F.
  const Case cases[] = {
      {"plain", nullptr, "A B C D "},
      {"delete ahead and add while at the first",
       [](AGProperties& bag, const std::u16string& at) {
         if (at == u"A") {
           bag.remove(u"C");
           bag.add(u"E");
         }
       },
       "A B D E "},
      {"delete the current one",
       [](AGProperties& bag, const std::u16string& at) {
         if (at == u"B") bag.remove(u"B");
       },
       "A B C D "},
      {"delete one already walked",
       [](AGProperties& bag, const std::u16string& at) {
         if (at == u"C") bag.remove(u"A");
       },
       "A B C D "},
      {"add at the last step",
       [](AGProperties& bag, const std::u16string& at) {
         if (at == u"D") bag.add(u"E");
       },
       "A B C D E "},
      {"delete the last and add",
       [](AGProperties& bag, const std::u16string& at) {
         if (at == u"B") {
           bag.remove(u"D");
           bag.add(u"F");
         }
       },
       "A B C F "},
  };
  for (const Case& tc : cases) {
    auto bag = makeRef<AGProperties>();
    for (const char16_t* n : {u"A", u"B", u"C", u"D"}) bag->add(n);
    std::string out;
    Ref<Enumerator> e = bag->newEnum();
    for (Variant v; e->next(v);) {
      const std::u16string name = static_cast<AGProperty*>(v.objectValue())->name();
      out += toUtf8(name) + " ";
      if (tc.body) tc.body(*bag, name);
    }
    EXPECT_EQ(out, tc.yielded) << tc.label;
  }
}

TEST(Properties, ValueIsKeptAsAssigned) {
  auto bag = makeRef<AGProperties>();
  bag->add(u"Size", u"Long");
  Ref<AGProperty> held = bag->item(u"Size");
  Object& p = *held;
  // A Long-declared setting keeps the string "5" as a String; assigning does not convert it to the
  // data type.
  p.let(u"Value", Variant(u"5"));
  Variant v = p.get(u"Value");
  EXPECT_EQ(v.type(), VarType::String);
  EXPECT_EQ(v.stringValue(), u"5");
  // Key and Name are one field.
  p.let(u"Key", Variant(u"Width"));
  EXPECT_EQ(toString(p.get(u"Name")), u"Width");
}

TEST(Properties, LateBoundThroughTheMemberTable) {
  auto bag = makeRef<AGProperties>();
  EXPECT_TRUE(toBool(bag->call(u"Add", {Variant(u"Alpha"), Variant(u"Boolean")})));
  EXPECT_FALSE(toBool(bag->call(u"add", {Variant(u"ALPHA")})));
  bag->call(u"Add", {Variant(u"Beta")});
  EXPECT_EQ(toLong(bag->get(u"Count")), 2);

  // The default member is Item: Properties("alpha").Value = True.
  Variant name(u"alpha");
  Variant* args[] = {&name};
  // kDispIdValue with a get calls the default member Item, so "alpha" returns the Alpha setting
  // itself.
  Variant item = bag->invoke(kDispIdValue, kInvokeGet, CallArgs(args));
  ASSERT_TRUE(item.isObject());
  item.objectValue()->let(u"Value", Variant(true));
  EXPECT_TRUE(bag->find(u"Alpha")->value().boolValue());
  EXPECT_EQ(toString(item.objectValue()->get(u"DataType")), u"Boolean");

  // The enumerator is also reachable by name, as the object NewEnum_prp returns.
  Variant e = bag->get(u"NewEnum_prp");
  ASSERT_TRUE(e.isObject());
  auto* walker = dynamic_cast<Enumerator*>(e.objectValue());
  ASSERT_NE(walker, nullptr);
  std::string seen;
  for (Variant v; walker->next(v);) seen += toUtf8(toString(v.objectValue()->get(u"Name"))) + " ";
  EXPECT_EQ(seen, "Alpha Beta ");
}

}  // namespace
}  // namespace vantorel
