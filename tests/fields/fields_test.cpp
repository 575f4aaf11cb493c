/*
 * Exercises the AGPFields collection through its typed methods and through its by-name automation
 * calls. After each step, stateOf checks the field order, each field's FldSeq and the current
 * field. For every test the fixture installs a RecordingCascade as the extension subsystem and
 * restores the previous one afterward, so rename and delete notifications can be compared as
 * strings. It also initialises the session's shared language, so phrases() can list the field
 * phrases that renames move and deletes drop. Cases cover names that differ only in case, FldSeq
 * renumbering after deletes, gaps and unreadable numbers, and lookups given odd Variant inputs.
 */
#include "fields/fields.hpp"
#include "foundation/engine_session.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/automation/automation_error.hpp"
#include "platform/automation/enumerator.hpp"
#include "platform/automation/variant_convert.hpp"
#include "platform/text/unicode.hpp"
#include "project/extension_cascade.hpp"
#include "project/language.hpp"

namespace vantorel {
namespace {

// The fields in position order as "name:seq", then "|" and the current field as "name:seq".
std::u16string stateOf(AGPFields& fields) {
  std::u16string out;
  for (std::int32_t i = 0; i < fields.count(); ++i) {
    AGPField& f = fields.at(static_cast<std::size_t>(i));
    // Entries are comma-joined, with no comma before the first, so three fields print as
    // "A:1,B:2,C:3"; FldSeq goes through Variant so it prints as text.
    out += (i ? u"," : u"") + f.FldName() + u":" + toString(Variant(f.FldSeq()));
  }
  // The current field follows the bar; an empty collection prints "|:0", as the first Add step
  // expects, so curSeq is 0 when there is no current field.
  return out + u"|" + fields.curName() + u":" + toString(Variant(fields.curSeq()));
}

// Records what the collection hands to the extension subsystem.
class RecordingCascade final : public ExtensionCascade {
 public:
  // One entry per field notification, in call order: "rename Table.Old>New" or "delete
  // Table.Field"; table and chart notifications are ignored.
  std::vector<std::u16string> calls;
  void renameTable(EngineSession&, std::u16string_view, std::u16string_view) override {}
  void deleteTable(EngineSession&, std::u16string_view) override {}
  void renameChart(EngineSession&, std::u16string_view, std::u16string_view,
                   std::u16string_view) override {}
  void deleteChart(EngineSession&, std::u16string_view, std::u16string_view) override {}
  void renameField(EngineSession&, std::u16string_view t, std::u16string_view o,
                   std::u16string_view n) override {
    calls.push_back(u"rename " + std::u16string(t) + u"." + std::u16string(o) + u">" +
                    std::u16string(n));
  }
  void deleteField(EngineSession&, std::u16string_view t, std::u16string_view f) override {
    calls.push_back(u"delete " + std::u16string(t) + u"." + std::u16string(f));
  }
  // Always reports that no custom script was changed.
  bool changeCustomScripts(EngineSession&, std::u16string_view, std::u16string_view) override {
    return false;
  }
};

class FieldsTest : public ::testing::Test {
 protected:
  // Language settings are initialised before any phrase is set or read, and cascade_ replaces
  // whatever cascade was installed, which is kept for TearDown.
  void SetUp() override {
    SharedLanguage(*session_).InitSettings();
    previous_ = Installed<ExtensionCascade>::install(&cascade_);
  }
  // Puts back the earlier cascade, so the installed pointer never outlives cascade_, which is
  // destroyed with the fixture.
  void TearDown() override { Installed<ExtensionCascade>::install(previous_); }
  ExtensionCascade* previous_ = nullptr;
  // Lists the shared language's field phrases in its own storage order as
  // "lang/Table.Field.Attribute=Phrase"; FieldItem is indexed from 1 to FieldCount.
  std::vector<std::u16string> phrases() const {
    std::vector<std::u16string> out;
    AGPLanguage& l = SharedLanguage(*session_);
    for (std::int32_t i = 1; i <= l.FieldCount(); ++i) {
      const AGFieldPhrase p = l.FieldItem(i);
      out.push_back(p.LanguageId + u"/" + p.TableName + u"." + p.FieldName + u"." +
                    p.FieldAttribute + u"=" + p.Phrase);
    }
    return out;
  }
  // One session per test; SharedLanguage(*session_) is where the collections under test keep and
  // move their phrases.
  const Ref<EngineSession> session_ = makeRef<EngineSession>();
  RecordingCascade cascade_;
};

// One scripted call on table T1: op picks Add, Change or Delete, a and b are its arguments, result
// is "T" or "F" for the Boolean it returns, and state is the expected stateOf afterward.
struct Step {
  std::u16string op, a, b;
  const char16_t* result;
  std::u16string state;
};

TEST_F(FieldsTest, AddChangeDeleteKeepSeqAndCurrent) {
  // Trace: Add "ID" fails because "Id" exists under case-blind comparison. Change "Price" to "id"
  // fails for the same reason. Change "Ghost" to "Ghost" returns true with no such field, but
  // "Ghost" to "Other" returns false. Deleting NAME (seq 2) shifts Cost from 3 to 2 and "2" from 4
  // to 3, while curSeq stays 3.
  const std::vector<Step> steps = {
      {u"Add", u"", u"", u"F", u"|:0"},
      {u"Add", u"Id", u"", u"T", u"Id:1|Id:1"},
      {u"Add", u"ID", u"", u"F", u"Id:1|Id:1"},
      {u"Add", u"Name", u"", u"T", u"Id:1,Name:2|Name:2"},
      {u"Add", u"Price", u"", u"T", u"Id:1,Name:2,Price:3|Price:3"},
      {u"Add", u"2", u"", u"T", u"Id:1,Name:2,Price:3,2:4|2:4"},
      {u"Change", u"name", u"NAME", u"T", u"Id:1,NAME:2,Price:3,2:4|NAME:2"},
      {u"Change", u"Price", u"id", u"F", u"Id:1,NAME:2,Price:3,2:4|NAME:2"},
      {u"Change", u"Ghost", u"Ghost", u"T", u"Id:1,NAME:2,Price:3,2:4|NAME:2"},
      {u"Change", u"Ghost", u"Other", u"F", u"Id:1,NAME:2,Price:3,2:4|NAME:2"},
      {u"Change", u"", u"X", u"F", u"Id:1,NAME:2,Price:3,2:4|NAME:2"},
      {u"Change", u"Price", u"Cost", u"T", u"Id:1,NAME:2,Cost:3,2:4|Cost:3"},
      {u"Delete", u"name", u"", u"T", u"Id:1,Cost:2,2:3|Cost:3"},
      {u"Delete", u"nope", u"", u"F", u"Id:1,Cost:2,2:3|Cost:3"},
      {u"Delete", u"", u"", u"F", u"Id:1,Cost:2,2:3|Cost:3"},
  };
  auto fields = makeRef<AGPFields>(*session_);
  for (const Step& s : steps) {
    SCOPED_TRACE(toUtf8(s.op + u" " + s.a + u" " + s.b));
    Variant r;
    // Each op goes through call by name, so the Variant argument handling is tested rather than
    // the typed methods.
    if (s.op == u"Add") r = fields->call(u"Add", {u"T1", s.a});
    if (s.op == u"Change") r = fields->call(u"Change", {u"T1", s.a, s.b});
    if (s.op == u"Delete") r = fields->call(u"Delete", {u"T1", s.a});
    // ASSERT, because boolValue below only means something once the result is known to be Boolean.
    ASSERT_EQ(r.type(), VarType::Boolean);
    EXPECT_EQ(r.boolValue() ? u"T" : u"F", std::u16string(s.result));
    EXPECT_EQ(stateOf(*fields), s.state);
  }
  // find compares without case, so "cost" reaches the field renamed to Cost.
  AGPField* renamed = fields->find(u"cost");
  ASSERT_NE(renamed, nullptr);
  // After the rename, FldVar reads "x_Cost", following the new name rather than "Price".
  EXPECT_EQ(renamed->FldVar(), u"x_Cost");
  // A number names a field by its text, never by position.
  EXPECT_FALSE(fields->remove(u"T1", Variant(std::int32_t{1})));
  // Int16 2 is read as the name "2", so the field added as "2" goes and Id:1,Cost:2 remain; Int32
  // 1 misses because no field is named "1".
  EXPECT_TRUE(fields->remove(u"T1", Variant(std::int16_t{2})));
  EXPECT_EQ(stateOf(*fields), u"Id:1,Cost:2|Cost:3");
  // Only the renames and deletes that changed something reach the cascade, under the stored
  // spelling: Delete "name" reports NAME, and the Ghost rename that returned true reports nothing.
  EXPECT_EQ(cascade_.calls,
            (std::vector<std::u16string>{u"rename T1.Name>NAME", u"rename T1.Price>Cost",
                                         u"delete T1.NAME", u"delete T1.2"}));
}

TEST_F(FieldsTest, AddAfterDirectNameWrite) {
  auto fields = makeRef<AGPFields>(*session_);
  ASSERT_TRUE(fields->add(u"T", u"A"));
  // let writes the Key property by name, changing the field's name without going through the
  // collection's Change.
  fields->find(u"A")->let(u"Key", Variant(u"B"));
  // The key is still "A"; the field's own name "B" counts as existing.
  EXPECT_TRUE(fields->fieldExist(Variant(u"a")));
  // Add "B" returns true and Add "b" returns false, yet the collection still holds a single field.
  EXPECT_TRUE(fields->add(u"T", u"B"));
  EXPECT_FALSE(fields->add(u"T", u"b"));
  EXPECT_EQ(fields->count(), 1);
}

TEST_F(FieldsTest, PhrasesFollowRenameAndGoWithDelete) {
  AGPLanguage& lang = SharedLanguage(*session_);
  auto fields = makeRef<AGPFields>(*session_);
  fields->add(u"Orders", u"Qty");
  fields->add(u"Orders", u"Price");
  lang.SetFieldPhrase(u"en", u"Orders", u"Qty", u"FldCaption", u"Quantity");
  lang.SetFieldPhrase(u"de", u"Orders", u"Qty", u"FldCaption", u"Menge");
  lang.SetFieldPhrase(u"en", u"Orders", u"Price", u"FldCaption", u"Price");
  lang.SetFieldPhrase(u"en", u"Other", u"Qty", u"FldCaption", u"Elsewhere");

  // Renaming via the lower-case "qty" moves both the en and de Qty phrases of Orders to Amount and
  // appends them after the untouched entries; the Qty phrase of table Other stays put.
  ASSERT_TRUE(fields->change(u"Orders", u"qty", u"Amount"));
  EXPECT_EQ(phrases(),
            (std::vector<std::u16string>{
                u"en/Orders.Price.FldCaption=Price", u"en/Other.Qty.FldCaption=Elsewhere",
                u"en/Orders.Amount.FldCaption=Quantity", u"de/Orders.Amount.FldCaption=Menge"}));
  // Named in other case than stored, the field still takes its phrases along.
  ASSERT_TRUE(fields->remove(u"Orders", Variant(u"AMOUNT")));
  // Deleting the field takes its phrases in every language, leaving only those of Price and of
  // table Other.
  EXPECT_EQ(phrases(), (std::vector<std::u16string>{u"en/Orders.Price.FldCaption=Price",
                                                    u"en/Other.Qty.FldCaption=Elsewhere"}));
}

// The save matches phrases to tables and fields without regard to case; the rename compared by
// case, so phrases stored in another spelling were left under the old name and then dropped.
TEST_F(FieldsTest, RenameMovesPhrasesStoredInAnotherCase) {
  AGPLanguage& lang = SharedLanguage(*session_);
  auto fields = makeRef<AGPFields>(*session_);
  fields->add(u"Orders", u"Name");
  lang.SetFieldPhrase(u"en", u"orders", u"name", u"FldCaption", u"Customer");
  lang.SetFieldPhrase(u"de", u"ORDERS", u"Name", u"FldCaption", u"Kunde");
  lang.SetFieldPhrase(u"en", u"orders", u"names", u"FldCaption", u"Other");
  // Table and field are matched without case, so "orders.name" and "ORDERS.Name" both move and
  // keep their own table spelling; "names" differs by more than case and stays.
  ASSERT_TRUE(fields->change(u"Orders", u"Name", u"Title"));
  EXPECT_EQ(phrases(), (std::vector<std::u16string>{u"en/orders.names.FldCaption=Other",
                                                    u"en/orders.Title.FldCaption=Customer",
                                                    u"de/ORDERS.Title.FldCaption=Kunde"}));
}

TEST_F(FieldsTest, GapsInSeqNeitherFailNorSkip) {
  auto fields = makeRef<AGPFields>(*session_);
  for (const char16_t* n : {u"A", u"B", u"C", u"D"}) fields->add(u"T", n);
  fields->find(u"A")->setFldSeq(1);
  fields->find(u"B")->setFldSeq(5);
  fields->find(u"C")->setFldSeq(9);
  // Text that is not a number leaves D without a readable seq.
  fields->find(u"D")->properties().item(u"FldSeq")->setValue(Variant(u"junk"));
  // No field holds 2 now, and seq does not fall back to the second position.
  EXPECT_EQ(fields->seq(2), nullptr);
  // Removing B (seq 5) lowers only the numbers above 5: A stays 1 and C goes from 9 to 8.
  EXPECT_TRUE(fields->remove(u"T", Variant(u"B")));
  EXPECT_EQ(fields->find(u"A")->FldSeq(), 1);
  EXPECT_EQ(fields->find(u"C")->FldSeq(), 8);
  // D's unreadable number neither blocks its removal nor shifts C again.
  EXPECT_TRUE(fields->remove(u"T", Variant(u"D")));
  EXPECT_EQ(fields->find(u"C")->FldSeq(), 8);

  for (const char16_t* n : {u"E", u"F"}) fields->add(u"T", n);
  fields->find(u"F")->setFldSeq(8);  // a duplicate of C's number
  SharedLanguage(*session_).SetFieldPhrase(u"en", u"T", u"E", u"FldCaption", u"e");
  cascade_.calls.clear();
  // removeAll clears the table despite C and F sharing 8, drops E's phrase, and makes four cascade
  // calls for the four fields A, C, E and F.
  fields->removeAll(u"T");
  EXPECT_EQ(fields->count(), 0);
  EXPECT_TRUE(phrases().empty());
  EXPECT_EQ(cascade_.calls.size(), 4u);
}

// Seq finds a field by its number however the number was stored: as the Integer Add writes,
// as text a script or a project file put there, or as another numeric kind; the first field
// in position order wins a duplicate.
TEST_F(FieldsTest, SeqReadsEveryStoredKindOfNumber) {
  auto fields = makeRef<AGPFields>(*session_);
  for (const char16_t* n : {u"A", u"B", u"C", u"D", u"E"}) fields->add(u"T", n);
  fields->find(u"B")->properties().item(u"FldSeq")->setValue(Variant(u"7"));
  fields->find(u"C")->properties().item(u"FldSeq")->setValue(Variant(std::int32_t{8}));
  // The double 9.4 still answers seq 9.
  fields->find(u"D")->properties().item(u"FldSeq")->setValue(Variant(9.4));
  // E gets 7, duplicating B's text "7"; B comes first by position, so seq(7) returns B.
  fields->find(u"E")->setFldSeq(7);
  const struct {
    std::int16_t seq;
    const char16_t* name;  // nullptr: none
  } cases[] = {{1, u"A"}, {2, nullptr}, {7, u"B"}, {8, u"C"}, {9, u"D"}, {5, nullptr}};
  for (const auto& c : cases) {
    const Ref<AGPField> found = fields->seq(c.seq);
    if (c.name) {
      ASSERT_NE(found, nullptr) << c.seq;
      EXPECT_EQ(found->FldName(), c.name) << c.seq;
    } else {
      EXPECT_EQ(found, nullptr) << c.seq;
    }
  }
}

TEST_F(FieldsTest, LookupsRefuseBadInputAndKeepCurrent) {
  auto fields = makeRef<AGPFields>(*session_);
  for (const char16_t* n : {u"A", u"2", u"C"}) fields->add(u"T", n);
  // SetItem with lower-case "a" makes A current.
  fields->setItem(Variant(u"a"));
  ASSERT_EQ(stateOf(*fields), u"A:1,2:2,C:3|A:1");
  // These miss: Empty, Null, a Boolean, positions 0 and 4 outside 1..3, a negative and a huge
  // double, an unknown name, an empty name, and Nothing.
  const Variant misses[] = {Variant(),
                            Variant::null(),
                            Variant(true),
                            Variant(std::int32_t{0}),
                            Variant(std::int32_t{4}),
                            Variant(-1.0),
                            Variant(1e300),
                            Variant(u"zz"),
                            Variant(u""),
                            Variant::nothing()};
  for (const Variant& index : misses) {
    SCOPED_TRACE(index.varType());
    // Whichever of Item, SetItem, FieldExist or Delete gets a miss, the current field A and every
    // seq must stay as they were.
    EXPECT_TRUE(fields->call(u"Item", {index}).isNothing());
    fields->call(u"SetItem", {index});
    EXPECT_FALSE(fields->call(u"FieldExist", {index}).boolValue());
    EXPECT_FALSE(fields->call(u"Delete", {u"T", index}).boolValue());
    EXPECT_EQ(stateOf(*fields), u"A:1,2:2,C:3|A:1");
  }
  // Only seqs 1 to 3 exist, so 5 misses, and SetSeq 0 leaves A current.
  EXPECT_TRUE(fields->call(u"Seq", {Variant(std::int16_t{5})}).isNothing());
  fields->call(u"SetSeq", {Variant(std::int16_t{0})});
  EXPECT_EQ(stateOf(*fields), u"A:1,2:2,C:3|A:1");
  // Text that cannot be a number is an error for Seq rather than a miss, and Item with no index
  // raises as well.
  EXPECT_THROW(fields->call(u"Seq", {Variant(u"many")}), AutomationError);
  EXPECT_THROW(fields->call(u"Item"), AutomationError);

  // Positions by number (rounded), names by text.
  EXPECT_EQ(fields->item(Variant(std::int16_t{2}))->FldName(), u"2");
  // 2.6 rounds to position 3, which is C, not the field at position 2.
  EXPECT_EQ(fields->item(Variant(2.6))->FldName(), u"C");
  EXPECT_EQ(fields->item(Variant(u"2"))->FldName(), u"2");
  // setSeq 3 makes C current; seq(1) below only returns A and leaves C current.
  fields->setSeq(3);
  EXPECT_EQ(stateOf(*fields), u"A:1,2:2,C:3|C:3");
  EXPECT_EQ(fields->seq(1)->FldName(), u"A");
  EXPECT_EQ(stateOf(*fields), u"A:1,2:2,C:3|C:3");
  // A field whose number does not read is still found, but does not become current.
  fields->find(u"A")->properties().item(u"FldSeq")->setValue(Variant(u"junk"));
  // The name "a" and the position 1.0 both still reach A.
  for (const Variant& index : {Variant(u"a"), Variant(1.0)}) {
    Ref<AGPField> found = fields->item(index);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->FldName(), u"A");
  }
  fields->setItem(Variant(u"A"));
  // SetItem on A leaves C current, because A's seq no longer reads as a number.
  EXPECT_EQ(fields->curName(), u"C");

