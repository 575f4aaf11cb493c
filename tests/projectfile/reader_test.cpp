// The reader on hand-written project files: version and extension checks, the converter, the
// node reader's placement rules and fix-ups, its messages and its progress display.
#include <gtest/gtest.h>

#include "foundation/engine_session.hpp"
#include "foundation/installation.hpp"
#include "foundation/product.hpp"
#include "foundation/reg_values.hpp"
#include "model/database.hpp"
#include "platform/automation/automation_error.hpp"
#include "platform/automation/variant_convert.hpp"
#include "project/project_catalogue.hpp"
#include "projectfile/project_reader.hpp"
#include "projectfile/project_test_support.hpp"
#include "support/failure_text.hpp"
#include "support/test_files.hpp"

namespace vantorel {
namespace {

// The smallest database the tests append: one database, one table and one field. It is enough to
// get a load past the check that ends in "No Database Information in Project File!".
const std::string kSmallDb =
    "<Database DBName=\"d\"><Table TblName=\"T\"><Field FldName=\"F\"/></Table></Database>";

// Every project is made in the shared session_. failure_ holds only the outcome of the most recent
// load, so each check must read it before the next load() call.
class ReaderTest : public test::ProjectFileTest {
 protected:
  // Each body is given the same leading bytes and a declaration of UTF-8, which is what a saved
  // project file starts with. The path is returned as UTF-16 through workFile, which also creates
  // the work folder.
  std::u16string writeFile(const std::string& name, const std::string& body) {
    test::writeFile(work() / name,
                    "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n" + body);
    return workFile(name);
  }
  // Loads the file into a new project; failure_ holds what the load returned, "" after success.
  Ref<AGP> load(const std::u16string& path) {
    Ref<AGP> p = makeRef<AGP>(session_);
    // An empty text means success. A failed load still returns the partly filled project, so tests
    // can check which settings were read before the failure.
    failure_ = test::failureText(readProjectFile(*p, path).outcome);
    return p;
  }
  std::u16string failure_;
  static std::u16string text(AGP& p, const std::u16string& name) { return toString(p.GetV(name)); }
  // This is the general failure text. Converter failures, bad encodings and the script case in the
  // message test all expect it, either exactly or as the start of a longer message.
  static std::u16string failed() {
    return productTitle() + u": Load Project File failed! Please check!";
  }
};

TEST(ReaderRules, VersionsAndExtensions) {
  struct Case {
    std::u16string a, b;
    std::int16_t expected;
  } versions[] = {
      {u"", u"4.0", 0},    {u"4.0.0.7", u"4.0", 0},  {u"4.1.0.2", u"4.0", 1}, {u"3.9", u"4.1", -1},
      {u"5.0", u"4.9", 2}, {u"4.0.1", u"4.0.2", -1}, {u"4.0.3", u"4.0.2", 0},
  };
  for (const Case& c : versions) {
    EXPECT_EQ(CompareVersion(c.a, c.b).value(), c.expected) << toUtf8(c.a);
  }
  // A part the comparison reaches must be a number; one past the first difference is not read.
  EXPECT_EQ(test::failureText(CompareVersion(u"four.0", u"4.0")), u"Type mismatch");
  EXPECT_EQ(test::failureText(CompareVersion(u"4.0", u"4.x")), u"Type mismatch");
  // The first parts 5 and 4 already differ, so "x" is never read and the result is 2 rather than a
  // type mismatch.
  EXPECT_EQ(CompareVersion(u"5.x", u"4.0").value(), 2);
  // The extension is the text after the last dot of the last path component, with its case kept.
  // It is nullopt when that component has no dot, even if a folder name has one.
  EXPECT_EQ(projectFileExtension(u"/a/b/shop.VTP"), u"VTP");
  EXPECT_EQ(projectFileExtension(u"C:\\my.projects\\shop"), std::nullopt);
  EXPECT_EQ(projectFileExtension(u"/x/shop.old.vtp"), u"vtp");
}

// A file ending in vtp in any case, or with no extension, whose version has the same first part
// loads directly. Any other extension, or an older or missing version, goes to the converter and
// fails. A newer first part gets its own message.
TEST_F(ReaderTest, ExtensionAndVersionDecideOnConversion) {
  const std::string current = "<Project Version=\"4.0.0.1\">" + kSmallDb + "</Project>";
  struct Case {
    std::string file, body;
    std::u16string message;  // the start of it
  } cases[] = {
      {"caps.VTP", current, u""},
      {"noext", current, u""},
      {"minor-newer.vtp", "<Project Version=\"4.3.0.1\">" + kSmallDb + "</Project>", u""},
      // Foreign and older files need the converter, which cannot be created.
      {"other.xml", current, failed()},
      {"older.vtp", "<Project Version=\"3.9\">" + kSmallDb + "</Project>", failed()},
      {"noversion.vtp", "<Project>" + kSmallDb + "</Project>", failed()},
      {"newer.vtp", "<Project Version=\"5.0\">" + kSmallDb + "</Project>",
       productTitle() + u": Project file version (5.0) newer than software (4.0.0."},
  };
  for (const Case& c : cases) {
    const Ref<AGP> p = load(writeFile(c.file, c.body));
    // A check with starts_with alone would pass any failure against an empty expected message. The
    // empty() comparison makes an expected success demand an empty failure_.
    EXPECT_TRUE(failure_.starts_with(c.message) && c.message.empty() == failure_.empty())
        << c.file << ": " << toUtf8(failure_);
    // A database is set exactly when the load succeeded, so a refused file leaves none behind.
    EXPECT_EQ(p->DB() != nullptr, c.message.empty()) << c.file;
  }
  // A "." in a folder name does not make the file foreign.
  test::writeFile(work() / "my.projects" / "shop", "\xEF\xBB\xBF" + current);
  load(fromUtf8((work() / "my.projects" / "shop").string()));
  EXPECT_EQ(failure_, u"");
}

// Both stores install themselves for the scope of this test and restore the previous ones when
// destroyed. The script and extension paths of the reader therefore reach these records.
TEST_F(ReaderTest, ModelElementsAndFixUps) {
  test::ScriptStore scripts;
  test::ExtensionStore extensions;
  const Ref<AGP> p = load(writeFile(
      "model.vtp",
      "<Project Version=\"4.0\" ProjName=\"My Shop\" Unknown=\" spaced \" AutoSync=\"0\">"
      "<Database DBDBMSName=\"MS Jet\"><TABLE tblname=\"Orders\" TblReportType=\"list\">"
      "<Chart ChartName=\"Bare\"/><Chart ChartName=\"Lines\"><Trendline "
      "TrendName=\"Only\"/></Chart>"
      "<Field FldName=\"ID\" FldType=\"3\" FldAutoIncrement=\"1\" FldAdd=\"1\" FldSupport=\"1\" "
      "FldGenerate=\"0\" FldQuoteS=\"x\"/>"
      "<Field FldName=\"When\" FldType=\"7\" FldSupport=\"0\" FldGenerate=\"1\" "
      "FldTagValues=\"a|b\"/>"
      "<Field FldName=\"Odd\" FldType=\"999\" FldQuoteS=\"~\"/><Field FldName=\"ID\" "
      "FldType=\"202\"/>"
      "</TABLE><Table TblName=\"Rpt\" TblReportType=\"List\"/><Table FldName=\"no name\"/>"
      "</Database>"
      "<customscript ScriptType=\"a\" ScriptCodeType=\"b\" "
      "ScriptName=\"c\"><![CDATA[x]]></customscript>"
      "<CustomScript ScriptType=\"a\" ScriptCodeType=\"b\" ScriptName=\"c\">"
      "<![CDATA[one]]]]><![CDATA[>two]]></CustomScript></Project>"));
  ASSERT_EQ(failure_, u"");
  // The database element has no DBName, so the load gives it this name.
  EXPECT_EQ(p->DB()->dbName(), u"zt_db");
  // The file names no mail server, so it gets localhost and port 25.
  EXPECT_EQ(text(*p, u"SmtpServer"), u"localhost");
  EXPECT_EQ(text(*p, u"SmtpServerPort"), u"25");
  // The space in "My Shop" becomes an underscore in the derived variable name.
  EXPECT_EQ(p->ProjVar(), u"My_Shop");
  // An attribute no project setting knows is still kept, with its spaces as written.
  EXPECT_EQ(text(*p, u"Unknown"), u" spaced ");
  EXPECT_EQ(text(*p, u"Version"), u"4.0");

  AGPTables& tables = p->DB()->tables();
  // There are two tables: "Orders" is found although the element and attribute are written in
  // upper and lower case. The third element has no TblName, so it is dropped.
  ASSERT_EQ(tables.count(), 2);
  AGPTable& orders = *tables.find(u"Orders");
  // The lower-case "list" reads back as "rpt", while "List" on table Rpt (checked below) stays as
  // written.
  EXPECT_EQ(orders.GetV(u"TblReportType"), u"rpt");
  EXPECT_EQ(orders.GetV(u"TblLoaded"), u"True");
  EXPECT_EQ(tables.find(u"Rpt")->GetV(u"TblReportType"), u"List");
  // A table takes its load-time defaults before the file's attributes.
  EXPECT_EQ(tables.find(u"Rpt")->GetV(u"TblCaption"), u"Rpt");
  EXPECT_EQ(tables.find(u"Rpt")->GetV(u"TblRptSrc"), u"Rpt");
  EXPECT_EQ(tables.find(u"Rpt")->GetV(u"TblSrchType"), u"BASIC");
  // The chart with no trendlines gets four, named up to Trendline4 at index 3. "Lines" keeps only
  // its one.
  EXPECT_EQ(orders.charts().item(Variant(u"Bare"))->trendlines().count(), 4);
  EXPECT_EQ(orders.charts().item(Variant(u"Bare"))->trendlines().at(3).trendName(), u"Trendline4");
  EXPECT_EQ(orders.charts().item(Variant(u"Lines"))->trendlines().count(), 1);
  // The remaining fields are ID, When and Odd; the later element named ID is not added.
  ASSERT_EQ(orders.fields().count(), 3);  // the second ID was skipped
  const auto field = [&](const char16_t* f, const char16_t* s) {
    return toString(orders.fields().find(f)->GetV(s));
  };
  EXPECT_EQ(field(u"ID", u"FldType"), u"3");
  // The start quote "x" is cleared for the type-3 field. The type-999 field "Odd" keeps its "~".
  EXPECT_EQ(field(u"ID", u"FldQuoteS"), u"");
  // FldAdd reads False although the file says 1, and FldGenerate comes out as FldSupport was given
  // (ID: 1, so True; When: 0, so False), not as the file wrote it.
  EXPECT_EQ(field(u"ID", u"FldAdd"), u"False");
  EXPECT_EQ(field(u"ID", u"FldGenerate"), u"True");
  EXPECT_EQ(field(u"ID", u"FldVar"), u"x_ID");
  EXPECT_EQ(field(u"When", u"FldQuoteE"), u"#");
  EXPECT_EQ(field(u"When", u"FldGenerate"), u"False");
  // The "|" separator of the tag values becomes a CRLF line break.
  EXPECT_EQ(field(u"When", u"FldTagValues"), u"a\r\nb");
  EXPECT_EQ(field(u"Odd", u"FldQuoteS"), u"~");
  // Two script elements with the same type, code type and name, one of them lower-case, give a
  // single entry. The later code replaces "x".
  ASSERT_EQ(scripts.entries.size(), 1u);
  // The two CDATA sections join: "one]]" plus ">two" makes "one]]>two", a text a single CDATA
  // section cannot hold.
  EXPECT_EQ(scripts.entries[0].code, u"one]]>two");
  // The file has no extension elements, so the installed extensions are loaded exactly once.
  EXPECT_EQ(extensions.installedLoads, 1);  // the file names no extensions

  const Ref<AGP> sql = load(writeFile(
      "sql.vtp",
      "<Project Version=\"4.0\"><Database DBDBMSName=\"Microsoft SQL Server\">"
      "<Table TblName=\"T\"><Field FldName=\"D\" FldType=\"7\"/></Table></Database></Project>"));
  // For a date field the start quote depends on the DBMS: SQL Server gives "'", where MS Jet gives
  // "#" as the start of FldQuoteE above shows.
  EXPECT_EQ(toString(sql->DB()->tables().find(u"T")->fields().find(u"D")->GetV(u"FldQuoteS")),
            u"'");
}

// Only a file that names no mail server gets the local one: an empty one, as `vantorel new`
// writes it, is the file's and survives a load and save.
// What a script sets up after the read takes the defaults the read leaves: the file's DBMS and
// date format, the database's security; the repeat-column count is a database load's, none yet.
TEST_F(ReaderTest, WhatAScriptSetsUpAfterwardsTakesTheFilesDefaults) {
  // Tables and fields added by a script after the read take their defaults from what the read left
  // behind.
  const Ref<AGP> p = load(writeFile(
      "made.vtp",
      "<Project Version=\"4.0.0.1\" AutoSync=\"0\" defaultDateFormat=\"6\" RepeatColumns=\"4\">"
      "<Database DBName=\"d\" DBDBMSName=\"ACCESS\" SecDefault=\"staff\"><Table TblName=\"T\">"
      "<Field FldName=\"F\"/></Table></Database></Project>"));
  ASSERT_TRUE(p->DB());
  AGPTables& tables = p->DB()->tables();
  ASSERT_TRUE(tables.add(u"Added"));
  const Ref<AGPTable> added = tables.item(Variant(u"Added"));
  added->call(u"LoadTableDefault", {});
  // LoadTableDefault takes the database's SecDefault "staff" as the new table's security.
  EXPECT_EQ(toString(added->get(u"TblSecurity")), u"staff");
  AGPFields& fields = tables.item(Variant(u"T"))->fields();
  ASSERT_TRUE(fields.add(u"T", u"When"));
  const Ref<AGPField> when = fields.item(Variant(u"When"));
  when->let(u"FldType", Variant(std::int16_t{135}));
  when->let(u"FldSupport", Variant(true));
  when->call(u"LoadFldDefault", {});
  // The validation default follows the file's date format attribute. FldRepeatColumns stays 0
  // despite RepeatColumns="4", since no database load has set a count yet.
  EXPECT_EQ(toString(when->get(u"FldValidate")), u"USDATE");
  EXPECT_EQ(toString(when->get(u"FldRepeatColumns")), u"0");
  when->let(u"FldType", Variant(std::int16_t{11}));
  when->call(u"LoadFldDefault", {});
  // Changing the type and calling LoadFldDefault again replaces the tag values with the two
  // True/False lines.
  EXPECT_EQ(toString(when->get(u"FldTagValues")), u"\"True\",\"True\"\r\n\"False\",\"False\"");
}

// Only a file that lacks both attributes gets localhost and 25. An empty value, with the name in
// any case, stays empty, and given values are kept.
TEST_F(ReaderTest, AMailServerTheFileLeavesEmptyStaysEmpty) {
  struct Case {
    const char* root;
    const char16_t* server;
    const char16_t* port;
  };
  const Case cases[] = {
      {"<Project Version=\"4.0\" AutoSync=\"0\">", u"localhost", u"25"},
      {"<Project Version=\"4.0\" AutoSync=\"0\" SmtpServer=\"\" SmtpServerPort=\"\">", u"", u""},
      {"<Project Version=\"4.0\" AutoSync=\"0\" smtpserver=\"\" SMTPSERVERPORT=\"\">", u"", u""},
      {"<Project Version=\"4.0\" AutoSync=\"0\" SmtpServer=\"mail.example\" "
       "SmtpServerPort=\"587\">",
       u"mail.example", u"587"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.root);
    const Ref<AGP> p =
        load(writeFile("mail.vtp", std::string(c.root) + "<Database DBName=\"d\"/></Project>"));
    ASSERT_EQ(failure_, u"");
    // As the file holds them: an empty port stays empty, not 0.
    EXPECT_EQ(toString(p->properties().setting(kProjSmtpServer)), c.server);
    EXPECT_EQ(toString(p->properties().setting(kProjSmtpServerPort)), c.port);
  }
}

// A wrong root name stops the load before any setting is read. With no database, or with the
// script case, the project's attributes are already set when the load fails.
TEST_F(ReaderTest, MessagesOfFilesThatAreNoProject) {
  struct Case {
    std::string body;
    std::u16string message;
    bool settingsRead;
  } cases[] = {
      {"<Projekt Version=\"4.0\" ProjName=\"P\"/>", productTitle() + u": Invalid Project File!",
       false},
      {"<Project Version=\"4.0\" ProjName=\"P\"/>",
       productTitle() + u": No Database Information in Project File!", true},
      {"<Project Version=\"4.0\" ProjName=\"P\">" + kSmallDb +
           "<CustomScript ScriptType=\"a\" ScriptCodeType=\"b\" "
           "ScriptName=\"c\">code</CustomScript>"
           "</Project>",
       failed(), true},
  };
  // The store is installed before the loop, so the third case reaches a store for its script
  // element and still ends in the general failure.
  test::ScriptStore scripts;
  for (const Case& c : cases) {
    const Ref<AGP> p = load(writeFile("msg.vtp", c.body));
    EXPECT_EQ(failure_, c.message) << c.body;
    EXPECT_EQ(text(*p, u"ProjName") == u"P", c.settingsRead) << c.body;
  }
}

// Bytes that are not UTF-8 used to become U+FFFD without a word, and the next save made the loss
// permanent. The declared encoding is honoured; undeclared invalid bytes refuse the load.
TEST_F(ReaderTest, EncodingIsHonouredAndInvalidBytesRefused) {
  const std::string body =
      "<Project Version=\"4.0\" ProjName=\"Caf\xE9\">" + kSmallDb + "</Project>";
  struct Case {
    const char* what;
    std::string bytes;
    std::u16string message;  // empty: loads
    std::u16string name;
  } cases[] = {
      {"windows-1252", "<?xml version=\"1.0\" encoding=\"windows-1252\"?>\r\n" + body, u"",
       u"Caf\u00E9"},
      {"ISO-8859-1", "<?xml version='1.0' encoding='ISO-8859-1'?>" + body, u"", u"Caf\u00E9"},
      {"UTF-8, valid",
       "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<Project Version=\"4.0\" "
       "ProjName=\"Caf\xC3\xA9\">" +
           kSmallDb + "</Project>",
       u"", u"Caf\u00E9"},
      {"undeclared Latin-1", body, failed() + u"\r\nline 1, column 37: invalid UTF-8 byte sequence",
       u""},
      {"declared UTF-8, Latin-1 bytes",
       "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n" + body,
       failed() + u"\r\nline 2, column 37: invalid UTF-8 byte sequence", u""},
      {"unknown encoding", "<?xml version=\"1.0\" encoding=\"x-nothing\"?>" + body,
       failed() + u"\r\nunsupported encoding \"x-nothing\"", u""},
  };
  for (const Case& c : cases) {
    test::writeFile(work() / "enc.vtp", c.bytes);
    const Ref<AGP> p = load(workFile("enc.vtp"));
    EXPECT_EQ(failure_, c.message) << c.what;
    // A project's name is compared only for the encodings that load.
    if (c.message.empty()) {
      EXPECT_EQ(text(*p, u"ProjName"), c.name) << c.what;
    }
  }
}

// A named template set that is missing keeps its name: the user's default set standing in would
// overwrite the site with foreign pages, and the next save would make the swap for good. Only a
// project that names no set takes the user's default.
TEST_F(ReaderTest, AMissingTemplateSetKeepsItsName) {
  // The "gone" folder is never created, so the named template set cannot exist.
  const std::string missing = (work() / "gone" / "set.zip").string();
  const Ref<AGP> named =
      load(writeFile("named.vtp", "<Project Version=\"4.0\" Template=\"" + missing + "\">" +
                                      kSmallDb + "</Project>"));
  EXPECT_EQ(toUtf8(failure_), "");
  EXPECT_EQ(toUtf8(text(*named, u"Template")), missing);
  const Ref<AGP> unnamed = load(writeFile(
      "unnamed.vtp", "<Project Version=\"4.0\" Template=\"\">" + kSmallDb + "</Project>"));
  // An empty Template is treated as naming no set, so it takes the user's default from the
  // registry.
  EXPECT_EQ(text(*unnamed, u"Template"),
            toString(GetRegValue(*session_, u"HKCU", installation().projectKey, u"Template")));
}

TEST_F(ReaderTest, ProgressFollowsTheTables) {
  const Ref<AGP> p = load(writeFile("progress.vtp",
                                    "<Project Version=\"4.0\"><Database><Table "
                                    "TblName=\"A\"/><Table TblName=\"B\"/></Database></Project>"));
  using Kind = ui::RecordingBackend::Event::Kind;
  std::vector<std::string> seen;
  // Only the progress window events are collected. Percent is tables loaded over tables in the
  // file: 1 of 2 is 50% and 2 of 2 is 100%.
  for (const auto& e : ui_->events()) {
    if (e.kind == Kind::Opened || e.kind == Kind::Status) seen.push_back(toUtf8(e.text));
    if (e.kind == Kind::Percent) seen.push_back(std::to_string(e.percent) + "%");
    if (e.kind == Kind::Closed) seen.push_back("closed");
  }
  EXPECT_EQ(seen,
            (std::vector<std::string>{"Loading Project File...", "Loading TABLE/VIEW \"A\"...",
                                      "50%", "Loading TABLE/VIEW \"B\"...", "100%", "closed"}));
}

// The count of settings matches the catalog while AppHeader is missing, so the read must declare
// the row again by name before it can set "again".
TEST_F(ReaderTest, SettingADeletedRowIsDeclaredAgain) {
  Ref<AGP> p = makeRef<AGP>(session_);
  ASSERT_TRUE(p->properties().remove(u"AppHeader"));
  ASSERT_TRUE(p->properties().add(u"Extra"));  // as many settings as the catalog has rows
  EXPECT_EQ(test::failureText(
                readProjectFile(
                    *p, writeFile("thin.vtp", "<Project Version=\"4.0\" AppHeader=\"again\">" +
                                                  kSmallDb + "</Project>"))
                    .outcome),
            u"");
  EXPECT_EQ(text(*p, u"AppHeader"), u"again");
}

// Whole numbers are read without text in between; every text, whole number or not, must come out
// as the general conversion of that text to the setting's type makes it.
TEST_F(ReaderTest, NumbersComeOutAsTheGeneralConversionMakesThem) {
  // The texts cover the edges of a 16-bit integer (32767, 32768, -32768, -32769), a value beyond
  // it, signs, a leading space, a decimal, an exponent, a character reference and texts with no
  // number at all.
  const char* const texts[] = {"0",      "7",      "-2",     "007",     "32767", "32768",
                               "-32768", "-32769", "999999", "1234567", "-0",    "+5",
                               " 5",     "5.5",    "1e3",    "&#x31;2", "--1",   "-"};
  // The general conversion runs on a string Variant. A conversion that throws means the setting
  // must come out as an empty Variant.
  const auto expected = [](SettingType type, const std::u16string& text) {
    try {
      const Variant v(text);
      if (type == SettingType::Integer) return Variant(toInteger(v));
      if (type == SettingType::Long) return Variant(toLong(v));
      return Variant(toDouble(v));
    } catch (const std::exception&) {
      return Variant();
    }
  };
  for (const char* written : texts) {
    const std::string t = written;
    const Ref<AGP> p = load(
        writeFile("n.vtp",
                  "<Project Version=\"4.0\"><Database><Table TblName=\"T\"><Field FldName=\"F\" "
                  "FldTagSize=\"" +
                      t + "\" FldSize=\"" + t +
                      "\"/><Chart ChartName=\"C\">"
                      "<Trendline TrendName=\"L\" TrendStartValue=\"" +
                      t +
                      "\"/></Chart></Table>"
                      "</Database></Project>"));
    ASSERT_EQ(failure_, u"") << written;
    AGPTable& table = *p->DB()->tables().find(u"T");
    // The reader resolves the character reference, so the conversion is given the text "12".
    const std::u16string text = fromUtf8(t == "&#x31;2" ? "12" : t);
    const AGProperties& field = table.fields().find(u"F")->properties();
    const AGProperties& trend = table.charts().item(Variant(u"C"))->trendlines().at(0).properties();
    // There is one setting of each numeric type: FldTagSize as Integer, FldSize as Long and
    // TrendStartValue as Double.
    const struct {
      const Variant* got;
      SettingType type;
    } read[] = {{field.findValue(u"FldTagSize"), SettingType::Integer},
                {field.findValue(u"FldSize"), SettingType::Long},
                {trend.findValue(u"TrendStartValue"), SettingType::Double}};
    for (const auto& r : read) {
      const Variant want = expected(r.type, text);
      ASSERT_NE(r.got, nullptr);
      // The type is compared as well as the text, so an unconvertible text must read as an empty
      // value and not as a string holding the same characters.
      EXPECT_EQ(r.got->type(), want.type()) << written;
      EXPECT_EQ(toString(*r.got), toString(want)) << written;
    }
  }
}

}  // namespace
}  // namespace vantorel
