/*
 * Makes the pages of a run by running each control's compiled template through the script engine
 * and writing the resulting text to the output path. GenTablePage, GenFieldPage and GenOtherPage
 * share generatePage. It asks BackupFile whether to overwrite, reads the compiled text through the
 * run's cache and makes the table or field current. It then runs the script and writes the page,
 * either through the run's deferred writes or at once, handing on the write's notices.
 * GenerateOtherFiles walks the controls of the listed types and either counts their existing
 * outputs or generates them, stopping at the first failure it stores in run.failure.
 */
#include "generator/page_generation.hpp"

#include <optional>
#include <string_view>
#include <vector>

#include "agp/agp.hpp"
#include "fields/field.hpp"
#include "foundation/control_items.hpp"
#include "foundation/engine_session.hpp"
#include "foundation/product.hpp"
#include "foundation/status.hpp"
#include "foundation/text_files.hpp"
#include "foundation/value_format.hpp"
#include "generator/control_conditions.hpp"
#include "generator/generation_run.hpp"
#include "generator/output_items.hpp"
#include "generator/output_naming.hpp"
#include "generator/output_paths.hpp"
#include "generator/output_write_notices.hpp"
#include "generator/overwrite.hpp"
#include "generator/run_end.hpp"
#include "generator/template_compiler.hpp"
#include "model/database.hpp"
#include "model/table.hpp"
#include "output/output_files.hpp"
#include "platform/automation/automation_error.hpp"
#include "platform/automation/variant_convert.hpp"
#include "platform/data/connection_string.hpp"
#include "platform/fs/files.hpp"
#include "platform/fs/path.hpp"
#include "platform/text/case_fold.hpp"
#include "platform/text/strings.hpp"
#include "platform/text/unicode.hpp"
#include "projectfile/project_reader.hpp"
#include "templates/control.hpp"
#include "templates/controls.hpp"
#include "templates/script_host.hpp"

