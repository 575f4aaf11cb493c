/*
 * Drives the project language object through its script-facing member table and its C++ members,
 * and checks phrase records after each change. call turns a "a|b|c" string into by-name arguments,
 * and dump prints a table kind's records by walking its Count and 1-based Item members and each
 * record's class members. The tests cover several tables: project, menu, table, chart and field
 * phrases keyed by language and names, and a separate id-to-phrase list. They also cover
 * checkpoint save and restore, a per-session shared instance, and creation of the class through
 * the class factory.
 */
#include "project/language.hpp"
#include "foundation/engine_session.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/automation/automation_error.hpp"
#include "platform/automation/class_factory.hpp"
#include "platform/automation/class_info.hpp"
#include "platform/automation/object.hpp"
#include "platform/automation/variant_convert.hpp"
#include "platform/text/strings.hpp"
#include "platform/text/unicode.hpp"

namespace vantorel {
namespace {

// Fails the current test, without aborting it, when the variant holds no object, then wraps the
// held object in a reference.
Ref<Object> toObject(const Variant& v) {
  EXPECT_EQ(v.type(), VarType::Object);
  return Ref<Object>(v.objectValue());
}

// Calls a member by name with the arguments "a|b|c".
Variant call(Object& o, std::u16string_view member, std::u16string_view args) {
  std::vector<Variant> values;
  for (const std::u16string& a : split(args, u"|")) values.emplace_back(a);
  // Pushes one empty-text argument when args is empty, so a call such as Phrase with args "" still
  // looks up the empty id.
  if (args.empty()) values.emplace_back(u"");
  // The pointers are taken only after values is fully built, because an emplace_back that
  // reallocates would leave earlier addresses dangling.
  std::vector<Variant*> pointers;
  for (Variant& v : values) pointers.push_back(&v);
  // Both the method and get flags are passed, so one helper reaches plain methods as well as
  // readable members such as Phrase.
  return invokeByName(o, member, kInvokeMethod | kInvokeGet, CallArgs(pointers));
}

// A table kind's records through its Count and Item members, as "f1/f2/...=phrase;".
std::u16string dump(Object& o, const std::u16string& kind) {
  std::u16string out;
  // Item is indexed from 1 to Count, so an empty table gives n = 0 and the loop adds nothing.
  const std::int32_t n = toLong(o.get(kind + u"Count"));
  for (std::int32_t i = 1; i <= n; ++i) {
    Ref<Object> record = toObject(o.get(kind + u"Item", {i}));
    for (const auto& member : record->classInfo().members()) {
      // The output relies on Phrase being the record's last member. For example, fields en,
      // Orders, Caption and All print as "en/Orders/Caption/All;", and a record of four empty
      // fields prints as "///;".
      out += toString(record->get(member.name)) + (member.name == u"Phrase" ? u";" : u"/");
    }
  }
  return out;
}

// Every step runs on the same object, so each expected dump is the cumulative result of all
// earlier steps. The third step shows that table keys match with case: "orders" finds nothing and
// returns empty text.
TEST(LanguageTest, PhraseTablesThroughTheMemberTable) {
  struct Step {
    std::u16string member, args;
    std::u16string result;  // of the call, as text
    std::u16string kind;    // the table whose records follow
    std::u16string records;
  };
  const std::vector<Step> steps = {
      {u"SetTablePhrase", u"en|Orders|Caption|Orders", u"", u"Table", u"en/Orders/Caption/Orders;"},
      {u"SetTablePhrase", u"en|Orders|Caption|All", u"", u"Table", u"en/Orders/Caption/All;"},
      {u"GetTablePhrase", u"en|orders|Caption", u"", u"Table", u"en/Orders/Caption/All;"},
      {u"GetTablePhrase", u"en|Orders|Caption", u"All", u"Table", u"en/Orders/Caption/All;"},
      // Keys whose fields only join to the same text stay apart; empty fields are kept.
      {u"SetTablePhrase", u"en|Or|dersCaption|x", u"", u"Table",
       u"en/Orders/Caption/All;en/Or/dersCaption/x;"},
      {u"SetTablePhrase", u"|||", u"", u"Table", u"en/Orders/Caption/All;en/Or/dersCaption/x;///;"},
      {u"HasTablePhrase", u"caption", u"False", u"Project", u""},
      {u"SetMenuPhrase", u"en|1|Text|Home", u"", u"Menu", u"en/1/Text/Home;"},
      {u"SetMenuPhrase", u"de|1|Tip|Start", u"", u"Menu", u"en/1/Text/Home;de/1/Tip/Start;"},
      {u"SetMenuPhrase", u"de|2|Text|Kunden", u"", u"Menu",
       u"en/1/Text/Home;de/1/Tip/Start;de/2/Text/Kunden;"},
      {u"SetMenuPhrase", u"en|3|Tip|Go", u"", u"Menu",
       u"en/1/Text/Home;de/1/Tip/Start;de/2/Text/Kunden;en/3/Tip/Go;"},
      {u"HasMenuPhrase", u"Text", u"True", u"Menu",
       u"en/1/Text/Home;de/1/Tip/Start;de/2/Text/Kunden;en/3/Tip/Go;"},
      {u"ResetMenuPhrase", u"Text", u"", u"Menu", u"de/1/Tip/Start;en/3/Tip/Go;"},
      // After a removal the remaining keys are still found, so Set replaces.
      {u"SetMenuPhrase", u"en|3|Tip|Go!", u"", u"Menu", u"de/1/Tip/Start;en/3/Tip/Go!;"},
      {u"DeleteMenuPhrase", u"1", u"", u"Menu", u"en/3/Tip/Go!;"},
      {u"SetChartPhrase", u"en|Orders|ByMonth|Caption|M", u"", u"Chart",
       u"en/Orders/ByMonth/Caption/M;"},
      {u"SetChartPhrase", u"de|Orders|ByMonth|Title|T", u"", u"Chart",
       u"en/Orders/ByMonth/Caption/M;de/Orders/ByMonth/Title/T;"},
      {u"SetChartPhrase", u"en|Orders|ByYear|Caption|Y", u"", u"Chart",
       u"en/Orders/ByMonth/Caption/M;de/Orders/ByMonth/Title/T;en/Orders/ByYear/Caption/Y;"},
      {u"SetFieldPhrase", u"en|Orders|ByMonth|Caption|F", u"", u"Field",
       u"en/Orders/ByMonth/Caption/F;"},
      {u"DeleteChartPhrase", u"Orders|ByMonth", u"", u"Chart", u"en/Orders/ByYear/Caption/Y;"},
      // The chart's delete left the table's and the field's records alone.
      {u"GetFieldPhrase", u"en|Orders|ByMonth|Caption", u"F", u"Table",
       u"en/Orders/Caption/All;en/Or/dersCaption/x;///;"},
      {u"DeleteTablePhrase", u"Orders", u"", u"Chart", u"en/Orders/ByYear/Caption/Y;"},
      {u"DeleteFieldPhrase", u"Orders|ByMonth", u"", u"Field", u""},
      {u"SetProjectPhrase", u"en|Title|Shop", u"", u"Project", u"en/Title/Shop;"},
      {u"SetProjectPhrase", u"de|Title|Laden", u"", u"Project", u"en/Title/Shop;de/Title/Laden;"},
      {u"GetProjectPhrase", u"de|Title", u"Laden", u"Project", u"en/Title/Shop;de/Title/Laden;"},
      {u"ResetProjectPhrase", u"Title", u"", u"Project", u""},
      {u"HasProjectPhrase", u"Title", u"False", u"Project", u""},
  };
  // One fresh object per test, so the records start empty and the first step's dump holds a single
  // record.
  Ref<AGPLanguage> lang = makeRef<AGPLanguage>();
  for (const Step& s : steps) {
    SCOPED_TRACE(toUtf8(s.member + u" " + s.args));
    // Mutators give an empty result; the Get and Has members are compared by their text, such as
    // "All" or "False".
    EXPECT_EQ(toString(call(*lang, s.member, s.args)), s.result);
    EXPECT_EQ(dump(*lang, s.kind), s.records);
  }
}

TEST(LanguageTest, ItemsOutsideTheTableAreEmptyRecords) {
  Ref<AGPLanguage> lang = makeRef<AGPLanguage>();
  // Index 0 and indexes on an empty table give a default-constructed record instead of failing.
  EXPECT_EQ(lang->ChartItem(0), AGChartPhrase{});
  EXPECT_EQ(lang->ChartItem(1), AGChartPhrase{});
  lang->SetChartPhrase(u"en", u"T", u"C", u"A", u"P");
  // One past the end and negative indexes behave like 0.
  EXPECT_EQ(lang->ChartItem(lang->ChartCount() + 1), AGChartPhrase{});
  EXPECT_EQ(lang->ChartItem(-5), AGChartPhrase{});
  // Scripts get a copy: changing it leaves the table as it is.
  Ref<Object> record = toObject(lang->get(u"ChartItem", {1}));
  EXPECT_EQ(record->typeName(), u"AGChartPhrase");
  // The record returned to scripts is a copy, so writing its Phrase changes only that copy.
  record->let(u"Phrase", u"changed");
  // Member names resolve without regard to case: "phrase" reads what was let into "Phrase".
  EXPECT_EQ(toString(record->get(u"phrase")), u"changed");
  EXPECT_EQ(lang->GetChartPhrase(u"en", u"T", u"C", u"A"), u"P");
  EXPECT_EQ(toString(toObject(lang->get(u"ChartItem", {0}))->get(u"ChartName")), u"");
  // The last item read was the out-of-range index 0, and curIndex reads 0 afterwards.
  EXPECT_EQ(toLong(lang->get(u"curIndex")), 0);
}

// Ids compare without case, including letters outside ASCII such as Ä and ä. AddPhrase refuses an
// existing id and keeps its phrase, ReplacePhrase refuses an unknown id without adding it, and an
// empty id is a valid key.
TEST(LanguageTest, PhraseListComparesIdsWithoutCase) {
  struct Step {
    std::u16string member, args, result;
    std::int32_t count;
  };
  const std::vector<Step> steps = {
      {u"AddPhrase", u"Save|Save", u"True", 1},
      {u"AddPhrase", u"SAVE|Store", u"False", 1},
      {u"Phrase", u"save", u"Save", 1},
      {u"ReplacePhrase", u"sAvE|Keep", u"True", 1},
      {u"Phrase", u"Save", u"Keep", 1},
      {u"ReplacePhrase", u"Delete|Remove", u"False", 1},
      {u"Phrase", u"Delete", u"", 1},
      {u"AddPhrase", u"\u00C4ndern|Edit", u"True", 2},
      {u"Phrase", u"\u00E4ndern", u"Edit", 2},
      {u"AddPhrase", u"|empty", u"True", 3},
      {u"Phrase", u"", u"empty", 3},
  };
  Ref<AGPLanguage> lang = makeRef<AGPLanguage>();
  for (const Step& s : steps) {
    SCOPED_TRACE(toUtf8(s.member + u" " + s.args));
    EXPECT_EQ(toString(call(*lang, s.member, s.args)), s.result);
    EXPECT_EQ(lang->Count(), s.count);
  }
}

TEST(LanguageTest, FullPhraseListRefusesANewIdWithOverflow) {
  Ref<AGPLanguage> lang = makeRef<AGPLanguage>();
  // Fills the list to exactly kCapacity distinct ids, "id0" upward.
  for (std::int32_t i = 0; i < PhraseList::kCapacity; ++i) {
    ASSERT_TRUE(lang->AddPhrase(u"id" + toU16(i), u"p"));
  }
  try {
    // A new id on a full list raises AutomationError with kOverflow instead of returning False,
    // and the count stays at capacity.
    lang->AddPhrase(u"one more", u"p");
    ADD_FAILURE() << "no error";
  } catch (const AutomationError& e) {
    EXPECT_EQ(e.number(), vberr::kOverflow);
  }
  EXPECT_EQ(lang->Count(), PhraseList::kCapacity);
  // A duplicate id on a full list still returns False rather than throwing, so the duplicate check
  // is made before the capacity check.
  EXPECT_FALSE(lang->AddPhrase(u"ID0", u"q"));
  // Replacing an existing id needs no room, so it still succeeds when the list is full.
  EXPECT_TRUE(lang->ReplacePhrase(u"id32766", u"last"));
  EXPECT_EQ(lang->Phrase(u"ID32766"), u"last");
  EXPECT_EQ(lang->Phrase(u"missing"), u"");
}

TEST(LanguageTest, CheckpointRestoresPhrasesButNotFiles) {
  Ref<AGPLanguage> lang = makeRef<AGPLanguage>();
  lang->SetProjectPhrase(u"en", u"Title", u"Shop");
  // Restoring before any save clears every table, which is why ProjectCount drops to 0.
  lang->RestoreCheckPoint();  // nothing saved yet: empties everything
  EXPECT_EQ(lang->ProjectCount(), 0);

  lang->AddPhrase(u"a", u"1");
  lang->SetProjectPhrase(u"en", u"Title", u"Shop");
  lang->SetMenuPhrase(u"en", u"1", u"Text", u"Home");
  lang->SetTablePhrase(u"en", u"T", u"Caption", u"T");
  lang->SetChartPhrase(u"en", u"T", u"C", u"Caption", u"C");
  lang->SetFieldPhrase(u"en", u"T", u"F", u"Caption", u"F");
  // The checkpoint captures the phrase list and all five tables as they stand here.
  lang->SaveCheckPoint();
  const PhraseList::Entry savedEntry{u"a", u"1"};

  lang->AddPhrase(u"b", u"2");
  lang->ReplacePhrase(u"a", u"changed");
  lang->SetProjectPhrase(u"en", u"Title", u"Other");
  lang->DeleteMenuPhrase(u"1");
  lang->SetTablePhrase(u"de", u"T", u"Caption", u"T");
  lang->ResetChartPhrase(u"Caption");
  lang->DeleteFieldPhrase(u"T", u"F");
  // InitSettings empties the menu table, which the next check confirms, so the restore below must
  // bring the menu record back.
  lang->call(u"InitSettings");
  EXPECT_EQ(lang->MenuCount(), 0);

  // The second round shows the checkpoint survives a restore: the change made after the first
  // restore is undone again.
  for (int round = 0; round < 2; ++round) {
    lang->RestoreCheckPoint();
    EXPECT_EQ(lang->phraseEntries(), std::vector<PhraseList::Entry>{savedEntry});
    EXPECT_EQ(lang->Phrase(u"A"), u"1");
    EXPECT_EQ(lang->ProjectItem(1), (AGProjectPhrase{u"en", u"Title", u"Shop"}));
    EXPECT_EQ(lang->MenuItem(1), (AGMenuPhrase{u"en", u"1", u"Text", u"Home"}));
    EXPECT_EQ(lang->TableCount(), 1);
    EXPECT_EQ(lang->ChartItem(1), (AGChartPhrase{u"en", u"T", u"C", u"Caption", u"C"}));
    EXPECT_EQ(lang->FieldItem(1), (AGFieldPhrase{u"en", u"T", u"F", u"Caption", u"F"}));
    lang->SetMenuPhrase(u"en", u"1", u"Text", u"changed after restore");
  }
}

TEST(LanguageTest, SharedPerSessionAndCreatableByProgId) {
  const Ref<EngineSession> session = makeRef<EngineSession>();
  const Ref<EngineSession> other = makeRef<EngineSession>();
  // SharedLanguage gives the same instance for repeated calls on one session, and a separate one
  // for another session.
  AGPLanguage* mine = &SharedLanguage(*session);
  EXPECT_EQ(&SharedLanguage(*session), mine);
  EXPECT_NE(&SharedLanguage(*other), mine);

  ClassFactory& factory = ClassFactory::instance();
  // The classes must be registered before the factory can create the object from its prog id.
  registerProjectLanguageClasses(factory);
  Ref<Object> created = factory.create(u"Vantorel4.AGPLanguage");
  EXPECT_EQ(created->typeName(), u"AGPLanguage");
  // ResetFiles is callable by name and returns an empty variant.
  EXPECT_EQ(created->call(u"ResetFiles").type(), VarType::Empty);
}

}  // namespace
}  // namespace vantorel
