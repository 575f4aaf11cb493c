/*
 * Writes a site language file. It loads the template's XML, stamps the root with today's date,
 * lowercases the ids of the global phrases and appends a project element of phrases. PhraseWriter
 * covers the project's properties, then its menus, then each table with its charts and fields. The
 * names it writes come from comma lists in the user's general settings. Each text is the project
 * language's translation, falling back to the setting's own value. CreateLanguageFile either lists
 * the item in the check pass, or saves the file as UTF-8 and advances the page progress.
 */
#include "generator/language_files.hpp"

#include <ctime>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "agp/agp.hpp"
#include "fields/field.hpp"
#include "fields/fields.hpp"
#include "foundation/control_items.hpp"
#include "foundation/properties.hpp"
#include "foundation/status.hpp"
#include "generator/generation_run.hpp"
#include "generator/output_items.hpp"
#include "generator/output_paths.hpp"
#include "generator/page_generation.hpp"
#include "model/chart.hpp"
#include "model/charts.hpp"
#include "model/database.hpp"
#include "model/table.hpp"
#include "model/tables.hpp"
#include "output/xml_file.hpp"
#include "platform/fs/files.hpp"
#include "platform/sys/clock.hpp"
#include "platform/text/case_fold.hpp"
#include "platform/text/strings.hpp"
#include "platform/text/unicode.hpp"
#include "platform/xml/attributes.hpp"
#include "project/language.hpp"
#include "project/menu.hpp"
#include "project/menus.hpp"

namespace vantorel {

namespace {

// The setting names of one level: the user's list, each name trimmed, empty names dropped.
struct AttributeList {
  // Menus, tables, charts and fields test this before writing any element. A value of only commas
  // is still configured but names nothing, so it writes elements without phrases.
  bool configured = false;  // the user's value is not empty
  std::vector<std::u16string> names;
};

AttributeList attributeList(EngineSession& session, std::u16string_view valueName) {
  AttributeList list;
  const std::u16string value = userGeneralText(session, valueName);
  list.configured = !value.empty();
  // Example: " Title , ,Caption" yields the names Title and Caption, and configured is true.
  for (const std::u16string& name : split(value, u",")) {
    const std::u16string_view trimmed = trimBlanks(name);
    if (!trimmed.empty()) list.names.emplace_back(trimmed);
  }
  return list;
}

xml::Encoding declaredEncoding(std::string_view bytes) {
  // Byte-order marks and UTF-16 are found by the parser itself; only a declared single-byte
  // encoding has to be named.
  if (!bytes.starts_with("<?xml")) return xml::Encoding::Auto;
  // Only the declaration up to the first '>' is read. When there is no '>', find returns npos and
  // substr takes the whole buffer.
  const std::u16string head = toLower(fromUtf8(bytes.substr(0, bytes.find('>'))));
  if (head.find(u"iso-8859-1") != std::u16string::npos ||
      head.find(u"latin1") != std::u16string::npos) {
    return xml::Encoding::Latin1;
  }
  return xml::Encoding::Auto;
}

bool loadSource(const std::u16string& source, xml::Document& doc) {
  const Expected<std::string> bytes = fs::readFile(source);
  // This fails when the file cannot be read, does not parse or has no root element; the caller
  // then writes nothing.
  return bytes &&
         xml::parseBuffer(doc, *bytes, xml::ReadMode::Verbatim, declaredEncoding(*bytes)) &&
         doc.document_element();
}

// The file is written as UTF-8, so a declaration that names another encoding would mislabel it.
void declareUtf8(xml::Document& doc) {
  // Only the first declaration node is touched, and only an encoding attribute it already has is
  // rewritten; a declaration without one is left as it is.
  for (xml::Node node = doc.first_child(); node; node = node.next_sibling()) {
    if (node.type() != xml::kDeclarationNode) continue;
    xml::Attribute encoding = node.attribute("encoding");
    if (encoding) encoding.set_value("UTF-8");
    return;
  }
}

xml::Node appendElement(xml::Node parent, const char* name) {
  xml::Node element = parent.append_child(name);
  xml::appendLineBreak(parent);
  return element;
}

xml::Node appendElement(xml::Node parent, const char* name, const std::u16string& id) {
  xml::Node element = parent.append_child(name);
  xml::setAttribute(element, "id", id);
  xml::appendLineBreak(parent);
  return element;
}

void appendPhrase(xml::Node parent, std::u16string_view name, const std::u16string& text) {
  // An empty text writes no phrase, so a setting with an empty value and no translation is left
  // out.
  if (text.empty()) return;
  xml::Node phrase = parent.append_child("phrase");
  // Ids are lowercased, which matches the lowercasing of the global phrases' ids in
  // AddProjectPhrases.
  xml::setAttribute(phrase, "id", toLower(name));
  xml::setAttribute(phrase, "value", text);
  xml::appendLineBreak(parent);
}

// The project's translation, else the setting's own value.
std::u16string phraseText(const std::u16string& translation, const AGProperties& bag,
                          std::u16string_view name) {
  return translation.empty() ? settingValueText(bag, name) : translation;
}

class PhraseWriter {
 public:
  // id_ holds a reference to languageId, so the writer must not outlive the caller's string;
  // AddProjectPhrases keeps both in one scope.
  PhraseWriter(AGP& proj, const std::u16string& languageId)
      : proj_(proj), lang_(proj.Language()), id_(languageId) {}