namespace vantorel {

namespace {

enum class PageKind { Table, Field, Other };

// Every lookup through here raises when the project has no database.
AGPTables& databaseTables(AGP& proj) {
  const Ref<AGPDatabase> db = proj.DB();
  if (!db)
    RaiseGenError(proj.session(),
                  productTitle() + u": The project has no database. Generation aborted.");
  return db->tables();
}

// The function's text, with how the script went: the engine returns whatever the script raised
// as the failure.
ScriptResult<std::u16string> runPageScript(GenerationRun& run, const std::u16string& name,
                                           const std::u16string& script, std::int16_t initType) {
  // The engine must exist and be initialized, else the run aborts.
  const Ref<AGScript> engine = run.scriptEngine;
  if (!engine || !engine->IsInitialized()) {
    RaiseGenError(run.session(),
                  productTitle() + u": The script engine is not initialized. Generation aborted.");
  }
  // The timeout comes from the session and is the same for every page.
  return engine->buildNewCode(name, script, initType, run.session().scriptEngineTimeout);
}

// The compiled template's text. Every page of a control runs the same one, so it is read and
// decoded once a run, and again only when the file's stamp says it changed.
const std::u16string& compiledText(GenerationRun& run, const std::u16string& path,
                                   const fs::FileStamp& stamp) {
  // operator[] adds an empty entry on first use; its missing stamp forces the first read.
  GenerationRun::CompiledText& entry = run.compiledTexts[path];
  if (!entry.stamp || *entry.stamp != stamp) {
    entry.text = toString(ReadTextFile(Variant(path)));
    entry.stamp = stamp;
  }
  return entry.text;
}

PageOutcome generatePage(GenerationRun& run, PageKind kind, AGPTable* table, AGPField* field,
                         const std::u16string& compiledPath, const std::u16string& outputPath,
                         const AGPControl& control) {
  AGP& proj = run.proj();
  // No prompt is shown here, since ask is false, so the control's overwrite flag decides. A
  // skipped table page still counts toward progress.
  if (!BackupFile(run, outputPath, control.CtrlOverwrite(), false, false, proj.BackupFileFlag())) {
    if (kind == PageKind::Table) StepProgress(run);
    return {};
  }
  const std::optional<fs::FileStamp> stamp =
      compiledPath.empty() ? std::nullopt : fs::fileStamp(compiledPath);
  // An empty compiled path counts as a missing file and raises.
  if (!stamp) {
    RaiseGenError(run.session(), u"File " + compiledPath + u" not found. Generation aborted" +
                                     (kind == PageKind::Field ? u"" : u"."));
  }
  // Held by the run, not copied: the engine keeps its own copy when it first compiles it.
  const std::u16string& script = compiledText(run, compiledPath, *stamp);

  if (kind == PageKind::Table) {
    // Table pages call named with the table's name on the database's tables. Field pages set the
    // run's current table, then the field, as the items of their collections before the script
    // runs.
    databaseTables(proj).named(table->tblName());
  } else if (kind == PageKind::Field) {
    if (!run.currentTable) {
      RaiseGenError(run.session(), productTitle() + u": Field " + field->FldName() +
                                       u" has no current table. Generation aborted.");
    }
    databaseTables(proj).setItem(Variant(run.currentTable->tblName()));
    run.currentTable->fields().setItem(Variant(field->FldName()));
  }

  // Other pages start the script with init type 1, table and field pages with 2.
  const std::int16_t initType = kind == PageKind::Other ? 1 : 2;
  ScriptResult<std::u16string> result =
      runPageScript(run, GetCtrlFuncName(control), script, initType);
  // A failed script leaves the previous file in place rather than a truncated page.
  if (!result.outcome) return {false, std::move(result.outcome)};
  // Read before the text is moved into layOut below.
  const std::size_t sizeHint = result.value.size();
  // A page that holds a password (the database connection's) is for its owner only when made.
  const std::optional<unsigned> mode = holdsProjectSecret(proj, result.value)
                                           ? std::optional<unsigned>(fs::kPrivateFileMode)
                                           : std::nullopt;
  // The page is laid out where it is written: while the run defers its outputs, that is the
  // writer's thread, and the next page is made meanwhile.
  auto layOut = [page = std::move(result.value), spaced = control.CtrlSpace(),
                 ext = control.CtrlOExt(), tag = GeneratorTag()] {
    return spaced ? FormatGeneratedOutput(ext, page, tag) : TrimLeadingBlankLines(page);
  };

  // The parent folder is made first, and the output root is found so that the write is checked
  // against it.
  const std::u16string folder = fs::parentFolder(fs::normalizeSeparators(outputPath));
  if (!folder.empty()) MakeOutputFolder(proj, folder);
  const std::u16string root = OutputRootOf(proj, outputPath);
  fs::DeferredWrites* outputs = run.outputWrites();
  // Deferred writes take the layout function and a size hint and run it later; without them the
  // page is laid out now and written at once.
  const bool written = tellOutputWrite(
      outputs ? WriteOutputFile(run.session(), outputPath, std::move(layOut), sizeHint,
                                run.outputFolderNames, *outputs, root, mode)
              : WriteOutputFile(run.session(), outputPath, layOut(), false, run.outputFolderNames,
                                nullptr, root, mode),
      run.notices);
  // An unwritten page returns an empty outcome; its notices are already in the run's list.
  if (!written) return {};
  // Only table and other pages step progress here.
  if (kind != PageKind::Field) StepProgress(run);
  return {true, {}};
}

// The passwords a project keeps: its database's (DBPwd, or PWD= / Password= of its connection
// string), its static login's and its mail server's.
std::vector<std::u16string> projectSecrets(AGP& proj) {
  std::vector<std::u16string> secrets;
  const auto keep = [&secrets](std::u16string value) {
    // An empty value is skipped, because find of "" matches at 0 and would make every page
    // private.
    if (!value.empty()) secrets.push_back(std::move(value));
  };
  keep(projectSettingText(proj, u"SecPasswd"));
  keep(projectSettingText(proj, u"SMTPServerPassword"));
  if (const Ref<AGPDatabase> db = proj.DB()) {
    AGProperties& bag = db->properties();
    keep(settingValueText(bag, u"DBPwd"));
    for (data::ConnectionPair& pair :
         data::connectionStringPairs(settingValueText(bag, u"DBConnstr"))) {
      // Only keys spelled exactly "pwd" or "password" match.
      if (pair.key == u"pwd" || pair.key == u"password") keep(std::move(pair.value));
    }
  }
  return secrets;
}

}  // namespace

// True when any secret appears anywhere in the text as a plain substring.
bool holdsProjectSecret(AGP& proj, std::u16string_view text) {
  for (const std::u16string& secret : projectSecrets(proj)) {
    if (text.find(secret) != std::u16string_view::npos) return true;
  }
  return false;
}

namespace {

// Example: "table, Report" gives {"table", "report"}.
std::vector<std::u16string> typeNames(std::u16string_view typeList) {
  std::vector<std::u16string> types;
  for (const std::u16string& entry : split(typeList, u","))
    types.push_back(toLower(trimBlanks(entry)));
  return types;
}

bool hasType(const std::vector<std::u16string>& types, const std::u16string& type) {
  const std::u16string lower = toLower(type);
  for (const std::u16string& t : types) {
    if (t == lower) return true;
  }
  return false;
}

}  // namespace

PageOutcome GenTablePage(GenerationRun& run, AGPTable& table, const std::u16string& compiledPath,
                         const std::u16string& outputPath, const AGPControl& control) {
  return generatePage(run, PageKind::Table, &table, nullptr, compiledPath, outputPath, control);
}

PageOutcome GenFieldPage(GenerationRun& run, AGPField& field, const std::u16string& compiledPath,
                         const std::u16string& outputPath, const AGPControl& control) {
  return generatePage(run, PageKind::Field, nullptr, &field, compiledPath, outputPath, control);
}

PageOutcome GenOtherPage(GenerationRun& run, const std::u16string& compiledPath,
                         const std::u16string& outputPath, const AGPControl& control) {
  return generatePage(run, PageKind::Other, nullptr, nullptr, compiledPath, outputPath, control);
}

std::int16_t GenerateOtherFiles(GenerationRun& run, bool checkOnly, std::u16string_view typeList) {
  AGP& proj = run.proj();
  const std::vector<std::u16string> types = typeNames(typeList);
  AGPControls& controls = *run.templateControls;
  std::int16_t count = 0;
  // Controls are indexed from 1, and the index is passed as a 16-bit Variant.
  for (std::int32_t i = 1; i <= controls.Count(); ++i) {
    const Ref<AGPControl> control = controls.Item(Variant(static_cast<std::int16_t>(i)));
    if (!control || !hasType(types, control->CtrlType())) continue;
    CurrentControlScope scope(run, control);
    // The control's condition is checked first; a ControlList entry for its id can then still
    // switch it off, while a control without an entry stays on.
    bool generate = EvalCtrlCond(run, control->CtrlCond());
    if (generate) {
      if (const Ref<AGControlItem> item = proj.controlList().Item(Variant(control->CtrlID()))) {
        generate = item->ItemGen();
      }
    }
    if (!generate) continue;

    const std::u16string name = GetOutputFileName(proj, *control, u"", u"");
    const std::u16string folder =
        GetOutputFolder(controls, control->CtrlOFolderID(), control->CtrlOFolder());
    // A check pass makes no folders and writes nothing: BackupFile with existsOnly counts the
    // outputs that already exist.
    if (checkOnly) {
      const std::u16string path = GetDestPath(proj, folder, name, true);
      run.noteProjectOutput(path, control->CtrlID());
      if (BackupFile(run, path, true, true, true, proj.BackupFileFlag())) ++count;
      continue;
    }
    const std::u16string compiledPath = GetTplFileName(run.session(), *control);
    // The status line names the output before the path is made and its folders created.
    Status(run.session()).DispStatus(Variant(u"Generating " + name + u"..."));
    const std::u16string path = GetDestPath(proj, folder, name, false);
    run.noteProjectOutput(path, control->CtrlID());
    PageOutcome page = GenOtherPage(run, compiledPath, path, *control);
    // A failure already in run.failure also stops the loop, with the same prefix added to its
    // text.
    if (!page.result) run.failure = std::move(page.result).failure();
    if (run.failure) {
      run.failure->text = productTitle() + u": Generate " + control->CtrlID() + u" page error\r\n" +
                          run.failure->text;
      break;
    }
  }
  // A generating pass always returns 0.
  return checkOnly ? count : std::int16_t{0};
}

// Counts one page and shows the run's percentage from GetPercent.
void StepProgress(GenerationRun& run) {
  ++run.pageProgressCount;
  Status(run.session())
      .SetStatus(Variant(GetPercent(run.pageProgressCount, run.pageProgressTotal)));
}

}  // namespace vantorel
