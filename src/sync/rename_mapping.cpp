/*
 * Matches the stored tables, views and fields of the model to the records of the held schema
 * snapshot, in the same three steps for each kind: an exact name match, then a match that ignores
 * letter case and takes the live spelling, then, when the run may ask, a dialog that pairs the
 * remaining new names with the remaining old ones. The kTblSync and kFldSync marks are cleared
 * first and set to true on each object the name steps match; an object left false is one that no
 * record claimed. Every rename goes to the run's log, and each table rename also goes to
 * run.renamedTables, which mapFields reads so that field records carry the table's old name.
 * Tables must be mapped before fields, because fields are found by the tables' names after their
 * renames.
 */
#include "sync/rename_mapping.hpp"

#include <algorithm>
#include <cstddef>
#include <initializer_list>
#include <string>
#include <unordered_map>
#include <vector>

#include "fields/field.hpp"
#include "fields/field_settings.hpp"
#include "fields/fields.hpp"
#include "foundation/setting_values.hpp"
#include "model/database.hpp"
#include "model/table.hpp"
#include "model/table_keys.hpp"
#include "model/tables.hpp"
#include "platform/text/case_fold.hpp"
#include "platform/text/strings.hpp"
#include "schema/live_schema.hpp"
#include "sync/reference_repair.hpp"
#include "sync/rename_question.hpp"
#include "sync/sync_run.hpp"

