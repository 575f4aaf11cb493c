// A project with every kind of object the model holds, saved, loaded into a new project object
// and saved again, gives the same bytes; the load put back what was saved.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include "fields/field_settings.hpp"
#include "foundation/engine_session.hpp"
#include "foundation/script_text.hpp"
#include "platform/automation/automation_error.hpp"
#include "platform/automation/variant_convert.hpp"
#include "platform/text/strings.hpp"
#include "projectfile/project_reader.hpp"
#include "projectfile/project_test_support.hpp"
#include "projectfile/project_writer.hpp"
#include "support/failure_text.hpp"
#include "support/test_files.hpp"

namespace vantorel {
namespace {

// Script text holding the sequences that open and close an XML CDATA section inside a string
// literal, plus CR LF line breaks; the comparison of the loaded script code with this text fails
// if save or load alters any of them.
const std::u16string kCode = u"Sub Show()\r\n  s = \"]]>\" & \"<![CDATA[\"\r\nEnd Sub]]>";

// Uses the base fixture's session_, work(), workFile() and SetUp(); the helpers below only build
// models and never touch the file.
class RoundTripTest : public test::ProjectFileTest {
 protected:
  // The extension definitions folder under the work directory, turned into the UTF-16 text that
  // session_->extensionsFolder holds.
  std::u16string exts() const { return fromUtf8((work() / "exts").string()); }

  // A field as a load leaves it: variable name, quotes by type, generation by support.
  void setField(AGPField& field, std::int16_t type, const char16_t* quote, bool key) const {
    // Writes straight into the field's settings bag through its slots, bypassing SetV, so the
    // values sit in the bag exactly as given.
    AGProperties& p = field.properties();
    p.setting(kFldType) = Variant(type);
    p.setting(kFldIsPrimaryKey) = Variant(key);
    // Primary key and auto-increment always agree: a key field is both, any other field is
    // neither.
    p.setting(kFldAutoIncrement) = Variant(key);
    // The chained assignment stores one Variant in both settings, and the next line does the same
    // for the opening and closing quote.
    p.setting(kFldSupport) = p.setting(kFldGenerate) = Variant(true);
    p.setting(kFldQuoteS) = p.setting(kFldQuoteE) = Variant(quote);
    // The variable name comes from GetVarName over the field name with the prefix "x_", whatever
    // that call derives.
    p.setting(kFldVar) = GetVarName(field.session(), Variant(field.FldName()), Variant(u"x_"));
    // Only a key field has its add setting cleared; other fields keep whatever the bag already
    // holds for it.
    if (key) p.setting(kFldAdd) = Variant(false);
  }

