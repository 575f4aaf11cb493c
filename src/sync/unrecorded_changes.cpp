/*
 * Lists, as change records, the differences between stored fields and live columns that the
 * synchronisation does not record itself: the type is the same, yet the definition no longer
 * matches. Each live table record is paired with its stored table, and its columns with stored
 * fields. For each field that differs, describe builds one sentence from helpers. Each helper
 * appends a comma-separated phrase only when its value changed.
 */
#include "sync/unrecorded_changes.hpp"

#include <cstddef>
#include <string>
#include <string_view>

#include "fields/field.hpp"
#include "fields/field_settings.hpp"
#include "fields/fields.hpp"
#include "foundation/setting_values.hpp"
#include "model/database.hpp"
#include "model/table.hpp"
#include "model/tables.hpp"
#include "platform/text/strings.hpp"
#include "schema/definition_copies.hpp"
#include "schema/difference_check.hpp"
#include "schema/live_schema.hpp"
#include "schema/model_values.hpp"
#include "schema/schema_snapshot.hpp"
#include "sync/sync_run.hpp"

namespace vantorel {

namespace {

// The values of an enum or set, one a line as `"value","caption"`, joined by commas.
std::u16string valueList(const std::u16string& lines) {
  // Each line gives its value before the first comma, or, when the line opens with a quote,
  // between that quote and the next. So "a","Apple" yields a and b,Bee yields b. Only the values
  // are compared, so a change of caption alone adds no phrase.
  std::u16string out;
  std::size_t start = 0;
  while (start < lines.size()) {
    std::size_t end = lines.find(u'\n', start);
    if (end == std::u16string::npos) end = lines.size();
    std::u16string_view line(lines.data() + start, end - start);
    start = end + 1;
    if (!line.empty() && line.back() == u'\r') line.remove_suffix(1);
    if (line.empty()) continue;
    std::u16string_view value = line.substr(0, line.find(u','));
    if (line.front() == u'"') value = line.substr(1, line.find(u'"', 1) - 1);
    out += (out.empty() ? u"" : u", ") + std::u16string(value);
  }
  // An empty list reads as "none", so a list that was emptied or filled shows as a change from or
  // to none.
  return out.empty() ? u"none" : out;
}

void addFlag(std::u16string& out, bool was, bool now, const char16_t* what) {
  // With was false, now true and what "required", this appends "now required"; the opposite
  // appends "no longer required".
  if (was == now) return;
  out += (out.empty() ? u"" : u", ") + std::u16string(now ? u"now " : u"no longer ") + what;
}

void addChange(std::u16string& out, const char16_t* what, const std::u16string& was,
               const std::u16string& now) {
  if (was == now) return;
  out += (out.empty() ? u"" : u", ") + std::u16string(what) + u" from " + was + u" to " + now;
}

// The ADO field attributes that changed, in words; bits without a word as numbers.
void addAttributes(std::u16string& out, std::int32_t was, std::int32_t now) {
  struct Flag {
    std::int32_t bits;
    const char16_t* what;
  };
  // adFldIsNullable and adFldMayBeNull both say that the column takes Null.
  static constexpr Flag kFlags[] = {
      {0x20 | 0x40, u"nullable"},   {0x4, u"writable"},        {0x8, u"of unknown writability"},
      {0x10, u"of fixed length"},   {0x80, u"long"},           {0x2, u"read only when asked for"},
      {0x100, u"a row identifier"}, {0x200, u"a row version"}, {0x1000, u"cached when read"},
  };
  // before lets the end tell whether any phrase was added, and described gathers every bit that
  // has a word. With was 0x20 and now 0x40, both read as nullable and no other bit differs, so
  // only the raw values 32 and 64 are reported.
  const std::size_t before = out.size();
  std::int32_t described = 0;
  for (const Flag& flag : kFlags) {
    described |= flag.bits;
    addFlag(out, (was & flag.bits) != 0, (now & flag.bits) != 0, flag.what);
  }
  addChange(out, u"other attributes", toU16(was & ~described), toU16(now & ~described));
  // Two bits of one word traded places: no word changed, but the attributes did.
  if (out.size() == before) addChange(out, u"attributes", toU16(was), toU16(now));
}

// What differs between the stored field and the column, in words.
std::u16string describe(AGPField& field, const AGSchemaField& rec) {
  AGProperties& bag = field.properties();
  std::u16string out;
  // Size is compared as the text of the stored long against the column's size.
  addChange(out, u"size", toU16(settingAsLong(bag.setting(kFldSize))), toU16(rec.FldSize));
  addFlag(out, settingAsBool(bag.setting(kFldReq)), rec.FldReq, u"required");
  addFlag(out, settingAsBool(bag.setting(kFldUniqueIdx)), rec.FldUniqueIdx, u"uniquely indexed");
  addFlag(out, settingAsBool(bag.setting(kFldZeroLen)), rec.FldZeroLen, u"allowing empty text");
  addFlag(out, settingAsBool(bag.setting(kFldAutoIncrement)), rec.FldAutoIncrement,
          u"auto-incremented");
  addAttributes(out, settingAsLong(bag.setting(kFldAttribute)), rec.FldAttribute);
  // A column the database computes is reported when the stored field is set to appear on an add or
  // edit form.
  if (rec.generated &&
      (settingAsBool(bag.setting(kFldAdd)) || settingAsBool(bag.setting(kFldEdit)))) {
    out += (out.empty() ? u"" : u", ") + std::u16string(u"computed by the database, so on no form");
  }
  // The value lists are compared only when the stored type takes a list of values.
  if (isValueListType(settingAsText(bag.setting(kFldTypeName)))) {
    addChange(out, u"values", valueList(settingAsText(bag.setting(kFldTagValues))),
              valueList(rec.FldTagValues));
  }
  // The prefix is always there, so a field where no helper found a change yields "Changed
  // definition: " alone.
  return u"Changed definition: " + out;
}

}  // namespace

std::vector<SyncLogEntry> unrecordedFieldChanges(AGPDatabase& db, const AGPSchema& snapshot) {
  std::vector<SyncLogEntry> out;
  const AGSchemaDB& live = snapshot.database();
  // Each record against the stored table the check compares it with.
  const std::vector<StoredTable> stored = storedTablesAndViews(db.tables());
  // matches is read by record number, matches[i] for i from 1; a null entry means the record has
  // no stored table.
  const std::vector<const StoredTable*> matches = storedForRecords(stored, live);
  for (std::size_t i = 1, n = tableRecordCount(live); i <= n; ++i) {
    const AGSchemaTable& rec = live.Tables.Tbl[i];
    // Tables whose columns could not be read, and records with no stored table, are skipped.
    if (!rec.TblReadError.empty() || !matches[i]) continue;
    AGPTable* table = matches[i]->table;
    // A table only listed has no fields to compare.
    if (!settingAsBool(table->properties().setting(kTblLoaded))) continue;
    std::vector<std::u16string> columns;
    for (std::size_t j = 1, m = fieldRecordCount(rec); j <= m; ++j) {
      columns.push_back(rec.TblFields.fld[j].FldName);
    }
    // fields[j] is the stored field for columns[j], which is record field j + 1 because the
    // records count from 1; a null entry means no stored field.
    const std::vector<AGPField*> fields = fieldsForColumns(table->fields(), columns);
    for (std::size_t j = 0; j < columns.size(); ++j) {
      const AGSchemaField& sf = rec.TblFields.fld[j + 1];
      AGPField* field = fields[j];
      // A new type is recorded by the synchronisation itself.
      if (!field || field->FldType() != sf.FldType || FieldMatchesSchema(sf, *field)) continue;
      // Each difference becomes a change record of kind Field, with the table and column names and
      // the description as its message.
      out.push_back({u"C", u"Field", rec.TblName, sf.FldName, describe(*field, sf)});
    }
  }
  return out;
}

}  // namespace vantorel