namespace vantorel {

namespace {

bool marked(const Variant& v) {
  return settingAsBool(v);
}

// The tables of the types in collection order; the list holds them while tables are renamed.
std::vector<Ref<AGPTable>> tablesOfType(AGPTables& tables,
                                        std::initializer_list<std::u16string_view> types) {
  std::vector<Ref<AGPTable>> out;
  for (std::size_t t = 0, n = static_cast<std::size_t>(tables.count()); t < n; ++t) {
    AGPTable& table = tables.at(t);
    const std::u16string type = table.tblType();
    if (std::find(types.begin(), types.end(), type) != types.end()) out.emplace_back(&table);
  }
  return out;
}

// Tables by the name each carries, each name's in collection order.
using NamedTables = std::unordered_map<std::u16string, std::vector<AGPTable*>>;

// Keys compare exactly, letter case included; two stored tables of one name both stay in the list,
// in collection order, so a second record of that name can match the second table.
NamedTables tablesByName(const std::vector<Ref<AGPTable>>& tables) {
  NamedTables byName;
  for (const Ref<AGPTable>& table : tables) byName[table->tblName()].push_back(table.get());
  return byName;
}

// A renamed key field stays the key: the key names it by its new name, so that the key pass
// finds the database's key unchanged.
void followKeyRename(AGPTable& table, const std::u16string& oldName,
                     const std::u16string& newName) {
  Variant& key = table.properties().setting(kTblKey);
  // The key holds one name per CR LF line, and a name matches only when, trimmed and unquoted, it
  // equals the old name exactly. It is written back as the bare new name: key "Id\r\nCode" with
  // Code renamed to CODE becomes "Id\r\nCODE".
  std::vector<std::u16string> names = split(settingAsText(key), u"\r\n");
  bool named = false;
  for (std::u16string& name : names) {
    if (UnquoteName(trimBlanks(name)) != oldName) continue;
    name = newName;
    named = true;
  }
  if (named) key = Variant(join(names, u"\r\n"));
}

void recordTableRename(SyncRun& run, AGPTable& table, const std::u16string& oldName,
                       const std::u16string& newName) {
  // The record carries the old name as its table and the new one as its extra value; report
  // sources that name the old table follow at once.
  run.log.AddSyncLog(u"C", table.tblType(), oldName, u"", u"Rename " + oldName + u" to " + newName,
                     newName);
  run.renamedTables[newName] = oldName;
  FollowTableRename(run, oldName, newName);
}

void mapTables(SyncRun& run, std::u16string_view type, const std::u16string& label) {
  AGPTables& tables = run.db.tables();
  const std::vector<Ref<AGPTable>> stored = tablesOfType(tables, {type});
  for (const Ref<AGPTable>& table : stored) {
    // Every stored table of the type and each of its fields starts unclaimed; a true mark set
    // below is the only sign of a match.
    table->properties().setting(kTblSync) = Variant(false);
    AGPFields& fields = table->fields();
    for (std::size_t f = 0, n = static_cast<std::size_t>(fields.count()); f < n; ++f) {
      fields.at(f).properties().setting(kFldSync) = Variant(false);
    }
  }
  // Returns the first stored table, in collection order, that no record has claimed yet and whose
  // name the predicate accepts.
  auto unmatched = [&](auto&& same) -> AGPTable* {
    for (const Ref<AGPTable>& table : stored) {
      if (!marked(table->properties().setting(kTblSync)) && same(table->tblName())) {
        return table.get();
      }
    }
    return nullptr;
  };

  std::vector<std::u16string> newNames;
  std::vector<const AGSchemaTable*> caseOnly;
  const AGPSchema& snapshot = *run.snapshot;
  // A name spelt as the database spells it is found by the name, not by a walk over every
  // stored table for every record; nothing is renamed until all are matched.
  const NamedTables byName = tablesByName(stored);
  // Snapshot records are numbered from 1. With stored Orders and customers and records Orders,
  // Customers and Items, Orders is matched here, while Customers and Items wait for the case pass.
  for (std::size_t i = 1, n = tableRecordCount(snapshot.database()); i <= n; ++i) {
    const AGSchemaTable& rec = snapshot.database().Tables.Tbl[i];
    if (rec.TblType != type) continue;
    AGPTable* match = nullptr;
    if (const auto named = byName.find(rec.TblName); named != byName.end()) {
      // The first unclaimed table of that exact name is taken, so duplicates pair off one to one.
      for (AGPTable* table : named->second) {
        if (!marked(table->properties().setting(kTblSync))) {
          match = table;
          break;
        }
      }
    }
    if (match) {
      match->properties().setting(kTblSync) = Variant(true);
    } else {
      caseOnly.push_back(&rec);
    }
  }
  // A name that differs only in letter case is the same object: it takes the live spelling.
  for (const AGSchemaTable* rec : caseOnly) {
    // In the example, customers becomes Customers and is marked, and Items finds no table and
    // becomes a new name.
    AGPTable* table =
        unmatched([&](const std::u16string& n) { return equalsNoCase(n, rec->TblName); });
    if (!table) {
      newNames.push_back(rec->TblName);
      continue;
    }
    const std::u16string oldName = table->tblName();
    // A rename the collection refuses leaves the record new and the table unclaimed, so both can
    // meet in the dialog.
    if (!tables.change(oldName, rec->TblName)) {
      newNames.push_back(rec->TblName);
      continue;
    }
    table->properties().setting(kTblSync) = Variant(true);
    recordTableRename(run, *table, oldName, rec->TblName);
  }

  std::vector<std::u16string> oldNames;
  for (const Ref<AGPTable>& table : stored) {
    if (!marked(table->properties().setting(kTblSync))) oldNames.push_back(table->tblName());
  }
  // There is no dialog without both sides, without leave to ask, or once the run is stopping;
  // unclaimed tables then keep their false mark.
  if (newNames.empty() || oldNames.empty() || !run.options.ask || run.stopping()) return;
  bool cancelled = false;
  const std::vector<std::u16string> chosen =
      ShowMapDialog(u"New " + label + u" found in schema",
                    u"To use old settings, please select the old " + label +
                        u"(s) which you would like to map to the new " + label + u"(s)",
                    u"New " + label, u"Old " + label, newNames, oldNames, &cancelled);
  // A cancel stops the run only when the run's options allow cancelling.
  if (cancelled && run.options.cancellable) run.cancelled = true;
  if (run.stopping()) return;
  // Choices pair with new names by position; a choice equal to the new name itself is skipped, and
  // new names past the end of a shorter list stay unmapped.
  for (std::size_t k = 0; k < newNames.size() && k < chosen.size(); ++k) {
    if (chosen[k] == newNames[k]) continue;
    // Only a rename that happened is recorded; a refused one leaves both objects to the next
    // pass, which adds the new one and removes the old.
    if (!tables.change(chosen[k], newNames[k])) continue;
    Ref<AGPTable> table = tables.named(newNames[k]);
    if (table) recordTableRename(run, *table, chosen[k], newNames[k]);
  }
}

// Matches the fields of one loaded stored table to the columns of its record, using the same
// exact, case and dialog steps as mapTables.
void mapFields(SyncRun& run, AGPTable& table, const AGSchemaTable& rec) {
  AGPFields& fields = table.fields();
  const std::u16string tableName = table.tblName();
  auto unmatched = [&](auto&& same) -> AGPField* {
    for (std::size_t f = 0, n = static_cast<std::size_t>(fields.count()); f < n; ++f) {
      AGPField& field = fields.at(f);
      if (!marked(field.properties().setting(kFldSync)) && same(field.FldName())) return &field;
    }
    return nullptr;
  };
  const auto found = run.renamedTables.find(tableName);
  // A table renamed in this run is named in its field records by its old name, as in its own
  // rename record; the new table and field names travel as the extra values.
  const std::u16string recordTable = found == run.renamedTables.end() ? tableName : found->second;
  auto recordRename = [&](const std::u16string& oldName, const std::u16string& newName) {
    run.log.AddSyncLog(u"C", u"Field", recordTable, oldName,
                       u"Rename " + oldName + u" to " + newName, tableName, newName);
    followKeyRename(table, oldName, newName);
  };

  std::vector<const AGSchemaField*> caseOnly;
  for (std::size_t j = 1, m = fieldRecordCount(rec); j <= m; ++j) {
    const AGSchemaField& sf = rec.TblFields.fld[j];
    // The exact match includes letter case and takes the first unclaimed field of that name.
    if (AGPField* field = unmatched([&](const std::u16string& n) { return n == sf.FldName; })) {
      field->properties().setting(kFldSync) = Variant(true);
    } else {
      caseOnly.push_back(&sf);
    }
  }
  std::vector<std::u16string> newNames;
  for (const AGSchemaField* sf : caseOnly) {
    AGPField* field =
        unmatched([&](const std::u16string& n) { return equalsNoCase(n, sf->FldName); });
    const std::u16string oldName = field ? field->FldName() : std::u16string();
    // A field that matches ignoring case but that fields.change refuses counts as having no
    // counterpart, and its column joins the new names.
    if (!field || !fields.change(tableName, oldName, sf->FldName)) {
      newNames.push_back(sf->FldName);
      continue;
    }
    field->properties().setting(kFldSync) = Variant(true);
    recordRename(oldName, sf->FldName);
  }
  std::vector<std::u16string> oldNames;
  for (std::size_t f = 0, n = static_cast<std::size_t>(fields.count()); f < n; ++f) {
    AGPField& field = fields.at(f);
    if (!marked(field.properties().setting(kFldSync))) oldNames.push_back(field.FldName());
  }
  if (newNames.empty() || oldNames.empty() || !run.options.ask || run.stopping()) return;
  bool cancelled = false;
  const std::vector<std::u16string> chosen = ShowMapDialog(
      u"Table: " + tableName + u" - New fields found in schema",
      u"To use old settings, please select the old fields which you would like to map to the new "
      u"fields",
      u"New field", u"Old field", newNames, oldNames, &cancelled);
  if (cancelled && run.options.cancellable) run.cancelled = true;
  if (run.stopping()) return;
  for (std::size_t k = 0; k < newNames.size() && k < chosen.size(); ++k) {
    if (chosen[k] == newNames[k]) continue;
    // Only a change the field collection accepts is recorded and carried into the key.
    if (fields.change(tableName, chosen[k], newNames[k])) recordRename(chosen[k], newNames[k]);
  }
}

}  // namespace

void MapRenamedObjects(SyncRun& run) {
  // Each run starts with an empty log and rename map, so the records and old-name lookups describe
  // this run alone.
  run.log.clear();
  run.renamedTables.clear();
  mapTables(run, u"TABLE", u"table");
  // Views are mapped only if the table pass did not stop the run, as a cancelled dialog can.
  if (!run.stopping()) mapTables(run, u"VIEW", u"view");

  const AGPSchema& snapshot = *run.snapshot;
  // The tables are renamed above and no more: mapping fields renames fields only.
  const NamedTables byName = tablesByName(tablesOfType(run.db.tables(), {u"TABLE", u"VIEW"}));
  // Records are looked up by exact name after the renames above; a record that no stored table
  // matched has no fields to map.
  for (std::size_t i = 1, n = tableRecordCount(snapshot.database()); i <= n && !run.stopping();
       ++i) {
    const AGSchemaTable& rec = snapshot.database().Tables.Tbl[i];
    // Columns that could not be read say nothing about which fields are gone.
    if (!rec.TblReadError.empty()) continue;
    const auto named = byName.find(rec.TblName);
    if (named == byName.end()) continue;
    // Among the tables of that name, the first loaded one of the record's type takes the fields; a
    // table that is only listed has no known fields to map.
    for (AGPTable* table : named->second) {
      if (table->tblType() != rec.TblType) continue;
      if (!settingAsBool(table->properties().setting(kTblLoaded))) continue;
      mapFields(run, *table, rec);
      break;
    }
  }
}

}  // namespace vantorel
