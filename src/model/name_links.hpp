#pragma once
// What refers to tables and charts by name outside the model: menu entries (a "Table" entry's
// URL is the table name, a "Chart" entry's "table|chart") and the phrases of tables, charts and
// fields in the shared language. The collections keep them in step through these procedures,
// in the menus and language of the session they are given.
// Names compare exactly, as menus and phrase tables store them; entries with a free URL
// (MenuCustomUrl) link nothing and are never renamed or deleted.
#include <string>
#include <string_view>
#include <unordered_set>

namespace vantorel {

class EngineSession;

std::u16string chartMenuUrl(std::u16string_view table, std::u16string_view chart);

// "Table" entries of oldName get newName; "Chart" entries of its charts keep their chart part.
void renameTableMenus(EngineSession& session, std::u16string_view oldName,
                      std::u16string_view newName);
void deleteTableMenus(EngineSession& session, std::u16string_view table);
// The same for many tables in one walk of the list.
void deleteTableMenus(EngineSession& session,
                      const std::unordered_set<std::u16string_view>& tables);
void renameChartMenus(EngineSession& session, std::u16string_view table,
                      std::u16string_view oldName, std::u16string_view newName);
void deleteChartMenus(EngineSession& session, std::u16string_view table, std::u16string_view chart);
// The table's own entry and its charts' entries are shown or hidden, free URLs that match
// included.
void showTableMenus(EngineSession& session, std::u16string_view table, bool show);
void showTableMenus(EngineSession& session, const std::unordered_set<std::u16string_view>& tables,
                    bool show);

// The phrases of a table, of its charts and of its fields move to the new table name.
void renameTablePhrases(EngineSession& session, std::u16string_view oldName,
                        std::u16string_view newName);
void renameChartPhrases(EngineSession& session, std::u16string_view table,
                        std::u16string_view oldName, std::u16string_view newName);

}  // namespace vantorel
