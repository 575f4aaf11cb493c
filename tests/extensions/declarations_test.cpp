// Declaration files: the five fixed paths, names in any case where the format allows it, and
// fuzzed files.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "extensions/declarations.hpp"
#include "foundation/properties.hpp"
#include "platform/automation/variant_convert.hpp"
#include "platform/xml/attributes.hpp"
#include "support/random_edits.hpp"

namespace vantorel {
namespace {

// Each level's element is found along a fixed path (Project, its Database, that Database's Table,
// and that Table's Chart and Field), taking the first element of each name, names matched exactly:
// <project> in lower case is passed over, a <Table> directly in <Project> is not the table, and
// the later <Table> and the second <Project> are never reached.
TEST(Declarations, FixedPathsTakeTheFirstMatchAndExactNames) {
  ExtensionDeclarations d;
  ASSERT_TRUE(
      d.loadText("<Root><project><attribute name=\"wrong case\"/></project>"
                 "<Project id=\"1\"><Table id=\"not below Database\"/>"
                 "<Database id=\"2\"><Table id=\"3\"><Field id=\"5\"/><Chart id=\"4\"/></Table>"
                 "<Table id=\"later\"/></Database></Project>"
                 "<Project id=\"second\"><Database id=\"second\"/></Project></Root>")
          .ok());
  struct Case {
    DeclarationLevel level;
    const char16_t* id;
  };
  const Case cases[] = {
      {DeclarationLevel::Project, u"1"}, {DeclarationLevel::Database, u"2"},
      {DeclarationLevel::Table, u"3"},   {DeclarationLevel::Chart, u"4"},
      {DeclarationLevel::Field, u"5"},
  };
  // Each level's node is told apart by its id attribute.
  for (const Case& c : cases) {
    EXPECT_EQ(xml::attributeText(d.node(c.level), "id"), c.id);
  }
  // declarationLevelNamed takes a level's name in any case, and gives Project for a name it does
  // not know.
  EXPECT_EQ(declarationLevelNamed(u"FIELD"), DeclarationLevel::Field);
  EXPECT_EQ(declarationLevelNamed(u"other"), DeclarationLevel::Project);

  // A second loadText replaces the first file: with no <Table> in <Database> the Table node is
  // empty, and GetCondAttr of an empty node gives the empty text.
  ASSERT_TRUE(d.loadText("<Project><Database/></Project>").ok());
  EXPECT_FALSE(d.node(DeclarationLevel::Table));
  EXPECT_EQ(GetCondAttr(d.node(DeclarationLevel::Table)), u"");
}

// In <attribute> elements the element name and its XML attribute names are matched in any case;
// <attributes> is another element and declares nothing.
TEST(Declarations, AttributeElementsInAnyCase) {
  ExtensionDeclarations d;
  ASSERT_TRUE(d.loadText("<Project Cond=\"proj/x/eq/1\" cond=\"second\">"
                         "<Attribute NAME=\"A\" TYPE=\"Boolean\" DEFAULT=\"1\" name=\"B\"/>"
                         "<attribute name=\"b\" default=\"again\"/>"
                         "<attributes name=\"Other\"/>text<!-- c --></Project>")
                  .ok());
  const xml::Node node = d.node(DeclarationLevel::Project);
  // Of the two XML attributes differing only in case, the one written first, Cond, is what
  // GetCondAttr gives here.
  EXPECT_EQ(GetCondAttr(node), u"proj/x/eq/1");
  auto bag = makeRef<AGProperties>();
  bag->add(u"Kept", u"Integer");
  LoadAttributeDefs(*bag, node);
  // A repeated XML attribute overwrites; a name the bag holds in any case is left alone.
  EXPECT_TRUE(bag->exists(u"B"));
  EXPECT_FALSE(bag->exists(u"A"));
  // The two are Kept, added before the load, and B; "b" is refused as B in another case and
  // <attributes> adds nothing.
  EXPECT_EQ(bag->count(), 2);
  // DEFAULT "1" under the Boolean type reads as true.
  EXPECT_TRUE(toBool(*bag->findValue(u"B")));
  EXPECT_EQ(bag->record(*bag->slotOf(u"B")).dataType, u"Boolean");
  // A declared setting is marked to be saved in the project file and synced, but not saved in the
  // registry.
  EXPECT_TRUE(bag->record(*bag->slotOf(u"B")).fileSave);
  EXPECT_TRUE(bag->record(*bag->slotOf(u"B")).sync);
  EXPECT_FALSE(bag->record(*bag->slotOf(u"B")).regSave);
}

// A file that parses but declares less than it was written to is told of, element by element,
// with its place; a file as the format has it, comments, text, XML attributes and elements that
// are no declarations aside, is not.
TEST(Declarations, ElementsThatDeclareNothingAreNamedWithTheirPlace) {
  // Each case lists the faults a file that parses is told of, as "line:column: text" in document
  // order; the fourth case keeps to what the format allows and lists none.
  struct Case {
    const char* text;
    std::vector<std::u16string> faults;
  } cases[] = {
      {"<Projekt>\n  <attribute name=\"A\"/>\n</Projekt>",
       {u"1:1: the file holds no <Project> element (its root is <Projekt>), so it declares "
        u"nothing"}},
      {"<Project><Database>\n  <table><attribute name=\"S\" type=\"Boolean\"/></table>"
       "</Database></Project>",
       {u"2:3: the element <table> in <Database> declares nothing: only <attribute> and <Table> "
        u"elements are read there (their names are case-sensitive)"}},
      {"<Project><Database><Table>\n<attrib name=\"S\"/><ATTRIBUTE type=\"Boolean\"/>"
       "<attribute name=\"E\" type=\"\"/><Field><Chart/></Field></Table></Database>"
       "<Table/></Project>",
       {u"2:19: the <ATTRIBUTE> element has no name, so it declares nothing",
        u"2:46: the <attribute> element \"E\" has an empty type, so it declares nothing",
        u"2:82: the element <Chart> in <Field> declares nothing: only <attribute> elements are "
        u"read there",
        u"2:117: the element <Table> in <Project> declares nothing: only <attribute> and "
        u"<Database> elements are read there"}},
      {"<!-- about --><Extension><Project cond=\"x\" note=\"n\">text<ATTRIBUTE NAME=\"A\"/>"
       "<Note>the page's settings</Note><Database><Description/><Table><Chart>"
       "<attribute name=\"C\"/></Chart><Field/><Hint><Table/></Hint></Table></Database>"
       "</Project></Extension>",
       {}},
      // A name no XML attribute can have would make every save of the project fail.
      {"<Project>\n<attribute name=\"bad name\"/><attribute name=\"1abc\" type=\"Integer\"/>"
       "\n<attribute name=\"a:b\"/><attribute name=\"Größe_2.x-y\"/></Project>",
       {u"2:1: the <attribute> element \"bad name\" declares nothing: a project file cannot hold "
        u"a setting of that name (a name is a letter or '_' followed by letters, digits, '_', "
        u"'-' or '.')",
        u"2:29: the <attribute> element \"1abc\" declares nothing: a project file cannot hold a "
        u"setting of that name (a name is a letter or '_' followed by letters, digits, '_', '-' "
        u"or '.')",
        u"3:1: the <attribute> element \"a:b\" declares nothing: a project file cannot hold a "
        u"setting of that name (a name is a letter or '_' followed by letters, digits, '_', '-' "
        u"or '.')"}},
  };
  for (const Case& c : cases) {
    ExtensionDeclarations d;
    ASSERT_TRUE(d.loadText(c.text).ok()) << c.text;
    // Faults are checked whole and in order, so an extra or a missing fault fails the case.
    EXPECT_EQ(d.faults(), c.faults) << c.text;
  }
  // A file that does not parse fails to load and gives no faults: faults are only for files that
  // parse.
  ExtensionDeclarations unread;
  EXPECT_FALSE(unread.loadText("<Project><Database></Project>").ok());
  EXPECT_TRUE(unread.faults().empty());
}

// Markup a well-formed file cannot hold is refused with its line and column, though the parser
// underneath would take it as text; nothing of such a file is declared.
TEST(Declarations, IllFormedFilesAreRefusedWithTheirPlace) {
  // The shared ends of the two entity messages; each case adds its place and the reference.
  const std::u16string undefined =
      u" is not defined (XML defines &amp;, &lt;, &gt;, &quot; and &apos;)";
  const std::u16string noCharacter = u" refers to a character no XML document can hold";
  struct Case {
    const char* text;
    std::u16string said;
  } cases[] = {
      {"<Project>\n  <attribute name=\"a<b\"/></Project>",
       u"2:21: a '<' in an attribute value (write it as \"&lt;\")"},
      {"<Project/>\n<Project><attribute name=\"A\"/></Project>",
       u"2:1: a second root element (a document has only one)"},
      {"<Project><attribute name=\"A\" default=\"&nbsp;\"/></Project>",
       u"1:39: the entity \"&nbsp;\"" + undefined},
      {"<Project><attribute name=\"A&#0;\"/></Project>",
       u"1:28: \"&#0;\"" + noCharacter},
      {"<Project><attribute name=\"&#xD800;\"/></Project>",
       u"1:27: \"&#xD800;\"" + noCharacter},
      {"<Project>\n<Note>Tom & Jerry</Note></Project>",
       u"2:11: a '&' in text that begins no reference (write it as \"&amp;\")"},
      {"<Project><attribute name=\"A\" default=\"a & b\"/></Project>",
       u"1:41: a '&' in an attribute value that begins no reference (write it as "
       u"\"&amp;\")"},
  };
  for (const Case& c : cases) {
    ExtensionDeclarations d;
    // loadText returns an Expected whose failure text carries the line and column of the first bad
    // markup.
    const Expected<> loaded = d.loadText(c.text);
    ASSERT_FALSE(loaded.ok()) << c.text;
    EXPECT_EQ(loaded.failure().text, c.said) << c.text;
    // A refused file leaves no Project node, so nothing of it is declared.
    EXPECT_FALSE(d.node(DeclarationLevel::Project)) << c.text;
  }
  // The same references written well are taken: &amp; and a character reference beyond the 16-bit
  // range in text, and "&lt;&#65;&gt;" in a default, which DeclaredDefault gives decoded as "<A>".
  ExtensionDeclarations d;
  ASSERT_TRUE(d.loadText("<Project>\n<Note>Tom &amp; Jerry &#x1F600;</Note><attribute "
                         "name=\"A\" default=\"&lt;&#65;&gt;\"/></Project>")
                  .ok());
  EXPECT_EQ(toString(DeclaredDefault(d.node(DeclarationLevel::Project), u"A")), u"<A>");
}

// Only the names a project file can hold are declared; the others are left out of the bag.
TEST(Declarations, NamesNoProjectFileCanHoldAreNotDeclared) {
  // Refused are a name with a space, one starting with a digit and one with a colon; "Größe"
  // passes, since a letter need not be ASCII, and so does "_ok.1-2".
  ExtensionDeclarations d;
  ASSERT_TRUE(d.loadText("<Project><attribute name=\"bad name\"/><attribute name=\"1abc\"/>"
                         "<attribute name=\"a:b\"/><attribute name=\"Größe\" type=\"Integer\" "
                         "default=\"3\"/><attribute name=\"_ok.1-2\"/></Project>")
                  .ok());
  auto bag = makeRef<AGProperties>();
  LoadAttributeDefs(*bag, d.node(DeclarationLevel::Project));
  // Two settings: only the names a project file can hold are added.
  EXPECT_EQ(bag->count(), 2);
  // The Integer type turns the default "3" into the number 3.
  EXPECT_EQ(toInteger(*bag->findValue(u"Größe")), 3);
  EXPECT_TRUE(bag->exists(u"_ok.1-2"));
}

// Random damage to a declaration file never raises, and whatever reads is declared sanely.
TEST(Declarations, FuzzedFilesNeverRaise) {
  // The good file declares one setting at each of the five levels, with a default of each of
  // several types.
  const std::string good =
      "<Project cond=\"\"><attribute name=\"A\" type=\"Integer\" default=\"1\"/>"
      "<Database><attribute name=\"B\"/><Table><attribute name=\"C\" type=\"Boolean\" "
      "default=\"True\"/><Chart><attribute name=\"D\"/></Chart><Field><attribute "
      "name=\"E\" type=\"Double\" default=\"1.5\"/></Field></Table></Database></Project>";
  // A fixed seed, so the 400 damaged files are the same on every run.
  std::mt19937 random(1015);
  const DeclarationLevel levels[] = {DeclarationLevel::Project, DeclarationLevel::Database,
                                     DeclarationLevel::Table, DeclarationLevel::Chart,
                                     DeclarationLevel::Field};
  for (int round = 0; round < 400; ++round) {
    const std::string text = test::randomlyEdited(good, random, "<>&\"=/ a", 6);
    ExtensionDeclarations d;
    // Only files that load are read further; a file that fails to load is not checked.
    EXPECT_NO_THROW({
      if (d.loadText(text).ok()) {
        // Each level is read, even when damage has left its node empty, and none of the calls may
        // throw.
        for (DeclarationLevel level : levels) {
          auto bag = makeRef<AGProperties>();
          LoadAttributeDefs(*bag, d.node(level));
          GetCondAttr(d.node(level));
          DeclaredDefault(d.node(level), u"A");
          // Whatever was declared, each setting in the bag must have a name.
          bag->forEachSetting([](SettingSlot, const SettingRecord& r, const Variant&) {
            EXPECT_FALSE(r.name.empty());
          });
        }
      }
    }) << text;
  }
}

}  // namespace
}  // namespace vantorel