  // Builds a project that touches every level the save walks: project settings, database, tables,
  // fields, a chart with a trendline, phrases, a menu, a script and extension settings. The
  // caller's stores must outlive the save, which reads the script and extension entries filled
  // here.
  Ref<AGP> buildProject(test::ScriptStore& scripts, test::ExtensionStore& extensions) {
    Ref<AGP> p = makeRef<AGP>(session_);
    p->setProjName(u"Shop Front");
    // Carries CR LF, double quotes, an ampersand, angle brackets and a tab, each of which must be
    // escaped in an attribute and restored by the load.
    p->SetV(u"AppHeader", Variant(u"Line 1\r\nLine \"2\" & <3>\ttab"));
    // One character from Latin-1, one from the BMP and one beyond it, which UTF-16 holds as a
    // surrogate pair.
    p->SetV(u"BodyTitle", Variant(u"\u00DCber \u2713 \U0001D11E"));
    p->SetV(u"MultiLanguage", Variant(true));
    p->SetV(u"SmtpServer", Variant(u"mail.example.com"));
    // Leading and trailing blanks and single quotes are checked character for character after the
    // load.
    p->SetV(u"MyExtraSetting", Variant(u"  kept 'as' is  "));
    AGPDatabase& db = addDatabase(*p, u"shopdb");
    db.SetV(u"DBDBMSName", u"MS Jet");
    db.SetV(u"DBQuoteS", u"[");
    db.SetV(u"DBQuoteE", u"]");

    AGPTable& orders = addTable(db, u"Orders");
    orders.setTblVar(u"Orders");
    orders.SetV(u"TblLoaded", u"True");
    setField(addField(orders, u"ID"), 3, u"", true);
    AGPField& name = addField(orders, u"Name");
    setField(name, 202, u"'", false);
    // Mixes CR LF, a literal "|" and a lone LF. The writer turns each CR LF into "|" and the load
    // turns every "|" back into CR LF, so this comes back as "red\r\ngreen\r\nblue\nlf only": the
    // original "|" becomes CR LF and the lone LF stays.
    name.SetV(u"FldTagValues", u"red\r\ngreen|blue\nlf only");
    setField(addField(orders, u"Placed On"), 7, u"#", false);
    AGPChart& chart = addChart(orders, u"Sales");
    chart.setChartVar(u"Sales");
    // Another setting whose CR LF the writer turns into "|".
    chart.SetV(u"ChartYFldName", u"ID\r\nName");
    // A single trendline; the test checks the count after the load.
    chart.trendlines().add(u"Target");
    addTable(db, u"Customers").setTblVar(u"Customers");

    // Phrases and menus belong to the session, not to the project object, so the save reads them
    // from session_.
    AGPLanguage& language = SharedLanguage(*session_);
    language.SetProjectPhrase(u"en", u"ProjName", u"Shop");
    language.SetTablePhrase(u"en", u"Orders", u"TblCaption", u"Orders & more");
    // Phrases in two languages at each level the file knows: project, table, chart and field.
    language.SetChartPhrase(u"de", u"Orders", u"Sales", u"ChartCaption", u"Umsatz");
    language.SetFieldPhrase(u"de", u"Orders", u"Placed On", u"FldCaption", u"Datum");
    AGMenuFields menu = AGPMenus::addDefaults();
    menu.MenuType = u"Table";
    menu.MenuUrl = u"Orders";
    // Angle brackets that must be escaped in the Menu element.
    menu.MenuSecurity = u"<admin>";
    SharedMenus(*session_).AddMenu(menu);
    // Menu id "1" is the id the first added menu receives; a phrase for a menu id that has no menu
    // is not written.
    language.SetMenuPhrase(u"en", u"1", u"MenuText", u"All orders");
    scripts.add(*session_, {u"Table", u"Server", u"Show", u"list", u"Orders", u""});
    // Code is attached by the first three parts of the key the entry was added with.
    scripts.setCode(*session_, {u"Table", u"Server", u"Show"}, kCode);
    test::ExtensionStore::Ext& ext = extensions.exts.emplace_back();
    // One setting per extension level (the extension's own bag, project, database, table and two
    // on field), each tuple naming its bag, the setting and its value.
    const std::tuple<AGProperties*, const char16_t*, const char16_t*> extSettings[] = {
        {ext.props.get(), u"Name", u"Calendar"}, {ext.project.get(), u"Start", u"x & y"},
        {ext.database.get(), u"D", u""},         {ext.table.get(), u"TblName", u"Orders"},
        {ext.field.get(), u"FldName", u"ID"},    {ext.field.get(), u"Show", u"1"}};
    for (const auto& [bag, name, value] : extSettings) {
      bag->add(name);
      // slotOf is dereferenced, so the add on the line before must come first.
      bag->setValue(*bag->slotOf(name), Variant(value));
    }
    return p;
  }
};

TEST_F(RoundTripTest, SaveLoadSaveGivesTheSameBytes) {
  {
    test::ScriptStore scripts;
    test::ExtensionStore extensions;
    // failureText yields empty text for a save that succeeded.
    ASSERT_EQ(test::failureText(
                  writeProjectFile(*buildProject(scripts, extensions), workFile("shop.vtp"))),
              u"");
  }
  // After this, any phrase or menu the checks find can only have come from the file.
  SetUp();  // a new session: no menus or phrases in the thread
  // Fresh, empty stores that the load fills.
  test::ScriptStore scripts;
  test::ExtensionStore extensions;
  Ref<AGP> loaded = makeRef<AGP>(session_);
  ASSERT_EQ(test::failureText(readProjectFile(*loaded, workFile("shop.vtp")).outcome), u"");
  EXPECT_TRUE(writeProjectFile(*loaded, workFile("again.vtp")));
  const std::string first = test::readFile(work() / "shop.vtp");
  const std::string second = test::readFile(work() / "again.vtp");
  // firstDifference reports where the two byte strings first part.
  EXPECT_TRUE(first == second) << test::firstDifference(first, second);

  // What a symmetric mistake of writer and reader would hide in the bytes.
  AGPTable& orders = *loaded->DB()->tables().find(u"Orders");
  EXPECT_EQ(toString(orders.fields().find(u"Name")->GetV(u"FldTagValues")),
            u"red\r\ngreen\r\nblue\nlf only");
  EXPECT_EQ(toString(loaded->GetV(u"AppHeader")), u"Line 1\r\nLine \"2\" & <3>\ttab");
  EXPECT_EQ(toString(loaded->GetV(u"BodyTitle")), u"\u00DCber \u2713 \U0001D11E");
  EXPECT_EQ(toString(loaded->GetV(u"MyExtraSetting")), u"  kept 'as' is  ");
  EXPECT_EQ(orders.charts().item(Variant(u"Sales"))->trendlines().count(), 1);
  ASSERT_EQ(scripts.entries.size(), 1u);
  EXPECT_EQ(scripts.entries[0].code, kCode);
  EXPECT_EQ(SharedLanguage(*session_).GetFieldPhrase(u"de", u"Orders", u"Placed On", u"FldCaption"),
            u"Datum");
  // The session started with no menus, so exactly one means the load added the saved menu once.
  EXPECT_EQ(SharedMenus(*session_).Count(), 1);
  ASSERT_EQ(extensions.exts.size(), 1u);
  EXPECT_EQ(toString(*extensions.exts[0].project->findValue(u"Start")), u"x & y");
  EXPECT_EQ(toString(*extensions.exts[0].field->findValue(u"Show")), u"1");
  // The store counts no loads of installed extensions during this read.
  EXPECT_EQ(extensions.installedLoads, 0);
}

// Through the extensions subsystem the file's extensions and custom scripts come back as they
// were saved, and a second load of the same file in the thread adds no second copy of them.
TEST_F(RoundTripTest, ExtensionsAndScriptsSurviveThroughTheirSubsystem) {
  // The definition's attribute names must agree with the settings used below; "&amp;" reads back
  // as "x & y".
  test::writeFile(work() / "exts" / "cal.xml",
                  "<Project><attribute name=\"Start\" default=\"x &amp; y\"/><Database>"
                  "<attribute name=\"D\"/><Table><attribute name=\"Rows\" type=\"Integer\" "
                  "default=\"5\"/><Field><attribute name=\"Show\" type=\"Boolean\"/></Field>"
                  "<Chart><attribute name=\"numDivLines\" type=\"Integer\"/></Chart></Table>"
                  "</Database></Project>");
  Ref<AGP> p = makeRef<AGP>(session_);
  // AddExtension finds cal.xml in this folder.
  session_->extensionsFolder = exts();
  AGPDatabase& db = addDatabase(*p, u"shopdb");
  AGPTable& orders = addTable(db, u"Orders");
  orders.SetV(u"TblLoaded", u"True");
  addField(orders, u"ID");
  // The only 4 set in this test; after each load the extension's chart attribute numDivLines for
  // Sales is expected to read 4.
  addChart(orders, u"Sales").SetV(u"ChartNumGridLines", u"4");
  ASSERT_TRUE(toBool(
      p->call(u"AddExtension", {Variant(u"Calendar"), Variant(u"cal.zip"), Variant(u"cal.xml")})));
  // Saved as Show="1", which the last check looks for.
  ASSERT_TRUE(toBool(p->call(u"SetExtFldAtt", {Variant(u"Calendar"), Variant(u"Orders"),
                                               Variant(u"ID"), Variant(u"Show"), Variant(true)})));
  // Scripts of the project, a table and a field.
  const char16_t* const scripts[][6] = {
      {u"Table", u"Server", u"Show", u"list", u"Orders", u""},
      {u"VB", u"Project", u"Start", u"", u"", u""},
      {u"VB", u"Field", u"Check", u"edit", u"Orders", u"ID"},
  };
  // Each call passes the six key parts, then the code.
  for (const auto& k : scripts) {
    ASSERT_TRUE(toBool(
        p->call(u"AddCustomScript", {Variant(k[0]), Variant(k[1]), Variant(k[2]), Variant(k[3]),
                                     Variant(k[4]), Variant(k[5]), Variant(kCode)})));
  }
  ASSERT_EQ(test::failureText(writeProjectFile(*p, workFile("shop.vtp"))), u"");

  // The first load also brings in the user's defaults, so the extension block is compared with
  // the original and the whole file with the next round's.
  for (int load = 0; load < 2; ++load) {
    // Only the first load gets a fresh session; the second load runs in the same session, so equal
    // kept1 and kept2 show it added no second copy of extensions or scripts.
    if (load == 0) SetUp();  // a new session: no extensions or scripts in the thread
    Ref<AGP> loaded = makeRef<AGP>(session_);
    // The new session has no extensions folder until it is set again.
    session_->extensionsFolder = exts();
    ASSERT_EQ(test::failureText(readProjectFile(*loaded, workFile("shop.vtp")).outcome), u"");
    EXPECT_TRUE(writeProjectFile(*loaded, workFile(load == 0 ? "kept1.vtp" : "kept2.vtp")));
    EXPECT_EQ(
        toInteger(loaded->call(u"GetExtChartAtt", {Variant(u"Calendar"), Variant(u"Orders"),
                                                   Variant(u"Sales"), Variant(u"numDivLines")})),
        4);
  }
  // The text from the first "<Extension " up to the start of the last "</CustomScript>"; empty
  // when either is missing.
  const auto block = [](const std::string& file) {
    const std::size_t from = file.find("<Extension ");
    const std::size_t to = file.rfind("</CustomScript>");
    return from == std::string::npos || to == std::string::npos ? std::string()
                                                                : file.substr(from, to - from);
  };
  const std::string first = test::readFile(work() / "shop.vtp");
  const std::string kept1 = test::readFile(work() / "kept1.vtp");
  const std::string kept2 = test::readFile(work() / "kept2.vtp");
  // Without this, two empty blocks would compare equal.
  EXPECT_NE(block(first), "");
  // Only the block is compared because the first load also brings defaults into the rest of the
  // file.
  EXPECT_TRUE(block(first) == block(kept1)) << test::firstDifference(block(first), block(kept1));
  EXPECT_TRUE(kept1 == kept2) << test::firstDifference(kept1, kept2);
  EXPECT_NE(first.find("<ExtField FldName=\"ID\" Show=\"1\"/>"), std::string::npos) << first;
}

// A project of several megabytes reaches the file in many pieces as the model is walked: it
// loads back whole and saves to the same bytes; a file system that refuses the write part-way
// leaves the old file, no new backup copy and no temporary.
TEST_F(RoundTripTest, ALargeProjectIsWrittenWholeOrNotAtAll) {
  // 150 tables of 30 fields give 4500 fields, enough to pass the size checked below.
  constexpr int kTables = 150;
  constexpr int kFields = 30;
  Ref<AGP> p = makeRef<AGP>(session_);
  AGPDatabase& db = addDatabase(*p, u"wide");
  for (int t = 0; t < kTables; ++t) {
    AGPTable& table = addTable(db, u"T" + toU16(t));
    for (int f = 0; f < kFields; ++f) {
      // Each caption needs the escapes &lt;, &gt;, &amp; and &quot;, and the é takes two bytes in
      // UTF-8.
      addField(table, u"F" + toU16(f)).SetV(u"FldCaption", u"<" + toU16(f) + u"> & \"\u00E9\"");
    }
  }
  EXPECT_TRUE(writeProjectFile(*p, workFile("wide.vtp")));
  // 4u << 20 is 4194304 bytes.
  ASSERT_GT(std::filesystem::file_size(work() / "wide.vtp"), 4u << 20);

  // A load fills in the project's defaults; from then on a load and a save change nothing.
  const auto loadAndSave = [&](const char* from, const char* to) {
    Ref<AGP> loaded = makeRef<AGP>(session_);
    EXPECT_EQ(test::failureText(readProjectFile(*loaded, workFile(from)).outcome), u"");
    EXPECT_EQ(loaded->DB()->tables().count(), kTables);
    // T149 is the last table added, since names run from T0.
    EXPECT_EQ(loaded->DB()->tables().find(u"T149")->fields().count(), kFields);
    EXPECT_TRUE(writeProjectFile(*loaded, workFile(to)));
    return loaded;
  };
  // The first load adds defaults, so again.vtp can differ from wide.vtp; saving the reload of
  // again.vtp over wide.vtp makes both files products of a load and a save.
  loadAndSave("wide.vtp", "again.vtp");
  const Ref<AGP> loaded = loadAndSave("again.vtp", "wide.vtp");
  const std::string first = test::readFile(work() / "wide.vtp");
  const std::string second = test::readFile(work() / "again.vtp");
  EXPECT_TRUE(first == second) << test::firstDifference(first, second);

  const std::filesystem::path backups(toUtf8(session_->backupFolder));
  // Names from before the failing save, to prove it leaves no new backup copy.
  const std::vector<std::string> backupsBefore = test::fileNames(backups);
  rlimit old{};
  getrlimit(RLIMIT_FSIZE, &old);
  // With SIGXFSZ ignored, a write past the size limit fails with an error instead of ending the
  // process.
  const auto previous = signal(SIGXFSZ, SIG_IGN);
  rlimit small = old;
  // Half of the current file's size, so the save is stopped part-way.
  small.rlim_cur = first.size() / 2;
  setrlimit(RLIMIT_FSIZE, &small);
  EXPECT_THROW(static_cast<void>(writeProjectFile(*loaded, workFile("wide.vtp"))), AutomationError);
  // Limit and handler are restored before any assertion, so the checks and later tests can write
  // again.
  setrlimit(RLIMIT_FSIZE, &old);
  signal(SIGXFSZ, previous);
  EXPECT_TRUE(test::readFile(work() / "wide.vtp") == first);
  // Only the two finished files: no temporary is left in the work directory.
  EXPECT_EQ(test::fileNames(work()), (std::vector<std::string>{"again.vtp", "wide.vtp"}));
  EXPECT_EQ(test::fileNames(backups), backupsBefore);
}

}  // namespace
}  // namespace vantorel
