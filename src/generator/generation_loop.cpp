/*
 * Walks every table, field and template control to make the site's pages, or in the check pass
 * only works out their paths and counts the ones that already exist. GenerateAll resets the run's
 * per-walk state, prepares the tables, then calls GenerateTableFiles and GenerateFieldFiles for
 * each table in sequence, followed by the project, other and copy steps. Each step reports its
 * problem by setting run.failure, and the walk reads that flag after each step to decide whether
 * to stop. CurrentTable, CurrentField and each list's current item are set before a page runs, so
 * the scripts it runs can read them.
 */
#include "generator/generation_loop.hpp"

#include <set>
#include <string>

#include "agp/agp.hpp"
#include "fields/field.hpp"
#include "fields/fields.hpp"
#include "foundation/control_items.hpp"
#include "foundation/engine_session.hpp"
#include "foundation/product.hpp"
#include "foundation/status.hpp"
#include "generator/control_conditions.hpp"
#include "generator/control_item_lists.hpp"
#include "generator/copy_controls.hpp"
#include "generator/database_copy.hpp"
#include "generator/generation_run.hpp"
#include "generator/key_lists.hpp"
#include "generator/output_naming.hpp"
#include "generator/output_paths.hpp"
#include "generator/overwrite.hpp"
#include "generator/page_generation.hpp"
#include "generator/project_outputs.hpp"
#include "generator/run_end.hpp"
#include "generator/step_outcome.hpp"
#include "generator/template_compiler.hpp"
#include "model/chart.hpp"
#include "model/charts.hpp"
#include "model/database.hpp"
#include "model/table.hpp"
#include "model/tables.hpp"
#include "platform/automation/automation_error.hpp"
#include "platform/automation/variant_convert.hpp"
#include "platform/text/case_fold.hpp"
#include "projectfile/project_reader.hpp"
#include "templates/control.hpp"
#include "templates/controls.hpp"
#include "templates/script_host.hpp"