  void project(xml::Node parent) {
    AGProperties& bag = proj_.properties();
    for (const std::u16string& name :
         attributeList(proj_.session(), u"LanguageProjectAttributes").names) {
      // A name the project lacks is skipped rather than written empty.
      if (!bag.exists(name)) continue;
      appendPhrase(parent, name, phraseText(lang_.GetProjectPhrase(id_, name), bag, name));
    }
  }

  void menus(xml::Node parent) {
    const AttributeList list = attributeList(proj_.session(), u"LanguageMenuAttributes");
    if (!list.configured) return;
    AGPMenus& menus = proj_.MenuList();
    // Menu items are numbered from 1, and a null item is skipped.
    for (std::int32_t i = 1; i <= menus.Count(); ++i) {
      const Ref<AGPMenu> menu = menus.Item(i);
      if (!menu) continue;
      const std::u16string menuId = toU16(menu->MenuId());
      xml::Node element = appendElement(parent, "menu", menuId);
      for (const std::u16string& name : list.names) {
        if (!menu->MenuAttExist(name)) continue;
        // A menu falls back to the menu's own attribute rather than to settingValueText.
        std::u16string text = lang_.GetMenuPhrase(id_, menuId, name);
        if (text.empty()) text = menu->MenuAtt(name);
        appendPhrase(element, name, text);
      }
    }
  }

  void tables(xml::Node parent) {
    const AttributeList tableList = attributeList(proj_.session(), u"LanguageTableAttributes");
    if (!tableList.configured) return;
    const AttributeList chartList = attributeList(proj_.session(), u"LanguageChartAttributes");
    const AttributeList fieldList = attributeList(proj_.session(), u"LanguageFieldAttributes");
    const Ref<AGPDatabase> db = proj_.DB();
    if (!db) return;
    AGPTables& tables = db->tables();
    for (std::size_t t = 0; t < static_cast<std::size_t>(tables.count()); ++t) {
      AGPTable& table = tables.at(t);
      AGProperties& bag = table.properties();
      const std::u16string tblName = table.tblName();
      // The element id is the lowercased TblVar, while translations are looked up by tblName.
      xml::Node element = appendElement(parent, "table", toLower(settingValueText(bag, u"TblVar")));
      for (const std::u16string& name : tableList.names) {
        // A name that exists as written wins; the %n expansion is tried only when the name itself
        // is absent.
        if (bag.exists(name)) {
          tablePhrase(element, bag, tblName, name);
        } else if (name.find(u"%n") != std::u16string::npos) {
          // A numbered family: Title%n stands for Title1, Title2, ... up to the first gap.
          for (long long n = 1;; ++n) {
            // Example: for Title%n with Title1 and Title2 present, both are written and the loop
            // stops at Title3. If Title1 is missing, nothing is written even when Title2 exists.
            const std::u16string numbered = replaceAll(name, u"%n", toU16(n));
            if (!bag.exists(numbered)) break;
            tablePhrase(element, bag, tblName, numbered);
          }
        }
      }
      // Charts and fields nest inside their table's element, each only when its own list is
      // configured. An unconfigured table list has already returned before any of them.
      if (chartList.configured) charts(element, table, tblName, chartList);
      if (fieldList.configured) fields(element, table, tblName, fieldList);
    }
  }

 private:
  void tablePhrase(xml::Node element, const AGProperties& bag, const std::u16string& tblName,
                   const std::u16string& name) {
    appendPhrase(element, name, phraseText(lang_.GetTablePhrase(id_, tblName, name), bag, name));
  }

