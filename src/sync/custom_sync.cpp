/*
 * Brings custom views and reports into line with their sources, and records on the table why one
 * could not be. SyncCustom runs a view's query again into a snapshot of its own and matches the
 * view's fields to the columns that come back. Outside a whole run, it then resynchronises each
 * report whose source is that view. SyncReport copies its source table's definition, pairs fields
 * by name and type, and updates or adds the rest. Both use the kFldSync flag: it is cleared first
 * and set on each matched field, and fields left unflagged are removed when the run allows
 * removals.
 */
#include "sync/custom_sync.hpp"

#include <cstddef>
#include <string>
#include <vector>

#include "agp/agp.hpp"
#include "agp/entry_steps.hpp"
#include "agp/extension_hooks.hpp"
#include "database/custom_view_loader.hpp"
#include "fields/field.hpp"
#include "fields/field_settings.hpp"
#include "fields/fields.hpp"
#include "foundation/engine_session.hpp"
#include "foundation/product.hpp"
#include "foundation/setting_values.hpp"
#include "model/database.hpp"
#include "model/table.hpp"
#include "model/table_keys.hpp"
#include "model/tables.hpp"
#include "platform/text/case_fold.hpp"
#include "platform/text/strings.hpp"
#include "schema/custom_views.hpp"
#include "schema/definition_copies.hpp"
#include "schema/live_schema.hpp"
#include "schema/schema_snapshot.hpp"
#include "sync/field_marks.hpp"
#include "sync/sync_run.hpp"
#include "sync/sync_settings.hpp"