  std::vector<std::u16string> walked;
  // The enumerator yields each field as an object in position order, and FldName is read from it
  // by name.
  Ref<Enumerator> e = fields->newEnum();
  for (Variant v; e->next(v);) walked.push_back(toString(v.objectValue()->get(u"FldName")));
  EXPECT_EQ(walked, (std::vector<std::u16string>{u"A", u"2", u"C"}));
}

// Every member of the collection by name, with the kind of result the interface gives.
TEST_F(FieldsTest, MembersByName) {
  auto fields = makeRef<AGPFields>(*session_);
  // The calls run in order on one collection: Add makes A, Change renames it to B so later lookups
  // of "B" succeed, and Delete removes it last.
  const struct {
    const char16_t* member;
    std::vector<Variant> args;
    VarType result;
  } calls[] = {
      {u"Add", {u"T", u"A"}, VarType::Boolean},
      {u"Change", {u"T", u"A", u"B"}, VarType::Boolean},
      {u"Count", {}, VarType::Long},
      {u"FieldExist", {u"b"}, VarType::Boolean},
      {u"Item", {u"B"}, VarType::Object},
      {u"Seq", {Variant(std::int16_t{1})}, VarType::Object},
      {u"SetItem", {u"B"}, VarType::Empty},
      {u"SetSeq", {Variant(std::int16_t{1})}, VarType::Empty},
      {u"curName", {}, VarType::String},
      {u"curSeq", {}, VarType::Integer},
      {u"NewEnum_fld", {}, VarType::Object},
      {u"Delete", {u"T", u"B"}, VarType::Boolean},
  };
  for (const auto& c : calls) {
    SCOPED_TRACE(toUtf8(c.member));
    std::vector<Variant> args = c.args;
    std::vector<Variant*> ptrs;
    for (Variant& a : args) ptrs.push_back(&a);
    // Arguments are passed as pointers into the local copy args, and both method and property-get
    // invocation are allowed.
    const Variant r = invokeByName(*fields, c.member, kInvokeMethod | kInvokeGet, CallArgs(ptrs));
    EXPECT_EQ(r.type(), c.result);
  }
  // The final Delete leaves the collection empty.
  EXPECT_EQ(fields->count(), 0);
  // There is no automation member named Remove; the by-name member for removal is Delete.
  EXPECT_THROW(fields->call(u"Remove", {u"T", u"B"}), AutomationError);
}

TEST_F(FieldsTest, RefusedRenameChangesNothing) {
  auto fields = makeRef<AGPFields>(*session_);
  fields->add(u"T", u"A");
  fields->add(u"T", u"B");
  SharedLanguage(*session_).SetFieldPhrase(u"en", u"T", u"A", u"FldCaption", u"a");
  // With A's seq unreadable, renaming A raises.
  fields->find(u"A")->properties().item(u"FldSeq")->setValue(Variant(u"junk"));
  cascade_.calls.clear();
  // The throw leaves A's name, the cascade record and the phrase untouched.
  EXPECT_THROW(fields->change(u"T", u"A", u"Z"), AutomationError);
  EXPECT_NE(fields->find(u"A"), nullptr);
  EXPECT_EQ(fields->find(u"A")->FldName(), u"A");
  EXPECT_TRUE(cascade_.calls.empty());
  EXPECT_EQ(phrases(), std::vector<std::u16string>{u"en/T.A.FldCaption=a"});
  // Renaming A to "b" returns false because B already exists under case-blind comparison, and both
  // fields remain.
  EXPECT_FALSE(fields->change(u"T", u"A", u"b"));
  EXPECT_EQ(fields->count(), 2);
  EXPECT_EQ(fields->find(u"B")->FldName(), u"B");
}

}  // namespace
}  // namespace vantorel
