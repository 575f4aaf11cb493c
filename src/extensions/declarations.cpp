/*
 * Reads an extension's declaration file into an XML document and answers three questions about it:
 * which element declares each level, which settings a level's attribute elements declare, and what
 * in the file was meant to declare something but does not. load and loadText both reset the
 * document, convert the bytes to UTF-8 into text_ and parse that very buffer, so placeOf can turn
 * an element's offset into a line and column of text_. node() follows the fixed element paths
 * case-sensitively, while attribute elements and their name, type, default and cond attributes are
 * matched in any case. faults() applies the same path rules and the same attribute tests as
 * LoadAttributeDefs, so its reports match what declaring would pass over.
 */
#include "extensions/declarations.hpp"

#include <array>
#include <string>

#include "foundation/engine_session.hpp"
#include "foundation/properties.hpp"
#include "foundation/value_conversion.hpp"
#include "platform/fs/files.hpp"
#include "platform/fs/path.hpp"
#include "platform/text/case_fold.hpp"
#include "platform/text/unicode.hpp"
#include "platform/xml/attributes.hpp"
#include "platform/xml/text_position.hpp"
#include "platform/xml/xml_text.hpp"

namespace vantorel {

namespace {

// Each level's path, element names from the outermost; the first may stand at any depth.
std::array<const char*, 3> pathOf(DeclarationLevel level, std::size_t& steps) {
  // steps counts the elements from Project down to the wanted one. Chart and Field share the
  // three-element ancestor path and are 4 steps deep; lastStep supplies their own names, since the
  // array holds only ancestors.
  switch (level) {
    case DeclarationLevel::Project:
      steps = 1;
      return {"Project", nullptr, nullptr};
    case DeclarationLevel::Database:
      steps = 2;
      return {"Project", "Database", nullptr};
    case DeclarationLevel::Table:
      steps = 3;
      return {"Project", "Database", "Table"};
    case DeclarationLevel::Chart:
      steps = 4;
      return {"Project", "Database", "Table"};
    case DeclarationLevel::Field:
      steps = 4;
      return {"Project", "Database", "Table"};
  }
  // Reached only for a value outside the enumerators, which falls back to the project path.
  steps = 1;
  return {"Project", nullptr, nullptr};
}

// The element name node() searches for: Chart and Field by name, other levels the last entry of
// their path, e.g. Table with steps 3 gives path[2], "Table".
const char* lastStep(DeclarationLevel level, const std::array<const char*, 3>& path,
                     std::size_t steps) {
  if (level == DeclarationLevel::Chart) return "Chart";
  if (level == DeclarationLevel::Field) return "Field";
  return path[steps - 1];
}

struct AttributeRecord {
  std::u16string name, type, defaultText;
};

// One attribute element's three XML attributes, names in any case; a repeated one overwrites.
AttributeRecord readRecord(const xml::Node& element, std::u16string_view typeFallback) {
  // The type starts as the fallback, so an attribute element without a type attribute gets it
  // ("String" when declaring), while type="" overwrites it with an empty type that callers treat
  // as no declaration.
  AttributeRecord r{{}, std::u16string(typeFallback), {}};
  for (xml::Attribute a = element.first_attribute(); a; a = a.next_attribute()) {
    // Attribute names are lowered, so NAME="x" and Name="x" both set the name, and a later one
    // replaces an earlier one.
    const std::u16string name = toLower(xml::nameOf(a));
    if (name == u"name") {
      r.name = xml::valueOf(a);
    } else if (name == u"type") {
      r.type = xml::valueOf(a);
    } else if (name == u"default") {
      r.defaultText = xml::valueOf(a);
    }
  }
  return r;
}

bool isAttributeElement(const xml::Node& node) {
  // The element name is compared in any case, so <Attribute> counts too; every reader of attribute
  // elements goes through this test.
  return node.type() == xml::kElementNode && toLower(xml::nameOf(node)) == u"attribute";
}

// The elements a declaration element of each depth holds besides its attribute elements, as
// the fixed paths name them.
constexpr std::array<std::array<const char*, 2>, 4> kNextLevel = {{
    {"Database", nullptr},
    {"Table", nullptr},
    {"Chart", "Field"},
    {nullptr, nullptr},
}};

// Every level name, against which a child that is not read at its depth is compared in any case.
constexpr std::array<const char*, 5> kLevelNames = {"Project", "Database", "Table", "Chart",
                                                    "Field"};

std::u16string elementList(std::size_t depth) {
  // Joins the names readable at a depth for a message: depth 2 gives "<attribute>, <Chart> and
  // <Field>", depth 0 "<attribute> and <Database>", depth 3 just "<attribute>".
  std::u16string list = u"<attribute>";
  const auto& next = kNextLevel[depth];
  for (std::size_t i = 0; i < next.size() && next[i]; ++i) {
    // The separator is ", <" while another name follows and " and <" before the last; a null entry
    // ends the list.
    list += (i + 1 < next.size() && next[i + 1] ? u", <" : u" and <") + fromUtf8(next[i]) + u">";
  }
  return list;
}

// Says each child of a declaration element at that depth (0 for <Project>) that declares
// nothing though its author meant it to, and walks the next levels. Other elements (notes,
// descriptions) are no declarations and are passed over, as the format has it.
template <class Say>
void checkDeclarationElement(const xml::Node& element, std::size_t depth, const Say& say) {
  for (xml::Node child = element.first_child(); child; child = child.next_sibling()) {
    if (child.type() != xml::kElementNode) continue;
    if (isAttributeElement(child)) {
      // The same "String" fallback and the same three tests as LoadAttributeDefs, so each report
      // names an element declaring would skip; a name the bag holds already is not reported, as
      // that depends on the bag.
      const AttributeRecord r = readRecord(child, u"String");
      const std::u16string element = u"the <" + xml::nameOf(child) + u"> element";
      if (r.name.empty()) {
        say(child, element + u" has no name, so it declares nothing");
      } else if (r.type.empty()) {
        say(child, element + u" \"" + r.name + u"\" has an empty type, so it declares nothing");
      } else if (!xml::isXmlName(r.name)) {
        say(child, element + u" \"" + r.name +
                       u"\" declares nothing: a project file cannot hold a setting of that name "
                       u"(a name is a letter or '_' followed by letters, digits, '_', '-' or '.')");
      }
      continue;
    }
    const std::string_view name = child.name();
    bool next = false;
    // Only an exact, case-sensitive match with a level read at this depth is walked, as node()
    // matches paths case-sensitively.
    for (const char* level : kNextLevel[depth]) next = next || (level && name == level);
    if (next) {
      checkDeclarationElement(child, depth + 1, say);
      continue;
    }
    bool levelName = false;
    bool exactLevelName = false;
    for (const char* level : kLevelNames) {
      // A level name in any case that is not read here is reported: <table> inside <Database> gets
      // the case note, <Field> directly inside <Database> does not.
      levelName = levelName || equalsNoCase(fromUtf8(name), fromUtf8(level));
      exactLevelName = exactLevelName || name == level;
    }
    // Any other element is passed over without a report.
    if (!levelName) continue;
    say(child, u"the element <" + xml::nameOf(child) + u"> in <" + xml::nameOf(element) +
                   u"> declares nothing: only " + elementList(depth) + u" elements are read there" +
                   (exactLevelName ? u"" : u" (their names are case-sensitive)"));
  }
}

}  // namespace

DeclarationLevel declarationLevelNamed(std::u16string_view nodeType) {
  // Anything else, "project" and "" included, falls through to the project level.
  const std::u16string name = toLower(nodeType);
  if (name == u"database") return DeclarationLevel::Database;
  if (name == u"table") return DeclarationLevel::Table;
  if (name == u"chart") return DeclarationLevel::Chart;
  if (name == u"field") return DeclarationLevel::Field;
  return DeclarationLevel::Project;
}

std::optional<std::u16string> declarationFilePath(EngineSession& session,
                                                  std::u16string_view xmlFile) {
  // An empty name gets no path; joinInside's result decides the rest.
  if (xmlFile.empty()) return std::nullopt;
  return fs::joinInside(session.extensionsFolder, xmlFile);
}

Expected<> ExtensionDeclarations::load(EngineSession& session, std::u16string_view xmlFile) {
  // Both are cleared first so that a failed load leaves no earlier document for node() or
  // faults().
  doc_.reset();
  text_.clear();
  const std::optional<std::u16string> path = declarationFilePath(session, xmlFile);
  if (!path) {
    return Failure{u"The declaration file name \"" + std::u16string(xmlFile) +
                   u"\" leads outside the extensions folder."};
  }
  const Expected<std::string> bytes = fs::readFile(*path);
  if (!bytes) return Failure{*path + u": the file cannot be read"};
  // A conversion failure is placed in the file and returned as one located message.
  if (Expected<> converted = convert(*bytes); !converted) {
    converted.failure().place.file = *path;
    return Failure{converted.failure().located()};
  }
  return parse(*path);
}

Expected<> ExtensionDeclarations::loadText(std::string_view bytes) {
  doc_.reset();
  if (Expected<> converted = convert(bytes); !converted) {
    return Failure{converted.failure().located()};
  }
  // An empty path makes every place "LINE:COLUMN".
  return parse({});
}

Expected<> ExtensionDeclarations::convert(std::string_view bytes) {
  Expected<std::string> text = xml::textAsUtf8(bytes);
  if (!text) return std::move(text).failure();
  // text_ is replaced only on success; parse reads this buffer, in which placeOf later counts
  // lines.
  text_ = std::move(*text);
  return {};
}

Expected<> ExtensionDeclarations::parse(std::u16string path) {
  path_ = std::move(path);
  if (Expected<> parsed = xml::parseBuffer(doc_, text_, xml::ReadMode::Exact, xml::Encoding::Utf8);
      !parsed) {
    // Cleared together with the failed parse, as no document refers to it.
    text_.clear();
    // "FILE:LINE:COLUMN: description", which editors and terminals jump to; "LINE:COLUMN" alone
    // for a text read without a file, as placeOf.
    const Failure& fault = parsed.failure();
    std::u16string where = path_;
    if (fault.place.line > 0) {
      where += (where.empty() ? u"" : u":") + fromUtf8(std::to_string(fault.place.line)) + u":" +
               fromUtf8(std::to_string(fault.place.column));
    }
    return Failure{(where.empty() ? u"" : where + u": ") + fault.text};
  }
  return {};
}

std::u16string ExtensionDeclarations::placeOf(const xml::Node& element) const {
  // pugixml gives the offset of the element's name, one past its "<".
  const xml::TextPosition at = xml::positionOf(text_, element.offset_debug() - 1);
  std::u16string place = path_;
  if (!place.empty()) place += u":";
  return place + fromUtf8(std::to_string(at.line)) + u":" + fromUtf8(std::to_string(at.column));
}

std::vector<std::u16string> ExtensionDeclarations::faults() const {
  std::vector<std::u16string> found;
  const xml::Node root = doc_.document_element();
  // No root means nothing was loaded or the parse failed, so there is nothing to report.
  if (!root) return found;
  const auto say = [&](const xml::Node& element, std::u16string_view what) {
    found.push_back(placeOf(element) + u": " + std::u16string(what));
  };
  // Project elements are searched at any depth, as node() finds Project, and each one found is
  // checked, not only the first.
  const std::vector<xml::Node> projects = xml::descendantsNamed(doc_, "Project");
  if (projects.empty()) {
    say(root, u"the file holds no <Project> element (its root is <" + xml::nameOf(root) +
                  u">), so it declares nothing");
    return found;
  }
  for (const xml::Node& project : projects) checkDeclarationElement(project, 0, say);
  return found;
}

xml::Node ExtensionDeclarations::node(DeclarationLevel level) const {
  std::size_t steps = 0;
  const std::array<const char*, 3> path = pathOf(level, steps);
  const char* last = lastStep(level, path, steps);
  // The candidates in document order; the first whose ancestors spell the rest of the path.
  for (const xml::Node& candidate : xml::descendantsNamed(doc_, last)) {
    xml::Node up = candidate.parent();
    bool matches = true;
    // After the test i starts at steps - 2: for Field (steps 4) the parents upwards must be
    // path[2] "Table", path[1] "Database", path[0] "Project"; for Project (steps 1) no parent is
    // checked, which lets Project stand at any depth.
    for (std::size_t i = steps - 1; i-- > 0;) {
      // Names are compared exactly, so <table> never matches the Table path.
      if (!up || up.type() != xml::kElementNode || std::string_view(up.name()) != path[i]) {
        matches = false;
        break;
      }
      up = up.parent();
    }
    if (matches) return candidate;
  }
  return {};
}

void LoadAttributeDefs(AGProperties& properties, const xml::Node& node) {
  if (!node) return;
  for (xml::Node child = node.first_child(); child; child = child.next_sibling()) {
    if (!isAttributeElement(child)) continue;
    const AttributeRecord r = readRecord(child, u"String");
    // A name no XML attribute can have would make every later save of the project fail.
    if (r.name.empty() || r.type.empty() || !xml::isXmlName(r.name) || properties.exists(r.name))
      continue;
    properties.add(r.name, r.type, false, 0, true, true);
    // Without a default text the row keeps the value add gives it; otherwise the text is converted
    // to the declared type and written into the row's slot when slotOf finds one.
    if (!r.defaultText.empty()) {
      const std::optional<SettingSlot> slot = properties.slotOf(r.name);
      if (slot) properties.setValue(*slot, ConvertValue(Variant(r.defaultText), Variant(r.type)));
    }
  }
}

std::u16string GetCondAttr(const xml::Node& node) {
  if (!node) return {};
  for (xml::Attribute a = node.first_attribute(); a; a = a.next_attribute()) {
    // The first attribute named cond in any case is taken; later ones are ignored.
    if (toLower(xml::nameOf(a)) == u"cond") return xml::valueOf(a);
  }
  return {};
}

Variant DeclaredDefault(const xml::Node& node, std::u16string_view attName) {
  if (!node) return Variant(std::u16string());
  for (xml::Node child = node.first_child(); child; child = child.next_sibling()) {
    if (!isAttributeElement(child)) continue;
    // A missing type attribute here leaves the type empty, so the default comes back as plain
    // text; the name must equal attName exactly, letter case included, and the first such element
    // wins.
    const AttributeRecord r = readRecord(child, u"");
    if (r.name != attName) continue;
    if (r.type.empty()) return Variant(r.defaultText);
    return ConvertSetting(Variant(r.defaultText), Variant(r.type));
  }
  return Variant(std::u16string());
}

}  // namespace vantorel