  void charts(xml::Node parent, AGPTable& table, const std::u16string& tblName,
              const AttributeList& list) {
    AGPCharts& charts = table.charts();
    for (std::size_t c = 0; c < static_cast<std::size_t>(charts.count()); ++c) {
      AGPChart& chart = charts.at(c);
      AGProperties& bag = chart.properties();
      const std::u16string chartName = chart.chartName();
      xml::Node element = appendElement(parent, "chart", toLower(chart.chartVar()));
      for (const std::u16string& name : list.names) {
        if (!bag.exists(name)) continue;
        appendPhrase(element, name,
                     phraseText(lang_.GetChartPhrase(id_, tblName, chartName, name), bag, name));
      }
    }
  }

  void fields(xml::Node parent, AGPTable& table, const std::u16string& tblName,
              const AttributeList& list) {
    AGPFields& fields = table.fields();
    for (std::size_t f = 0; f < static_cast<std::size_t>(fields.count()); ++f) {
      AGPField& field = fields.at(f);
      AGProperties& bag = field.properties();
      const std::u16string fldName = field.FldName();
      xml::Node element = appendElement(parent, "field", toLower(field.FldParm()));
      for (const std::u16string& name : list.names) {
        if (!bag.exists(name)) continue;
        appendPhrase(element, name,
                     phraseText(lang_.GetFieldPhrase(id_, tblName, fldName, name), bag, name));
      }
    }
  }

  AGP& proj_;
  AGPLanguage& lang_;
  const std::u16string& id_;
};

}  // namespace

void AddProjectPhrases(AGP& proj, xml::Document& doc, const std::u16string& languageId, int year,
                       int month, int day) {
  xml::Node root = doc.document_element();
  // Month and day are not padded, so month 3 and day 7 end the stamp in /3/7.
  const std::u16string date = toU16(year) + u"/" + toU16(month) + u"/" + toU16(day);
  xml::setAttribute(root, "date", date);
  // Only the phrase children of global elements are lowercased, so they match the lowercased ids
  // written below.
  for (const xml::Node& global : xml::descendantsNamed(doc, "global")) {
    for (const xml::Node phrase : global.children("phrase")) {
      xml::Attribute id = phrase.attribute("id");
      if (id) id.set_value(toUtf8(toLower(xml::valueOf(id))).c_str());
    }
  }

  // Project, menu and table phrases all go into this one element, in that order.
  xml::Node project = appendElement(root, "project");
  PhraseWriter writer(proj, languageId);
  writer.project(project);
  writer.menus(project);
  writer.tables(project);
}

Expected<Variant> CreateLanguageFile(GenerationRun& run, const std::u16string& id,
                                     const std::u16string& status, const std::u16string& remark,
                                     const std::u16string& source, const std::u16string& folder,
                                     bool checkOnly) {
  AGP& proj = run.proj();
  // A missing source gives an empty Variant in both passes, which is distinct from false.
  if (source.empty() || !fs::fileExists(source)) return Variant();
  const std::u16string name = fileNamePart(source);
  const std::u16string target = GetDestPath(proj, folder, name, checkOnly);
  if (checkOnly) {
    // The check pass only lists the item and reports whether the target exists; it never loads the
    // source.
    proj.controlList().Add(id, name, true, remark);
    return Variant(fs::fileExists(target));
  }
  // An item the user switched off is reported as false and nothing is written.
  if (!IsOutputItemOn(proj, id)) return Variant(false);

  Status(run.session()).DispStatus(Variant(status));
  xml::Document doc;
  // A source that does not load still returns true, as if written, but advances no progress.
  if (!loadSource(source, doc)) return Variant(true);

  // tm_year counts from 1900 and tm_mon from 0, hence the offsets below. The language id is looked
  // up from the source's file name.
  const std::time_t now = std::chrono::system_clock::to_time_t(sys::now());
  std::tm local{};
  localtime_r(&now, &local);
  AddProjectPhrases(proj, doc, proj.Language().GetFileId(name), local.tm_year + 1900,
                    local.tm_mon + 1, local.tm_mday);
  // This is done after the phrases are added and just before saving, since the file is written as
  // UTF-8.
  declareUtf8(doc);
  if (Expected<> saved = SaveXmlFile(target, doc, Variant(true), OutputRootOf(proj, target));
      !saved) {
    return std::move(saved).failure();
  }
  // Progress advances only after a successful save.
  StepProgress(run);
  return Variant(true);
}

}  // namespace vantorel