namespace vantorel {

namespace {

// The sum is taken in 32 bits so that going past the 16-bit range raises overflow instead of
// wrapping; for example, 32767 plus 1 raises.
void addCount(std::int16_t& count, std::int32_t more) {
  const std::int32_t total = std::int32_t{count} + more;
  if (total > 32767 || total < -32768) raiseVbError(vberr::kOverflow);
  count = static_cast<std::int16_t>(total);
}

std::u16string tableSetting(AGPTable& table, SettingSlot slot) {
  return toString(table.properties().setting(slot));
}

// Items are numbered from 1; an empty list has none on.
bool anyItemOn(AGControlItems& items) {
  for (std::int32_t i = 1; i <= items.Count(); ++i) {
    const Ref<AGControlItem> item = items.Item(Variant(i));
    if (item && item->ItemGen()) return true;
  }
  return false;
}

// Where a control's output goes, and whether it exists already (the check pass).
std::u16string outputPath(GenerationRun& run, const AGPControl& control, const std::u16string& name,
                          bool checkOnly) {
  const std::u16string folder =
      GetOutputFolder(*run.templateControls, control.CtrlOFolderID(), control.CtrlOFolder());
  return GetDestPath(run.proj(), folder, name, checkOnly);
}

// Asks BackupFile about the check-pass path; a true answer counts as an existing output.
bool outputExists(GenerationRun& run, const AGPControl& control, const std::u16string& name) {
  return BackupFile(run, outputPath(run, control, name, true), true, true, true,
                    run.proj().BackupFileFlag());
}

// A project with no database stops the run with a generation error before any table is read.
AGPTables& tablesOf(AGP& proj) {
  const Ref<AGPDatabase> db = proj.DB();
  if (!db)
    RaiseGenError(proj.session(), productTitle() + u": Database not loaded! Generation aborted!");
  return db->tables();
}

// Adds a step's count; its failure becomes the run's.
void addStep(GenerationRun& run, std::int16_t& count, StepOutcome step) {
  // The count is added even when the step failed, and a failure replaces any earlier one.
  addCount(count, step.count);
  if (!step.result) run.failure = std::move(step.result).failure();
}

// Callers use this only when run.failure has been set.
void prefixFailure(GenerationRun& run, const std::u16string& what) {
  run.failure->text =
      productTitle() + u": Generate Table " + what + u" page error\r\n" + run.failure->text;
}

}  // namespace

void WriteLog(std::u16string_view) {}

// The table variable claims its name first, then the charts and then the fields, so a later
// duplicate is the one renamed. For example, if the table is "sales" and a chart is "Sales", the
// chart becomes "Sales_1"; a field whose parameter is "sales" then becomes "sales_2".
void SetUniqueVarNames(AGPTable& table) {
  std::set<std::u16string> taken;
  taken.insert(toLower(tableSetting(table, kTblVar)));
  auto claim = [&](const std::u16string& base) {
    std::u16string candidate = base;
    // The suffix is rebuilt from the base each time, giving "_1", "_2" and so on, never "_1_1".
    for (std::int32_t n = 1; taken.count(toLower(candidate)) != 0; ++n) {
      candidate = base + u"_" + toString(Variant(n));
    }
    taken.insert(toLower(candidate));
    return candidate;
  };
  AGPCharts& charts = table.charts();
  for (std::int32_t i = 0; i < charts.count(); ++i) {
    AGPChart& chart = charts.at(static_cast<std::size_t>(i));
    const std::u16string var = chart.chartVar();
    const std::u16string unique = claim(var);
    if (unique != var) chart.setChartVar(unique);
  }
  AGPFields& fields = table.fields();
  for (std::int32_t i = 0; i < fields.count(); ++i) {
    AGPField& field = fields.at(static_cast<std::size_t>(i));
    const std::u16string parm = field.FldParm();
    const std::u16string unique = claim(parm);
    // The clash check uses the field's parameter, but the renamed value is stored as its variable
    // with the "x_" prefix.
    if (unique != parm) field.setFldVar(u"x_" + unique);
  }
}

std::int16_t GenerateTableFiles(GenerationRun& run, AGPTable& table, bool checkOnly) {
  AGP& proj = run.proj();
  std::int16_t count = 0;
  AGPControls& controls = *run.templateControls;
  const std::u16string tblVar = tableSetting(table, kTblVar);
  for (std::int32_t i = 1; i <= controls.Count(); ++i) {
    const Ref<AGPControl> control = controls.Item(Variant(i));
    if (!control) continue;
    const CurrentControlScope scope(run, control);
    // The control's scope makes it current before its table condition is tested, and it stays
    // current until the next control.
    if (!IsCtrlForTable(run, table, control->CtrlID(), control->CtrlType(), control->CtrlCond())) {
      continue;
    }
    // A control missing from the table's output list is generated; only an item that is present
    // and switched off skips it.
    if (const Ref<AGControlItem> item = table.controlList().Item(Variant(control->CtrlID()))) {
      if (!item->ItemGen()) continue;
    }
    const std::u16string name = GetOutputFileName(proj, *control, tblVar, u"");
    run.currentOutputName = name;
    // The check pass writes nothing and only notes the path and counts an existing file.
    if (checkOnly) {
      if (run.siteOutputs) run.noteOutput(outputPath(run, *control, name, true), control->CtrlID());
      if (outputExists(run, *control, name)) addCount(count, 1);
      continue;
    }
    AGPStatus& status = Status(run.session());
    status.DispStatus(Variant(u"Generating " + name + u"..."));
    // A cancel raises instead of returning, so no later page of any table is made.
    if (status.StatusIsCancelled()) RaiseCancelled(run.session());
    const std::u16string compiled = GetTplFileName(run.session(), *control);
    const std::u16string path = outputPath(run, *control, name, false);
    run.noteOutput(path, control->CtrlID());
    PageOutcome page = GenTablePage(run, table, compiled, path, *control);
    if (!page.result) run.failure = std::move(page.result).failure();
    // A failure left by an earlier step also ends this table, since run.failure is tested after
    // every page.
    if (run.failure) {
      prefixFailure(run, table.tblName() + u" " + control->CtrlID());
      break;
    }
    if (page.written) WriteLog(path);
  }
  // The generation pass always returns 0, so only the check pass adds to the caller's count.
  return checkOnly ? count : std::int16_t{0};
}

std::int16_t GenerateFieldFiles(GenerationRun& run, AGPField& field, bool checkOnly) {
  AGP& proj = run.proj();
  // CurrentField is set even when the field makes nothing.
  run.currentField = Ref<AGPField>(&field);
  if (!field.FldGenerate() || !run.currentTable) return 0;
  AGControlItems& items = run.currentTable->controlList();
  // A table whose list has items but none switched on makes no field pages; an empty list does not
  // stop them.
  if (items.Count() > 0 && !anyItemOn(items)) return 0;

  std::int16_t count = 0;
  AGPControls& controls = *run.templateControls;
  const std::u16string fldParm = field.FldParm();
  for (std::int32_t i = 1; i <= controls.Count(); ++i) {
    // The other controls are passed over by their type alone; a field control becomes the
    // list's current one (Item), as the scripts its condition and page run may read.
    const Ref<AGPControl>& listed = controls.items()[static_cast<std::size_t>(i - 1)];
    // Reading the raw list skips other controls without changing the list's current item.
    if (!listed || !equalsNoCase(listed->CtrlType(), u"field")) continue;
    const Ref<AGPControl> control = controls.Item(Variant(i));
    const CurrentControlScope scope(run, control);
    if (!EvalCtrlCond(run, control->CtrlCond())) continue;
    // The name uses the run's table variable, not one read from the field's table.
    const std::u16string name = GetOutputFileName(proj, *control, run.currentTableVar, fldParm);
    run.currentOutputName = name;
    if (checkOnly) {
      if (run.siteOutputs) run.noteOutput(outputPath(run, *control, name, true), {}, true);
      if (outputExists(run, *control, name)) addCount(count, 1);
      continue;
    }
    Status(run.session()).DispStatus(Variant(u"Generating " + name + u"..."));
    const std::u16string path = outputPath(run, *control, name, false);
    run.noteOutput(path, {}, true);
    PageOutcome page =
        GenFieldPage(run, field, GetTplFileName(run.session(), *control), path, *control);
    // The field's other pages are still made; the last failure is the one reported.
    if (!page.result) run.failure = std::move(page.result).failure();
    if (page.written) WriteLog(path);
  }
  // The list's current control is left at the last, as when the walk took each in turn.
  if (controls.Count() > 0) controls.Item(Variant(controls.Count()));
  return checkOnly ? count : std::int16_t{0};
}

// Returns 0 in the generation pass; in the check pass it returns the running count, which includes
// the database copy step.
std::int16_t GenerateAll(GenerationRun& run, PageWalk walk) {
  const bool checkOnly = walk == PageWalk::CheckOnly;
  AGP& proj = run.proj();
  // The apply-to-all answer and the end flags last one walk only.
  run.overwriteAllAnswer.clear();
  run.overwriteAnswer = false;
  run.generationCancelled = false;
  run.generationFailed = false;
  run.pageProgressTotal = 0;
  AGPTables& tables = tablesOf(proj);

  for (std::int32_t i = 0; i < tables.count(); ++i) {
    AGPTable& table = tables.at(static_cast<std::size_t>(i));
    // A table with no fields or a custom error is turned off before its settings are loaded, so
    // those settings can still turn it back on.
    if (table.fields().count() == 0 || !tableSetting(table, kTblCustomError).empty()) {
      table.setTblGen(false);
    }
    run.currentTable = Ref<AGPTable>(&table);
    LoadTableGenSettings(run, &table);
    if (table.tblGen()) SetUniqueVarNames(table);
  }

  // The progress total is counted only after every table's switches and names are settled.
  run.pageProgressTotal = toLong(CountGenItems(run));
  run.pageProgressCount = 0;
  run.currentTable = nullptr;
  run.currentField = nullptr;

  std::int16_t walked = 0;
  std::u16string databaseCopy;
  addStep(run, walked, CopyDatabase(run, checkOnly, &databaseCopy));
  if (!databaseCopy.empty()) run.noteProjectOutput(databaseCopy, u"@db");
  // In generation mode a failed database copy ends the walk before any page is made.
  if (run.failure && !checkOnly) return 0;

  // The check's count stops at the first table whose pages exist; a check that notes the
  // outputs walks on without counting.
  bool counting = true;
  const std::int32_t tableCount = tables.count();
  for (std::int32_t i = 1; i <= tableCount; ++i) {
    const Ref<AGPTable> table = tables.seq(static_cast<std::int16_t>(i));
    if (!table) continue;
    // A table that is turned off still gets its table pages when its system units setting is not
    // empty, but it gets no field pages.
    if (table->tblGen() || !tableSetting(*table, kTblSysGenUnits).empty()) {
      run.currentTable = table;
      LoadTableGenSettings(run, table.get());
      const std::int16_t found = GenerateTableFiles(run, *table, checkOnly);
      if (counting) addCount(walked, found);
      // A check without an output list stops at the first table that brings the count above 0 and
      // skips that table's fields. A check with a list goes on walking but stops counting.
      if (counting && walked > 0) {
        if (!checkOnly || !run.siteOutputs) break;
        counting = false;
      }
      if (run.failure && !checkOnly) return 0;
    }
    if (!table->tblGen()) continue;
    AGPFields& fields = table->fields();
    const std::int32_t fieldCount = fields.count();
    for (std::int32_t j = 1; j <= fieldCount; ++j) {
      const Ref<AGPField> field = fields.seq(static_cast<std::int16_t>(j));
      if (!field || !field->FldGenerate()) continue;
      run.currentTable = table;
      // The tables and fields lists are made current by name, as the field's scripts read them.
      tables.setItem(Variant(table->tblName()));
      run.currentField = field;
      fields.setItem(Variant(field->FldName()));
      const std::int16_t found = GenerateFieldFiles(run, *field, checkOnly);
      if (counting) addCount(walked, found);
      // Only here does a field's page error get the table-and-field prefix, after all of the
      // field's pages have been tried.
      if (run.failure && !checkOnly) {
        prefixFailure(run, table->tblName() + u" Field " + field->FldName());
        return 0;
      }
    }
  }

  run.currentTable = nullptr;
  // Project files are made even after a table failure in the check pass; in generation, a failure
  // would already have returned.
  addCount(walked, GenerateProjectFiles(run, checkOnly));
  if (!run.failure || checkOnly) {
    addCount(walked, GenerateOtherFiles(run, checkOnly, u"other,simple"));
  }
  // The copy controls run last, and in generation only when nothing has failed so far.
  if (!run.failure || checkOnly) addStep(run, walked, CopyTemplateFiles(run, checkOnly));
  return (!run.failure || checkOnly) ? walked : std::int16_t{0};
}

}  // namespace vantorel
