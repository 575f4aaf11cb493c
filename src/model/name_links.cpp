/*
 * Keeps a session's menu entries and language phrases in step as tables and charts are renamed,
 * deleted, shown or hidden. The menu procedures walk the shared menu list. A "Table" entry matches
 * on its whole URL, and a "Chart" entry on the exact "table|chart" text or on the part before its
 * first "|". Deletions collect ids in one walk and delete them after it. The phrase renames copy
 * every matching phrase, delete the old ones, then set them again under the new name.
 */
#include "model/name_links.hpp"

#include <cstdint>
#include <vector>

#include "platform/text/case_fold.hpp"
#include "project/language.hpp"
#include "project/menus.hpp"

namespace vantorel {

namespace {

// MenuType is compared to these exactly, so a type spelt in another case falls into neither
// branch.
constexpr std::u16string_view kTableType = u"Table";
constexpr std::u16string_view kChartType = u"Chart";

// The table part of a chart entry's URL: the text before the first "|", or all of it.
std::u16string_view tablePart(std::u16string_view url) {
  // "Orders|Totals" gives "Orders"; "Orders" with no bar gives all of "Orders", since find returns
  // npos and substr then runs to the end.
  return url.substr(0, url.find(u'|'));
}

// Ids first, deletions after: a deletion moves the entries behind the one it removes.
void deleteMenus(EngineSession& session, const std::vector<std::int32_t>& ids) {
  SharedMenus(session).deleteMenus(ids);
}

}  // namespace

// Table "Orders" and chart "Totals" give "Orders|Totals", the whole text that renameChartMenus and
// deleteChartMenus compare against.
std::u16string chartMenuUrl(std::u16string_view table, std::u16string_view chart) {
  std::u16string url(table);
  url += u'|';
  url += chart;
  return url;
}

void renameTableMenus(EngineSession& session, std::u16string_view oldName,
                      std::u16string_view newName) {
  for (const Ref<AGPMenu>& m : SharedMenus(session).items()) {
    if (m->MenuCustomUrl()) continue;
    const std::u16string& url = m->MenuUrl();
    // Renaming "Orders" to "Sales" turns a Chart URL "Orders|Totals" into "Sales|Totals". A Chart
    // URL with no "|" is left alone, so a bare table name there is not renamed.
    if (m->MenuType() == kTableType && url == oldName) {
      m->setMenuUrl(std::u16string(newName));
    } else if (m->MenuType() == kChartType && url.find(u'|') != std::u16string::npos &&
               tablePart(url) == oldName) {
      // Everything after the table part stays, a second "|" included.
      m->setMenuUrl(std::u16string(newName) + url.substr(oldName.size()));
    }
  }
}

void deleteTableMenus(EngineSession& session, std::u16string_view table) {
  // The set's view points into the caller's string, which lives until the call returns.
  deleteTableMenus(session, std::unordered_set<std::u16string_view>{table});
}

void deleteTableMenus(EngineSession& session,
                      const std::unordered_set<std::u16string_view>& tables) {
  std::vector<std::int32_t> ids;
  for (const Ref<AGPMenu>& m : SharedMenus(session).items()) {
    // Only "Table" entries are deleted here; the entries of the table's charts stay, unlike in
    // showTableMenus.
    if (!m->MenuCustomUrl() && m->MenuType() == kTableType && tables.contains(m->MenuUrl())) {
      ids.push_back(m->MenuId());
    }
  }
  deleteMenus(session, ids);
}

void renameChartMenus(EngineSession& session, std::u16string_view table,
                      std::u16string_view oldName, std::u16string_view newName) {
  const std::u16string oldUrl = chartMenuUrl(table, oldName);
  for (const Ref<AGPMenu>& m : SharedMenus(session).items()) {
    if (!m->MenuCustomUrl() && m->MenuType() == kChartType && m->MenuUrl() == oldUrl) {
      m->setMenuUrl(chartMenuUrl(table, newName));
    }
  }
}

void deleteChartMenus(EngineSession& session, std::u16string_view table,
                      std::u16string_view chart) {
  const std::u16string url = chartMenuUrl(table, chart);
  std::vector<std::int32_t> ids;
  for (const Ref<AGPMenu>& m : SharedMenus(session).items()) {
    // There is no MenuType test here: an entry of any type whose URL is exactly "table|chart" is
    // deleted.
    if (!m->MenuCustomUrl() && m->MenuUrl() == url) ids.push_back(m->MenuId());
  }
  deleteMenus(session, ids);
}

void showTableMenus(EngineSession& session, std::u16string_view table, bool show) {
  showTableMenus(session, std::unordered_set<std::u16string_view>{table}, show);
}

void showTableMenus(EngineSession& session, const std::unordered_set<std::u16string_view>& tables,
                    bool show) {
  for (const Ref<AGPMenu>& m : SharedMenus(session).items()) {
    const std::u16string& url = m->MenuUrl();
    // Free-URL entries are not skipped here. A Chart entry with a non-empty URL and no "|" is
    // matched by its whole URL, since tablePart returns all of it.
    if (m->MenuType() == kTableType) {
      if (tables.contains(url)) m->setMenuShow(show);
    } else if (m->MenuType() == kChartType && !url.empty() && tables.contains(tablePart(url))) {
      m->setMenuShow(show);
    }
  }
}

// Phrases match their table, chart and field by name without regard to case, as the save does;
// each moves under the new name, the old entries removed by their own spelling.
void renameTablePhrases(EngineSession& session, std::u16string_view oldName,
                        std::u16string_view newName) {
  // Only an identical spelling returns early: "orders" to "Orders" still moves every phrase to the
  // new spelling.
  if (oldName == newName) return;
  AGPLanguage& lang = SharedLanguage(session);
  // Collected before anything changes: deleting and setting reorder the tables.
  std::vector<AGTablePhrase> tables;
  for (std::int32_t i = 1, n = lang.TableCount(); i <= n; ++i) {
    AGTablePhrase p = lang.TableItem(i);
    if (equalsNoCase(p.TableName, oldName)) tables.push_back(std::move(p));
  }
  std::vector<AGChartPhrase> charts;
  for (std::int32_t i = 1, n = lang.ChartCount(); i <= n; ++i) {
    AGChartPhrase p = lang.ChartItem(i);
    if (equalsNoCase(p.TableName, oldName)) charts.push_back(std::move(p));
  }
  std::vector<AGFieldPhrase> fields;
  for (std::int32_t i = 1, n = lang.FieldCount(); i <= n; ++i) {
    AGFieldPhrase p = lang.FieldItem(i);
    if (equalsNoCase(p.TableName, oldName)) fields.push_back(std::move(p));
  }
  const std::u16string to(newName);
  for (const AGTablePhrase& p : tables) lang.DeleteTablePhrase(p.TableName);
  for (const AGChartPhrase& p : charts) lang.DeleteChartPhrase(p.TableName, p.ChartName);
  for (const AGFieldPhrase& p : fields) lang.DeleteFieldPhrase(p.TableName, p.FieldName);
  // Sets begin only after every delete. Each keeps its language, attribute and phrase, and for
  // charts and fields its chart or field name, with only the table name replaced.
  for (const AGTablePhrase& p : tables) {
    lang.SetTablePhrase(p.LanguageId, to, p.TableAttribute, p.Phrase);
  }
  for (const AGChartPhrase& p : charts) {
    lang.SetChartPhrase(p.LanguageId, to, p.ChartName, p.ChartAttribute, p.Phrase);
  }
  for (const AGFieldPhrase& p : fields) {
    lang.SetFieldPhrase(p.LanguageId, to, p.FieldName, p.FieldAttribute, p.Phrase);
  }
}

void renameChartPhrases(EngineSession& session, std::u16string_view table,
                        std::u16string_view oldName, std::u16string_view newName) {
  if (oldName == newName) return;
  AGPLanguage& lang = SharedLanguage(session);
  std::vector<AGChartPhrase> charts;
  for (std::int32_t i = 1, n = lang.ChartCount(); i <= n; ++i) {
    AGChartPhrase p = lang.ChartItem(i);
    if (equalsNoCase(p.TableName, table) && equalsNoCase(p.ChartName, oldName)) {
      charts.push_back(std::move(p));
    }
  }
  for (const AGChartPhrase& p : charts) lang.DeleteChartPhrase(p.TableName, p.ChartName);
  for (const AGChartPhrase& p : charts) {
    // The table name stays as each phrase stored it; only the chart name takes newName.
    lang.SetChartPhrase(p.LanguageId, p.TableName, std::u16string(newName), p.ChartAttribute,
                        p.Phrase);
  }
}

}  // namespace vantorel
