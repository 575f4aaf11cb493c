// AGP.GenCheck: the dry run before a generation. It prepares the template as the generation
// would, decides whether the compiled templates may be reused, and rebuilds the lists of output
// files the host shows, writing no output.
#include <cstdint>
#include <vector>

#include "agp/agp.hpp"
#include "foundation/control_items.hpp"
#include "foundation/engine_session.hpp"
#include "foundation/product.hpp"
#include "foundation/question.hpp"
#include "foundation/status.hpp"
#include "generator/control_item_lists.hpp"
#include "generator/copy_controls.hpp"
#include "generator/extension_merge.hpp"
#include "generator/generation_driver.hpp"
#include "generator/generation_extensions.hpp"
#include "generator/generation_loop.hpp"
#include "generator/generation_run.hpp"
#include "generator/output_folders.hpp"
#include "generator/output_paths.hpp"
#include "generator/run_locks.hpp"
#include "generator/run_outcome.hpp"
#include "generator/template_freshness.hpp"
#include "model/database.hpp"
#include "model/tables.hpp"
#include "output/working_folders.hpp"
#include "platform/automation/variant.hpp"
#include "platform/fs/files.hpp"
#include "platform/fs/path.hpp"
#include "platform/ui/ui.hpp"
#include "project/language.hpp"
#include "projectfile/project_file_seams.hpp"
#include "templates/controls.hpp"
#include "templates/script_host.hpp"
#include "templates/stamp_cache.hpp"

