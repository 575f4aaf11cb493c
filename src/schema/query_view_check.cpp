// The check's passes over custom views and reports: a custom view's query is run again and its
// columns compared with the stored fields; a report's fields are compared with its source's.
#include <utility>
#include <vector>

#include "agp/agp.hpp"
#include "agp/entry_steps.hpp"
#include "fields/field_settings.hpp"
#include "foundation/setting_values.hpp"
#include "model/database.hpp"
#include "platform/automation/variant_convert.hpp"
#include "platform/base/expected.hpp"
#include "schema/custom_views.hpp"
#include "schema/difference_check.hpp"
#include "schema/live_schema.hpp"
#include "schema/schema_snapshot.hpp"

namespace vantorel {

namespace {

std::u16string typeOf(AGPTable& table) {
  return settingAsText(table.properties().setting(kTblType));
}

// Adds check(name) for every stored table of that type, in collection order.
template <class Check>
std::int16_t checkEach(AGP& project, std::u16string_view phase, const std::u16string& type,
                       CheckNotes& notes, Check check) {
  const Ref<AGPDatabase> db = project.DB();
  if (!db) return 0;
  EntryStatus status(project, phase, true);
  std::vector<std::u16string> names;
  AGPTables& tables = db->tables();
  for (std::int32_t i = 0; i < tables.count(); ++i) {
    AGPTable& table = tables.at(static_cast<std::size_t>(i));
    if (typeOf(table) == type) names.push_back(table.tblName());
  }
  std::int32_t total = 0;
  for (const std::u16string& name : names) total += check(project, name, notes);
  return static_cast<std::int16_t>(total);
}

// A new column counts twice: as new and as a column without a stored field. A stored field
// the query no longer gives is not counted. A column renamed in letter case only is one change.
std::int16_t changesCounted(const FieldTally& fields) {
  return static_cast<std::int16_t>(2 * fields.added + fields.changed + fields.recased);
}

// One view or report that cannot be checked adds nothing and says why; the others still are.
std::int16_t countOrSay(Expected<std::int16_t> checked, CheckNotes& notes) {
  if (checked) return *checked;
  notes.say(checked.failure().text);
  return 0;
}

Expected<std::int16_t> checkCustomView(AGP& project, const std::u16string& sTable,
                                       CheckNotes& notes) {
  const Ref<AGPTable> table = project.DB()->tables().named(sTable);
  if (!table) return std::int16_t{0};
  AGProperties& bag = table->properties();
  const Expected<std::u16string> sql = trySettingText(bag.setting(kTblCustomSQL));
  if (!sql) return sql.failure();
  const Expected<std::u16string> connection = tryCustomViewConnStr(project);
  if (!connection) return connection.failure();
  const Ref<AGPSchema> snapshot = makeRef<AGPSchema>(project.session());
  snapshot->useDbmsName(settingText(project.DB()->properties().setting(kDBDBMSName)));
  Expected<> read = snapshot->readCustomView(*connection, table->tblName(), *sql);
  const AGSchemaTable* live =
      snapshot->database().Tables.Tbl.size() > 1 ? &snapshot->database().Tables.Tbl[1] : nullptr;
  std::u16string fault;
  if (!read) {
    fault = std::move(read.failure().text);
  } else if (!live || !live->TblReadError.empty() || fieldRecordCount(*live) == 0) {
    // A query that gives no columns, or columns that could not be described, is a failed query:
    // taken at its word every stored field would have vanished.
    fault = live && !live->TblReadError.empty()
                ? live->TblReadError
                : titledMessage(u"Custom view " + sTable + u" returns no columns!");
  }
  bag.setting(kTblCustomError) = Variant(fault);
  notes.say(fault);
  if (!fault.empty() || !read) return std::int16_t{0};
  const Expected<FieldTally> fields = tryTallyColumns(*live, table->fields());
  if (!fields) return fields.failure();
  return changesCounted(*fields);
}

Expected<std::int16_t> checkReport(AGP& project, const std::u16string& sTable, CheckNotes& notes) {
  AGPTables& tables = project.DB()->tables();
  const Ref<AGPTable> report = tables.named(sTable);
  if (!report) return std::int16_t{0};
  const Expected<std::u16string> sourceName =
      trySettingText(report->properties().setting(kTblRptSrc));
  if (!sourceName) return sourceName.failure();
  const Ref<AGPTable> source = tableNamedExactly(tables, *sourceName);
  if (!source) {
    const std::u16string text = titledMessage(u"Source Table not found");
    notes.say(text);
    report->properties().setting(kTblCustomError) = Variant(text);
    return std::int16_t{0};
  }
  // Counted as a custom view's columns are, the source's fields standing for the columns.
  const Expected<FieldTally> fields = tryTallySourceFields(source->fields(), report->fields());
  if (!fields) return fields.failure();
  return changesCounted(*fields);
}

}  // namespace

std::int16_t CheckCustomViews(AGP& project, CheckNotes& notes) {
  return checkEach(project, u"Checking Custom View", u"CUSTOMVIEW", notes, &CheckCustomView);
}

std::int16_t CheckCustomView(AGP& project, const std::u16string& sTable, CheckNotes& notes) {
  return countOrSay(checkCustomView(project, sTable, notes), notes);
}

std::int16_t CompareCustomViewColumns(const AGSchemaTable& live, AGPTable& view) {
  return changesCounted(TallyColumns(live, view.fields()));
}

std::int16_t CheckReports(AGP& project, CheckNotes& notes) {
  return checkEach(project, u"Checking Report", u"REPORT", notes, &CheckReport);
}

std::int16_t CheckReport(AGP& project, const std::u16string& sTable, CheckNotes& notes) {
  return countOrSay(checkReport(project, sTable, notes), notes);
}

}  // namespace vantorel
