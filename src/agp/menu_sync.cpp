#include "agp/menu_sync.hpp"

#include <cstdint>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "agp/agp.hpp"
#include "foundation/setting_values.hpp"
#include "model/database.hpp"
#include "project/menus.hpp"

namespace vantorel {

namespace {

constexpr char16_t kTableType[] = u"Table";
constexpr char16_t kChartType[] = u"Chart";

// The table a "Table" or "Chart" link points to; "" for other entries, which are kept.
std::u16string linkedTable(const AGPMenu& item) {
  if (item.MenuType() == kTableType) return item.MenuUrl();
  if (item.MenuType() == kChartType) return item.MenuUrl().substr(0, item.MenuUrl().find(u'|'));
  return {};
}

bool isLink(const AGPMenu& item) {
  return item.MenuType() == kTableType || item.MenuType() == kChartType;
}

void removeStaleLinks(AGPMenus& menus, const AGPTables& tables) {
  // Backwards, so that a removal does not move the entries still to be visited.
  for (std::int32_t i = menus.Count(); i >= 1; --i) {
    const Ref<AGPMenu> item = menus.Item(i);
    if (!item || !isLink(*item)) continue;
    const std::u16string table = linkedTable(*item);
    if (table.empty() || !tables.tableExist(Variant(table))) menus.DeleteMenu(item->MenuId());
  }
}

AGMenuFields link(std::u16string text, std::int32_t parent, std::u16string url,
                  const char16_t* type, bool show, std::int32_t order) {
  AGMenuFields f;
  f.MenuId = -1;
  f.MenuText = std::move(text);
  f.MenuParentId = parent;
  f.MenuUrl = std::move(url);
  f.MenuType = type;
  f.MenuShow = show;
  f.MenuDisplayOrder = order;
  return f;
}

void addMissingLinks(AGPMenus& menus, const AGPTables& tables) {
  // The list's links are looked up here, once: a database of a thousand tables would
  // otherwise walk thousands of entries three times a table.
  std::unordered_map<std::u16string, Ref<AGPMenu>> tableLinks;  // the first entry of each URL
  std::unordered_set<std::u16string> chartLinks;
  for (const Ref<AGPMenu>& item : menus.items()) {
    if (item->MenuType() == kTableType) {
      tableLinks.try_emplace(item->MenuUrl(), item);
    } else if (item->MenuType() == kChartType) {
      chartLinks.insert(item->MenuUrl());
    }
  }
  std::u16string lastParent;
  for (std::size_t t = 0, n = static_cast<std::size_t>(tables.count()); t < n; ++t) {
    AGPTable& table = tables.at(t);
    AGProperties& bag = table.properties();
    if (!settingAsBool(bag.setting(kTblLoaded))) continue;
    const std::u16string name = table.tblName();
    const bool listed = settingAsBool(bag.setting(kTblGen)) && settingAsBool(bag.setting(kTblList));
    auto parent = tableLinks.find(name);
    // A table whose link cannot be made (a name the list refuses) has no parent to give.
    if (parent == tableLinks.end()) {
      if (name.empty()) continue;
      parent =
          tableLinks
              .emplace(name, menus.appendWithNewId(link(settingAsText(bag.setting(kTblCaption)), -1,
                                                        name, kTableType, listed, -1)))
              .first;
    }
    lastParent = name;
    const std::int32_t parentId = parent->second->MenuId();
    AGPCharts& charts = table.charts();
    for (std::size_t c = 0, m = static_cast<std::size_t>(charts.count()); c < m; ++c) {
      AGPChart& chart = charts.at(c);
      std::u16string url = name + u"|" + chart.chartName();
      if (chartLinks.contains(url)) continue;
      const auto order = static_cast<std::int32_t>((c + 1) * 100);
      menus.appendWithNewId(
          link(settingAsText(chart.properties().setting(kChartCaption)), parentId, url, kChartType,
               settingAsBool(chart.properties().setting(kShowChart)) && listed, order));
      chartLinks.insert(std::move(url));
    }
  }
  // The last table's link is left the list's current entry, as looking it up by name leaves it.
  if (!lastParent.empty()) menus.GetItemByTableName(kTableType, lastParent);
}

}  // namespace

void SyncMenus(AGP& project) {
  const Ref<AGPDatabase> db = project.DB();
  if (!db) return;
  AGPMenus& menus = project.MenuList();
  removeStaleLinks(menus, db->tables());
  addMissingLinks(menus, db->tables());
}

}  // namespace vantorel