namespace vantorel {

namespace {

// Records the message as the run's failure, closes the status window and returns 0, the result the
// check gives when it stops early.
std::int16_t endCheck(GenerationRun& run, std::u16string message) {
  run.failure = Failure{std::move(message)};
  Status(run.session()).CloseStatus();
  return 0;
}

// True only when the list holds an item of that id and it is switched off; an id the list lacks
// leaves its output in place.
bool itemOff(AGControlItems& items, const std::u16string& id) {
  const Ref<AGControlItem> item = items.Item(Variant(id));
  return item && !item->ItemGen();
}

// The list is indexed from 1 to Count inclusive; an empty list yields false.
bool anyItemOn(AGControlItems& items) {
  for (std::int32_t i = 1; i <= items.Count(); ++i) {
    const Ref<AGControlItem> item = items.Item(Variant(i));
    if (item && item->ItemGen()) return true;
  }
  return false;
}

// The walk notes every output before the saved choices are applied to the lists; what they
// switch off, the generation does not write.
void dropSwitchedOff(AGP& proj, std::vector<SiteOutput>& outputs) {
  const Ref<AGPDatabase> db = proj.DB();
  std::erase_if(outputs, [&](const SiteOutput& output) {
    // An output of no table is judged by the project's own list, and one of no table and no item
    // id is always kept.
    if (output.table.empty())
      return !output.itemId.empty() && itemOff(proj.controlList(), output.itemId);
    // With no database, or no table of that name, the output is kept.
    AGPTable* table = db ? db->tables().find(output.table) : nullptr;
    if (!table) return false;
    AGControlItems& items = table->controlList();
    // A field page goes only when its table's list has items and none of them is on; a table with
    // an empty list keeps it.
    if (output.fieldPage) return items.Count() > 0 && !anyItemOn(items);
    return itemOff(items, output.itemId);
  });
}

// Returns the walk's result, or 0 when a step stops the check, with the failure left in
// run.failure. keepAnswer comes from the template's stamp and, when the archive changed, from the
// host's choice or the user's answer.
std::int16_t runCheck(GenerationRun& run, bool& keepAnswer) {
  AGP& proj = run.proj();
  EngineSession& session = run.session();
  // Failures met before any status window is shown are taken over whole, number included.
  if (Expected<> ready = CheckComponents(); !ready) {
    run.failure = std::move(ready).failure();
    return 0;
  }
  // Without a database or a destination the walk below has nothing to list against.
  const Ref<AGPDatabase> db = proj.DB();
  if (!db) {
    return endCheck(run, productTitle() + u": Database not loaded! Generation aborted!");
  }
  if (Expected<> root = CheckOutputRoot(proj); !root) {
    run.failure = std::move(root).failure();
    return 0;
  }
  if (Expected<> declared = CheckExtensionDeclarations(session); !declared) {
    run.failure = std::move(declared).failure();
    return 0;
  }

  OpenPhase(run, u" - Preparing for generation...", 2, true);
  DefaultHeaderLogo(proj);
  // The check reads the same cache file the generation will.
  const std::u16string templateFile = TakeTemplateName(proj);
  LockTemplateFolders(run, templateFile);
  run.templateCache = makeRef<AGPCache>(proj.session(), proj.templateInUse());
  bool kept = false;

  // The code treats -1 as a missing template file, 0 as a stamp that matches the cache and 1 as a
  // changed archive.
  const std::int16_t r =
      IsFileChanged(run.templateCache.get(), u"template", u"template", templateFile);
  if (r == -1) return endCheck(run, TemplateNotFound(templateFile));
  keepAnswer = r == 0;
  if (r == 1) {
    // A changed archive is kept only when the host did not ask for changed templates to be
    // unpacked and the user did not choose Overwrite.
    keepAnswer = !run.unpackChangedTemplates &&
                 askUser(ui::keepOrOverwriteQuestion(
                             u"Template version in zip file is different with that in the "
                             u"template folder. Do you want to keep the existing files in the "
                             u"template folder or extract and overwrite from the zip file?",
                             productTitle()))
                         .button != ui::Answer::Overwrite;
    // A kept archive's new stamp is not recorded below, so the next run finds it changed and asks
    // again.
    kept = keepAnswer;
  }

  // Unpacks afresh unless the answer is to keep; the unpack outcome is checked only after the
  // stamp and the purge below.
  const PreparedTemplates prepared =
      PrepareTemplatePath(session, templateFile, u"Script", false, true, !keepAnswer);
  run.folders.templateFolder = prepared.folder;
  if (!kept) {
    // For an unchanged set this records the matching stamp again; after Overwrite it records the
    // new one.
    CacheFileStamp(run.templateCache.get(), u"template", u"template", templateFile);
    run.templateCache->WriteCacheFile();
  }
  // Not keeping deletes the compiled .tpl files in the cache folder and their stamps in the tpl
  // group.
  if (!keepAnswer) {
    DeleteFilesByExt(session.templateCacheFolder, u"tpl");
    run.templateCache->DeleteCacheGroup(Variant(u"tpl"));
  }

  if (!prepared.unpacked)
    return endCheck(run, TemplateUnpackFailure(prepared.unpacked.failure().text));
  // An empty template folder gives an empty control file path, which is left to LoadRunControls.
  const std::u16string controlFile =
      prepared.folder.empty() ? std::u16string() : fs::joinPath(prepared.folder, u"control.xml");
  if (Expected<> loaded = LoadRunControls(run, controlFile); !loaded) {
    return endCheck(run, std::move(loaded.failure().text));
  }

  // With no extension host installed, no extension is unpacked or merged.
  if (const GenerationExtensions* extensions = Installed<GenerationExtensions>::get()) {
    for (std::int32_t i = 1; i <= extensions->count(session); ++i) {
      const std::optional<GenerationExtensions::Entry> e = extensions->seq(session, i);
      if (!e || !e->enabled) continue;
      // An empty path marks an archive name that leads outside the extensions folder, as the
      // notice below says.
      const std::u16string file = extensionArchivePath(session, *e);
      const std::u16string named = u"the extension '" + e->name + u"'";
      // What the generation would go without is told as it would be, so that the check ends as
      // the generation would.
      if (!fs::fileExists(file)) {
        run.notify(Notice::leftOut(named, file.empty()
                                              ? u"its archive name \"" + e->templateFile +
                                                    u"\" leads outside the extensions folder"
                                              : u"its archive \"" + file + u"\" is not found"));
        // Unlike the generation, the check neither asks nor disables the extension; it only tells
        // of it and moves on.
        continue;
      }
      // A result above 0 has the archive unpacked afresh; the check records no archive stamp, so
      // the generation still sees the change.
      const std::int16_t changed =
          IsArchiveChanged(run.templateCache.get(), u"extension", e->name, file);
      const Expected<> unpacked =
          PrepareTemplatePath(session, file, e->name, true, true, changed > 0).unpacked;
      if (!unpacked) {
        run.notify(Notice::leftOut(named, u"its archive \"" + file + u"\" could not be unpacked: " +
                                              unpacked.failure().text));
        continue;
      }
      // The merge goes into run.templateControls, so the walk sees the extension's controls; a
      // failed merge is told and the check goes on.
      if (const Expected<> merged = MergeExtControls(run, e->name); !merged) {
        run.notify(Notice::leftOut(named, MergeFailureReason(session, *e, merged.failure())));
      }
    }
  }

  // The language files the generation loads: one it would go without is told of as it would.
  AGPLanguage& language = SharedLanguage(session);
  // Files loaded by an earlier run are dropped before the project's list is loaded again.
  language.ResetFiles();
  for (const std::u16string& entry : ProjectLanguageFiles(proj)) {
    if (!language.Load(session.languageFolderPath + u"\\" + entry)) {
      ReportLanguageFileLeftOut(run, entry);
    }
  }

  InitScriptEngine(run);
  // Validation runs only on a started engine and only when nothing has failed yet.
  if (run.scriptEngine && !run.failure) {
    if (ScriptResult<bool> valid = run.scriptEngine->validate(); !valid.outcome)
      run.failure = std::move(valid.outcome).failure();
  }
  ClearControlItems(run);
  // This function uses the template cache no further.
  run.templateCache = nullptr;
  if (!run.failure) {
    // Only the first failure is kept: this step and the one below never replace a failure already
    // set.
    if (Expected<> loaded = CheckScriptFiles(run); !loaded) run.failure = loaded.failure();
  }

  // A path below a root the project leaves empty would stop the walk with its own error and
  // hide the validation message, which says what to set.
  const Expected<> placed = CheckOutputFolders(proj, *run.templateControls);
  if (!placed && !run.failure) run.failure = placed.failure();
  // Table conditions exist only for the walk and are reset right after it.
  run.tableConditions.emplace();
  // The walk still runs in CheckOnly mode after a validation failure; only a failed output folder
  // check skips it and gives 0.
  const std::int16_t result = placed ? GenerateAll(run, PageWalk::CheckOnly) : std::int16_t{0};
  UpdateControlItems(run);
  run.tableConditions.reset();
  // Outputs are pruned only when the host passed a list to fill.
  if (run.siteOutputs) dropSwitchedOff(proj, *run.siteOutputs);
  // The engine is reset before it is released.
  if (run.scriptEngine) {
    run.scriptEngine->Reset();
    run.scriptEngine = nullptr;
  }
  Status(session).CloseStatus();
  return result;
}

}  // namespace

// Builds a run for the project, copies the host's unpack choice and the output list pointer, which
// may be null, into it, and runs the check through runWithOutcome, which is handed the outcome to
// fill.
std::int16_t runGenerationCheck(AGP& proj, bool& keepAnswer, Expected<>& outcome,
                                NoticeList& notices, const HostRunChoices& choices,
                                std::vector<SiteOutput>* outputs) {
  GenerationRun run(proj, notices);
  run.unpackChangedTemplates = choices.unpackChangedTemplates;
  run.siteOutputs = outputs;
  return runWithOutcome(run, outcome, [&run, &keepAnswer] { return runCheck(run, keepAnswer); });
}

}  // namespace vantorel