namespace vantorel {

namespace {

// kFldSync marks a field as matched in the current pass; removeUnmatchedFields deletes the fields
// still left false.
void setSync(AGPField& field, bool value) {
  field.properties().setting(kFldSync) = Variant(value);
}

// Stored fields whose names differ from a live column's only in letter case take the live
// spelling first, through the collection's rename, so that the exact matching that follows
// keeps them and their settings; each rename is recorded for the reference repair.
void followCaseOnlyRenames(SyncRun& run, AGPTable& table, const std::vector<std::u16string>& live) {
  const std::u16string name = table.tblName();
  AGPFields& fields = table.fields();
  // Scans the table afresh on each call, so a rename made for an earlier column counts as an exact
  // match for later ones.
  auto heldExactly = [&](const std::u16string& n) {
    for (const Ref<AGPField>& f : fieldsOf(table)) {
      if (f->FldName() == n) return true;
    }
    return false;
  };
  auto isLive = [&](const std::u16string& n) {
    for (const std::u16string& l : live) {
      if (l == n) return true;
    }
    return false;
  };
  // Example: live columns ID and Name, stored fields id and Name. ID has no exact match, and id
  // equals it ignoring case and is not itself live, so id becomes ID; Name is held exactly and
  // skipped. A stored field whose own name is also live is kept for that column.
  for (const std::u16string& column : live) {
    if (heldExactly(column)) continue;
    for (const Ref<AGPField>& field : fieldsOf(table)) {
      const std::u16string stored = field->FldName();
      if (!equalsNoCase(stored, column) || isLive(stored)) continue;
      // The rename is logged only when the collection accepts it; either way the search stops at
      // the first candidate, so each column renames at most one field.
      if (fields.change(name, stored, column)) {
        run.log.AddSyncLog(u"C", u"Field", name, stored, u"Rename " + stored + u" to " + column,
                           name, column);
      }
      break;
    }
  }
}

// Both settings get the same text; a non-empty kTblCustomError on a table is what makes SyncReport
// fail the reports that name it as their source.
void recordObjectError(SyncRun& run, AGPTable& table, const std::u16string& message) {
  table.properties().setting(kTblCustomError) = Variant(message);
  table.properties().setting(kTblSyncMessage) = Variant(message);
  run.log.AddSyncFailure(table.tblType(), table.tblName(), message);
}

// What the snapshot's reading of the query tells the analysis of its text.
CustomViewSources sourcesOf(SyncRun& run, const AGSchemaDB& columns, const AGSchemaTable& rec) {
  CustomViewSources sources{run.db, columns.connectionDatabase, {}};
  // Snapshot field records are numbered from 1 up to fieldRecordCount inclusive.
  for (std::size_t j = 1, m = fieldRecordCount(rec); j <= m; ++j) {
    const AGSchemaField& fld = rec.TblFields.fld[j];
    // Only columns that the snapshot traced to a source table are described.
    if (!fld.sourceTable.empty()) {
      sources.described.push_back({fld.FldName, fld.sourceTable, fld.sourceField});
    }
  }
  return sources;
}

void syncCustomFields(SyncRun& run, AGPTable& view, const AGSchemaDB& columns) {
  // The view's columns are the snapshot's first table record; SyncCustom has already returned when
  // the table array held fewer than two entries.
  const AGSchemaTable& rec = columns.Tables.Tbl[1];
  // Cleared before matching, so a view that syncs again stops failing its reports with Source
  // Table Error.
  view.properties().setting(kTblCustomError) = Variant(u"");
  // Every flag starts false, so only fields matched in this pass escape removeUnmatchedFields.
  for (const Ref<AGPField>& field : fieldsOf(view)) setSync(*field, false);
  InitSyncedCustomView(view, rec, nullptr);
  std::vector<std::u16string> live;
  for (std::size_t j = 1, m = fieldRecordCount(rec); j <= m; ++j) {
    live.push_back(rec.TblFields.fld[j].FldName);
  }
  // Renames go first so that the exact name-and-type matching in followColumns keeps those fields
  // and their settings.
  followCaseOnlyRenames(run, view, live);

  // The texts prefix the type-change and add messages: a field of type 3 whose column now reports
  // 202 gets Change type from 3 to 202.
  followColumns(run, view, rec, {u"Change type from ", u"Add field"});
  removeUnmatchedFields(run, view);
  // Key fields are set from kTblKey only when the view has a key text.
  if (!settingAsText(view.properties().setting(kTblKey)).empty()) SetFieldsFromTblKey(view);
  // As when it was loaded: a source in another schema or database is not the model's table.
  ParseCustomSql(view, sourcesOf(run, columns, rec));
  view.fields().setSeq(1);
}

void copySource(AGPField& target, AGPField& source) {
  for (SettingSlot slot : {kFldAlias, kFldSourceName, kFldSourceTable, kFldSourceField}) {
    target.properties().setting(slot) = source.properties().setting(slot);
  }
}

}  // namespace

// A name that is not among the model's tables returns with no log entry and no error.
void SyncCustom(SyncRun& run, const std::u16string& sTable) {
  Ref<AGPTable> view = run.db.tables().named(sTable);
  if (!view) return;
  // The view's own snapshot, dropped when this call ends.
  const Ref<AGPSchema> columns = makeRef<AGPSchema>(run.session);
  // The DBMS name is taken from the database's setting and given to the snapshot before the read.
  columns->useDbmsName(settingText(run.db.properties().setting(kDBDBMSName)));
  Expected<> read =
      columns->readCustomView(CustomViewConnStr(run.project), view->tblName(),
                              settingAsText(view->properties().setting(kTblCustomSQL)));
  // A failed read records its own text, and a read that succeeds with no table record records an
  // empty text; in both cases the view's fields stay as they were.
  if (!read || columns->database().Tables.Tbl.size() < 2) {
    recordObjectError(run, *view, read ? std::u16string() : std::move(read.failure().text));
    return;
  }
  syncCustomFields(run, *view, columns->database());
  // In a whole run, the reports built on this view are not resynchronised here.
  if (run.wholeRun()) return;
  const std::u16string name = view->tblName();
  AGPTables& tables = run.db.tables();
  // Report names are gathered first, and SyncReport looks each one up again by name.
  std::vector<std::u16string> reports;
  for (std::size_t t = 0, n = static_cast<std::size_t>(tables.count()); t < n; ++t) {
    AGPTable& table = tables.at(t);
    // The report's source setting must equal the view's name exactly, letter case included.
    if (table.tblType() == u"REPORT" &&
        settingAsText(table.properties().setting(kTblRptSrc)) == name)
      reports.push_back(table.tblName());
  }
  for (const std::u16string& report : reports) SyncReport(run, report);
}

void SyncReport(SyncRun& run, const std::u16string& sTable) {
  AGPTables& tables = run.db.tables();
  Ref<AGPTable> report = tables.named(sTable);
  if (!report) return;
  const std::u16string sourceName = settingAsText(report->properties().setting(kTblRptSrc));
  // Each error text starts with the product title, followed for example by : Source Table not
  // found.
  const std::u16string title = productTitle();
  Ref<AGPTable> source;
  // The first table with exactly the source name decides; one carrying a custom error fails the
  // report at once.
  for (std::size_t t = 0, n = static_cast<std::size_t>(tables.count()); t < n; ++t) {
    AGPTable& table = tables.at(t);
    if (table.tblName() != sourceName) continue;
    if (!settingAsText(table.properties().setting(kTblCustomError)).empty()) {
      recordObjectError(run, *report, title + u": Source Table Error");
      return;
    }
    source = Ref<AGPTable>(&table);
    break;
  }
  if (!source) {
    recordObjectError(run, *report, title + u": Source Table not found");
    return;
  }
  // A source that is only listed has no fields to follow: the report keeps its own.
  if (!settingAsBool(source->properties().setting(kTblLoaded))) {
    recordObjectError(run, *report, title + u": Source Table not loaded");
    return;
  }
  const std::u16string name = report->tblName();
  CopyTableDefinition(*report, *source, nullptr);
  // Flags on both sides start false: on the source they mark fields already paired, and on the
  // report the fields that stay.
  for (const Ref<AGPField>& f : fieldsOf(*report)) setSync(*f, false);
  for (const Ref<AGPField>& f : fieldsOf(*source)) setSync(*f, false);
  std::vector<std::u16string> live;
  for (const Ref<AGPField>& f : fieldsOf(*source)) live.push_back(f->FldName());
  followCaseOnlyRenames(run, *report, live);

  // First pass: each source field takes the first still-free report field with the same name and
  // type. That field copies its definition and source settings, and both are flagged, so neither
  // is paired twice.
  for (const Ref<AGPField>& sf : fieldsOf(*source)) {
    for (const Ref<AGPField>& rf : fieldsOf(*report)) {
      if (settingAsBool(rf->properties().setting(kFldSync)) || rf->FldName() != sf->FldName() ||
          rf->FldType() != sf->FldType()) {
        continue;
      }
      CopyFieldDefinition(*rf, *sf, nullptr);
      copySource(*rf, *sf);
      setSync(*rf, true);
      setSync(*sf, true);
      break;
    }
  }
  AGPFields& fields = report->fields();
  for (const Ref<AGPField>& sf : fieldsOf(*source)) {
    if (settingAsBool(sf->properties().setting(kFldSync))) continue;
    Ref<AGPField> rf;
    // A report field of that name exists with another type; if the first pass already flagged it,
    // it is left alone.
    if (fields.find(sf->FldName())) {
      // The source's column changed its type: the report's field takes the new definition and
      // keeps the user's settings, instead of being deleted now and added with defaults later.
      rf = fields.named(sf->FldName());
      if (!rf || settingAsBool(rf->properties().setting(kFldSync))) continue;
      const std::u16string message =
          u"Change type from " + typeText(rf->FldType()) + u" to " + typeText(sf->FldType());
      rf->properties().setting(kFldSyncMessage) = Variant(message);
      run.log.AddSyncLog(u"C", u"Field", name, rf->FldName(), message);
      CopyFieldDefinition(*rf, *sf, nullptr);
    } else if (fields.add(name, sf->FldName())) {
      rf = fields.named(sf->FldName());
      if (!rf) continue;
      rf->properties().setting(kFldSyncMessage) = Variant(u"Add field");
      run.log.AddSyncLog(u"A", u"Field", name, rf->FldName(), u"Add field");
      CopyFieldDefinition(*rf, *sf, &run.newFields);
      hooks::ApplyExtensionsToField(run.project, name, rf->FldName());
    } else {
      continue;
    }
    // Only the report field is flagged here, because no source flag is read again after this pass.
    copySource(*rf, *sf);
    setSync(*rf, true);
  }
  // Unflagged report fields are deleted only when the run allows removals.
  removeUnmatchedFields(run, *report);
  fields.setSeq(1);
  // Reached only on success; every early return leaves in place the error it just recorded.
  report->properties().setting(kTblCustomError) = Variant(u"");
}

void SyncReports(SyncRun& run) {
  SetSyncDefaults(run);
  // status lives until the function returns, so it spans every report and the final setSeq.
  EntryStatus status(run.project, u"Synchronizing Reports", true);
  AGPTables& tables = run.db.tables();
  std::vector<std::u16string> reports;
  // Reports are synchronised in the order of the table collection.
  for (std::size_t t = 0, n = static_cast<std::size_t>(tables.count()); t < n; ++t) {
    AGPTable& table = tables.at(t);
    if (table.tblType() == u"REPORT") reports.push_back(table.tblName());
  }
  for (const std::u16string& report : reports) SyncReport(run, report);
  tables.setSeq(1);
}

}  // namespace vantorel
