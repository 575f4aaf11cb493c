/*
 * Runs a full generation: a Driver takes the project through its checks, the template set and its
 * extensions, the language files and the script engines, then compiles the templates and walks the
 * pages to write the outputs. The order of its steps matters: the change flags set while the
 * extension archives, user code and control file are checked decide, in purgeCompiledTemplates,
 * whether compiled .tpl files are deleted and which stamps are recorded before compileTemplates
 * runs. Every failure lands in run.failure; most steps end the run at once, while keepFailure lets
 * it go on to compile and walk with the failure held. The free functions at the end, such as
 * LoadRunControls, InitScriptEngine and TakeTemplateName, are also called by the dry-run check.
 */
#include "generator/generation_driver.hpp"

#include <cstdint>
#include <exception>
#include <vector>

#include "agp/agp.hpp"
#include "foundation/engine_session.hpp"
#include "foundation/installation.hpp"
#include "foundation/product.hpp"
#include "foundation/question.hpp"
#include "foundation/reg_values.hpp"
#include "foundation/status.hpp"
#include "foundation/template_lookup.hpp"
#include "foundation/value_conversion.hpp"
#include "foundation/version_compare.hpp"
#include "generator/control_item_lists.hpp"
#include "generator/copy_controls.hpp"
#include "generator/extension_merge.hpp"
#include "generator/generation_extensions.hpp"
#include "generator/generation_loop.hpp"
#include "generator/generation_run.hpp"
#include "generator/output_folders.hpp"
#include "generator/output_naming.hpp"
#include "generator/output_paths.hpp"
#include "generator/run_end.hpp"
#include "generator/run_locks.hpp"
#include "generator/run_outcome.hpp"
#include "generator/run_warnings.hpp"
#include "generator/template_compiler.hpp"
#include "generator/template_freshness.hpp"
#include "generator/template_loading.hpp"
#include "model/database.hpp"
#include "model/tables.hpp"
#include "output/working_folders.hpp"
#include "platform/automation/variant_convert.hpp"
#include "platform/fs/files.hpp"
#include "platform/fs/path.hpp"
#include "platform/text/case_fold.hpp"
#include "platform/text/strings.hpp"
#include "platform/ui/ui.hpp"
#include "project/advanced_filter.hpp"
#include "project/language.hpp"
#include "project/menus.hpp"
#include "projectfile/project_file_seams.hpp"
#include "templates/control.hpp"
#include "templates/controls.hpp"
#include "templates/empty_model_list.hpp"
#include "templates/file_cache.hpp"
#include "templates/script_host.hpp"
#include "templates/stamp_cache.hpp"

namespace vantorel {

namespace {

// Loads the engine with the project's objects; a failure becomes the run's.
void initialize(AGScript& engine, GenerationRun& run) {
  AGP& proj = run.proj();
  EngineSession& session = run.session();
  ScriptOutcome started = engine.initialize(
      ScriptObjects{Ref<Object>(&proj), proj.DB(), run.templateControls,
                    Ref<Object>(&SharedLanguage(session)), ScriptCustomScriptsObject(session),
                    Ref<Object>(&SharedFilter(session)), ScriptExtensionsObject(session),
                    Ref<Object>(&SharedMenus(session))},
      run.failure.has_value(), run.notices);
  if (!started) run.failure = std::move(started).failure();
}

// True only when the user presses Yes; any other answer counts as No.
bool askYesNo(const std::u16string& text) {
  return askUser(ui::messageQuestion(text, productTitle(), ui::Buttons::YesNo)).button ==
         ui::Answer::Yes;
}

// "copy" and "folder" controls have no template to compile.
bool compiledTemplate(const AGPControl& control) {
  // Type names are compared without regard to case.
  return !equalsNoCase(control.CtrlType(), u"copy") && !equalsNoCase(control.CtrlType(), u"folder");
}

// Reads the leading decimal digits after blanks are trimmed and stops at the first other
// character, so " 12b" gives 12 and "b" gives 0. Reading also stops once the value passes 1000000,
// which keeps it in range: "99999999" stops after seven digits at 9999999.
std::int64_t versionPart(std::u16string_view part) {
  std::int32_t value = 0;
  for (const char16_t c : trimBlanks(part)) {
    if (c < u'0' || c > u'9') break;
    value = value * 10 + (c - u'0');
    if (value > 1000000) break;
  }
  return value;
}

// How the host names an extension the run went on without.
std::u16string extensionNamed(const std::u16string& name) {
  // The same phrase the check uses, so both runs tell of a left-out extension alike.
  return u"the extension '" + name + u"'";
}

// The enabled extensions whose archives exist, in sequence order.
std::vector<GenerationExtensions::Entry> presentExtensions(EngineSession& session) {
  // Called after checkExtensions has disabled the extensions it could not use, so those are no
  // longer listed.
  std::vector<GenerationExtensions::Entry> present;
  const GenerationExtensions* extensions = Installed<GenerationExtensions>::get();
  if (!extensions) return present;
  for (std::int32_t i = 1; i <= extensions->count(session); ++i) {
    const std::optional<GenerationExtensions::Entry> e = extensions->seq(session, i);
    if (e && e->enabled && fs::fileExists(extensionArchivePath(session, *e))) present.push_back(*e);
  }
  return present;
}

// Carries one generation through its steps in run(); the flags below are set by the early checks
// and read by purgeCompiledTemplates.
class Driver {
 public:
  Driver(GenerationRun& run, bool keepAnswer)
      : run_(run), proj_(run.proj()), session_(run.session()), keepAnswer_(keepAnswer) {}

  // The steps run in a fixed order; each one that does not pass ends the run with run_.failure
  // set.
  void run() {
    SaveOtherGenList(proj_);
    if (Expected<> ready = CheckComponents(); !ready) {
      end(std::move(ready.failure().text));
      return;
    }
    DefaultHeaderLogo(proj_);
    if (!checkDatabase()) return;
    if (Expected<> declared = CheckExtensionDeclarations(session_); !declared) {
      end(std::move(declared.failure().text));
      return;
    }
    if (Expected<> root = CheckOutputRoot(proj_); !root) {
      end(std::move(root.failure().text));
      return;
    }

    // The destination is locked before the template set is touched; a failure to lock ends the
    // run.
    if (Expected<> locked = LockDestination(run_); !locked) {
      end(std::move(locked.failure().text));
      return;
    }

    const std::u16string templateFile = TakeTemplateName(proj_);
    // A set that is gone must not be stood in for by what an earlier run unpacked.
    if (!trimBlanks(templateFile).empty() && !fs::fileExists(templateFile)) {
      end(TemplateNotFound(templateFile));
      return;
    }
    LockTemplateFolders(run_, templateFile);
    run_.templateCache = makeRef<AGPCache>(proj_.session(), proj_.templateInUse());
    // The set is unpacked afresh unless the project keeps it; the outcome waits in
    // templateUnpacked_ until loadControls, so extension and user code problems are met first.
    PreparedTemplates prepared =
        PrepareTemplatePath(session_, templateFile, u"Script", false, true, !keepAnswer_);
    run_.folders.templateFolder = std::move(prepared.folder);
    templateUnpacked_ = std::move(prepared.unpacked);
    // Each step returns false once it has ended the run, and the later ones are skipped.
    if (!checkExtensions() || !checkUserCode() || !loadControls() || !checkVersion()) return;
    loadCodeBase();
    if (!loadLanguages()) return;
    // Must follow the three checks that set the change flags.
    purgeCompiledTemplates();
    readUserOptions();
    if (!startEngines() || !mergeExtensions()) return;
    // An unknown control type only warns; the run goes on.
    warnUnknownTypes();
    // After a failure here the templates are still compiled, and the walk stops after the
    // database copy.
    if (!run_.failure) keepFailure(CheckScriptFiles(run_));
    // Validation runs only when nothing has failed yet, under its own status phase.
    if (!run_.failure) {
      OpenPhase(run_, u" - Validating project settings...", 2, true);
      if (run_.scriptEngine) keepFailure(run_.scriptEngine->validate().outcome);
      Status(session_).CloseStatus();
    }
    // The template's own validation explains a missing root best; this catches the rest
    // before a folder is made.
    if (!run_.failure) keepFailure(CheckOutputFolders(proj_, *run_.templateControls));
    // Two controls compiled into one function or file would silently replace each other.
    if (Expected<> distinct = CheckCompiledNames(*run_.templateControls); !distinct) {
      // The run stops before compiling; the cache is released here with no further write and the
      // engines go.
      run_.failure = std::move(distinct).failure();
      run_.templateCache = nullptr;
      run_.releaseEngines();
      return;
    }
    compileTemplates();
    generate();
    run_.templateCache = nullptr;
    run_.releaseEngines();
  }

 private:
  // Returns false so that a check can end with return end(...).
  bool end(std::u16string message) {
    run_.failure = Failure{std::move(message)};
    return false;
  }

  // The run goes on after a failed check; its message is what the run ends with.
  void keepFailure(Expected<> checked) {
    // A later failure replaces one already held, so callers that want the first one test
    // run_.failure before calling.
    if (!checked) run_.failure = std::move(checked).failure();
  }

  bool checkDatabase() {
    const Ref<AGPDatabase> db = proj_.DB();
    if (!db) return end(productTitle() + u": Database not loaded! Generation aborted!");
    // A database with no tables also ends the run.
    if (db->tables().count() < 1) {
      return end(productTitle() + u": No tables found in the Database! Generation aborted!");
    }
    return true;
  }

  // Reads IsArchiveChanged as -1 for a missing archive and above 0 for a changed one. Any
  // extension disabled or changed here, or a change in the enabled list, sets extensionsChanged_,
  // which makes purgeCompiledTemplates delete the compiled templates.
  bool checkExtensions() {
    GenerationExtensions* extensions = Installed<GenerationExtensions>::get();
    std::u16string enabledList;
    if (extensions) {
      for (std::int32_t i = 1; i <= extensions->count(session_); ++i) {
        const std::optional<GenerationExtensions::Entry> e = extensions->seq(session_, i);
        if (!e || !e->enabled) continue;
        const std::u16string file = extensionArchivePath(session_, *e);
        const std::int16_t r =
            IsArchiveChanged(run_.templateCache.get(), u"extension", e->name, file);
        // Yes disables the extension and tells of it; No ends the run.
        if (r == -1) {
          if (!askYesNo(u"The '" + e->name +
                        u"' extension is not found! Do you want to ignore the extension and "
                        u"continue generation?")) {
            return end(productTitle() + u" - Error in loading the '" + e->name +
                       u"' extension. Generation aborted.");
          }
          extensions->setEnabled(session_, e->name, false);
          extensionsChanged_ = true;
          run_.notify(Notice::leftOut(extensionNamed(e->name),
                                      file.empty()
                                          ? u"its archive name \"" + e->templateFile +
                                                u"\" leads outside the extensions folder"
                                          : u"its archive \"" + file + u"\" is not found"));
        }
        const Expected<> unpacked =
            PrepareTemplatePath(session_, file, e->name, true, true, r > 0).unpacked;
        if (!unpacked) {
          // What an earlier archive left is gone; the run goes on without the extension.
          extensions->setEnabled(session_, e->name, false);
          extensionsChanged_ = true;
          unpackFailed_ = true;
          run_.notify(Notice::leftOut(
              extensionNamed(e->name),
              u"its archive \"" + file + u"\" could not be unpacked: " + unpacked.failure().text));
          run_.notify(Notice{productTitle() + u": Load extension '" + e->name +
                                 u"' failed. Extension is disabled.",
                             {},
                             ui::Icon::Exclamation});
          continue;
        }
        // An archive unpacked afresh holds files stamped, to the second, perhaps as the compiled
        // templates were: only a rebuild is sure to use them.
        if (r > 0 || (r != -1 && !ExtFilesUnchanged(run_, e->name))) extensionsChanged_ = true;
      }
      // The enabled names are listed after the loop above has disabled some, one per line in
      // sequence order.
      for (std::int32_t i = 1; i <= extensions->count(session_); ++i) {
        const std::optional<GenerationExtensions::Entry> e = extensions->seq(session_, i);
        if (!e || !e->enabled) continue;
        if (!enabledList.empty()) enabledList += u"\r\n";
        enabledList += e->name;
      }
    }
    // A list unlike the cached one, say "A" after a run with "A\r\nB", drops the extension group
    // and forces the compiled templates to go.
    if (!run_.templateCache->MatchCacheGroup(Variant(u"extension"), Variant(enabledList))) {
      run_.templateCache->DeleteCacheGroup(Variant(u"extension"));
      extensionsChanged_ = true;
    }
    return true;
  }

  bool checkUserCode() {
    const std::int16_t r =
        IsFileChanged(run_.templateCache.get(), u"usercode", u"usercode", proj_.UserCodePath());
    if (r == -1) return end(productTitle() + u": User code file not found! Generation aborted!");
    // Any result other than 0 counts as a change of the user code file.
    userCodeChanged_ = r != 0;
    return true;
  }

  bool loadControls() {
    const std::u16string& templateFolder = run_.folders.templateFolder;
    // An empty template folder leaves the control file path empty.
    controlFile_ =
        templateFolder.empty() ? std::u16string() : fs::joinPath(templateFolder, u"control.xml");
    // The template set's unpack failure is reported here, before the control file is looked for.
    if (!templateUnpacked_) return end(TemplateUnpackFailure(templateUnpacked_.failure().text));
    const std::int16_t r =
        IsFileChanged(run_.templateCache.get(), u"control", u"control", controlFile_);
    if (r == -1) return end(productTitle() + u": control file not found! Generation aborted!");
    controlChanged_ = r != 0;
    // LoadRunControls already puts the product title in front and keeps the number; only the text
    // is used here.
    if (Expected<> loaded = LoadRunControls(run_, controlFile_); !loaded) {
      return end(std::move(loaded.failure().text));
    }
    return true;
  }

  bool checkVersion() {
    const std::u16string& version = run_.templateControls->ProdVersion();
    // Above 0 means a template newer in its major part than the software, below 0 an older
    // template; see CompareTemplateVersion.
    const int verdict = CompareTemplateVersion(version, installation().shortVersion);
    if (verdict > 0) {
      return end(productTitle() + u": Template version (" + version +
                 u") newer than software version (" + proj_.FullVersion() +
                 u")! Generation aborted!");
    }
    if (verdict < 0) {
      return end(productTitle() + u": Template version (" + version +
                 u") older than minimum required (" + installation().shortVersion +
                 u")! Generation aborted!");
    }
    return true;
  }

  // The user's code base, for the templates' snippets; a bad file keeps the last good one.
  void loadCodeBase() {
    // The path comes from the general key under HKCU; an empty or missing path, or a host without
    // extensions, leaves the code base as it was.
    const std::u16string path = toString(GetRegValue(
        session_, Variant(u"HKCU"), Variant(installation().generalKey), Variant(u"CodeBase")));
    GenerationExtensions* extensions = Installed<GenerationExtensions>::get();
    if (extensions && !path.empty() && fs::fileExists(path))
      extensions->loadCodeBase(session_, path);
  }

  bool loadLanguages() {
    AGPLanguage& language = SharedLanguage(session_);
    language.ResetFiles();
    // The setting read depends on MultiLanguage, as in ProjectLanguageFiles, which reads the same
    // list again and splits it at commas.
    const bool multi = projectSettingFlag(proj_, u"MultiLanguage");
    std::u16string list =
        projectSettingText(proj_, multi ? u"LanguageFiles" : u"DefaultLanguageFile");
    if (!list.empty()) {
      std::vector<std::u16string> entries = ProjectLanguageFiles(proj_);
      for (std::u16string& entry : entries) {
        if (language.Load(session_.languageFolderPath + u"\\" + entry)) continue;
        // Continuing clears the entry, so it is left out when the list is written back below.
        if (!askYesNo(u"Load language file '" + entry +
                      u"' failed! Do you want to ignore the language file and continue "
                      u"generation?")) {
          return end(productTitle() + u" - Error in loading the language file '" + entry +
                     u"'. Generation aborted.");
        }
        ReportLanguageFileLeftOut(run_, entry);
        entry.clear();
      }
      // Only a multi-language project has its list rewritten: with "en.xml,fr.xml" and fr.xml
      // dropped, LanguageFiles becomes "en.xml". If every entry was dropped the list is empty and
      // the check below ends the run.
      if (multi) {
        list.clear();
        for (const std::u16string& entry : entries) {
          if (entry.empty()) continue;
          if (!list.empty()) list += u",";
          list += entry;
        }
        proj_.SetV(u"LanguageFiles", Variant(list));
      }
    }
    // Also reached when the project names no language file at all.
    if (list.empty()) {
      return end(productTitle() + u": No language file specified in project! Generation aborted!");
    }
    return true;
  }

  void purgeCompiledTemplates() {
    // Compiled templates survive only when the set was kept and no extension, user code or control
    // file changed.
    if (keepAnswer_ && !extensionsChanged_ && !userCodeChanged_ && !controlChanged_) return;
    DeleteFilesByExt(session_.templateCacheFolder, u"tpl");
    run_.templateCache->DeleteCacheGroup(Variant(u"tpl"));
    // The stamps of what changed are recorded now, so the next run finds them unchanged; stamps of
    // unchanged inputs stay as they are.
    if (extensionsChanged_) {
      for (const GenerationExtensions::Entry& e : presentExtensions(session_)) {
        CacheArchiveStamp(run_.templateCache.get(), u"extension", e.name,
                          extensionArchivePath(session_, e));
        CacheExtFiles(run_, e.name);
      }
    }
    if (userCodeChanged_)
      CacheFileStamp(run_.templateCache.get(), u"usercode", u"usercode", proj_.UserCodePath());
    if (controlChanged_)
      CacheFileStamp(run_.templateCache.get(), u"control", u"control", controlFile_);
  }

  void readUserOptions() {
    const auto general = [this](std::u16string_view name) {
      return GetRegValue(session_, Variant(u"HKCU"), Variant(installation().generalKey),
                         Variant(name));
    };
    // The registry values are converted to a Boolean and a Long before they are stored on the
    // project and the session.
    proj_.setBackupFileFlag(toBool(ConvertSetting(general(u"BackupFile"), Variant(u"Boolean"))));
    session_.scriptEngineTimeout =
        toLong(ConvertSetting(general(u"ScriptEngineTimeout"), Variant(u"Long")));
  }

  bool startEngines() {
    OpenPhase(run_, u" - Initializing VBScript Engine...", 2, true);
    // The shared filter is loaded before the engines are handed it.
    SharedFilter(session_).load();
    InitScriptEngine(run_);
    // The expression engine is made only once per run and only when the script engine started.
    if (!run_.failure && !run_.exParseEngine) {
      run_.setExParseEngine(makeRef<AGScript>(Ref<EngineSession>(&session_)));
      // If it cannot start, both engines are dropped and the run ends.
      if (!run_.exParseEngine->IsInitialized()) {
        Status(session_).CloseStatus();
        run_.scriptEngine = nullptr;
        run_.setExParseEngine(nullptr);
        return end(productTitle() + u": The expression engine could not be started.");
      }
      initialize(*run_.exParseEngine, run_);
    }
    if (!run_.failure) {
      for (const GenerationExtensions::Entry& e : presentExtensions(session_)) {
        // joinInside gives nothing for a name that leads outside the work folder, and that
        // extension is skipped.
        const std::optional<std::u16string> folder =
            fs::joinInside(session_.extensionWorkFolder, e.name);
        if (!folder) continue;
        const std::u16string userCode = fs::joinPath(*folder, u"usercode.vbs");
        // Each extension's code is added; the last failure is the one reported.
        if (fs::fileExists(userCode)) {
          keepFailure(run_.scriptEngine->addUserCode(userCode, run_.notices));
        }
        const std::u16string language = fs::joinPath(*folder, u"lang.xml");
        // An extension's lang.xml is added to the shared language after the project's files were
        // loaded.
        if (fs::fileExists(language)) SharedLanguage(session_).LoadExtension(language);
      }
    }
    Status(session_).CloseStatus();
    // On any failure here the cache is released without a write and the engines go.
    if (run_.failure) {
      run_.templateCache = nullptr;
      run_.releaseEngines();
      return false;
    }
    return true;
  }

  bool mergeExtensions() {
    OpenPhase(run_, u" - Merging extensions...", 2, true);
    bool allMerged = true;
    for (const GenerationExtensions::Entry& e : presentExtensions(session_)) {
      const Expected<> merged = MergeExtControls(run_, e.name);
      if (merged) continue;
      // A failed extension is disabled, and its stamp is deleted from the cache.
      Installed<GenerationExtensions>::get()->setEnabled(session_, e.name, false);
      run_.notify(Notice::leftOut(extensionNamed(e.name),
                                  MergeFailureReason(session_, e, merged.failure())));
      run_.templateCache->DeleteCache(Variant(u"extension"), Variant(e.name));
      // A control file of another kind (kControlFileForeign) is called incorrect; any other
      // failure is called a failed load.
      const bool foreign = merged.failure().number == kControlFileForeign;
      run_.notify(Notice{
          productTitle() + (foreign ? u": Incorrect extension '" : u": Load extension '") + e.name +
              (foreign ? u"' used. Extension is disabled." : u"' failed. Extension is disabled."),
          {},
          ui::Icon::Exclamation});
      allMerged = false;
    }
    Status(session_).CloseStatus();
    // The user is asked when a merge failed here or an archive could not be unpacked in
    // checkExtensions.
    if (allMerged && !unpackFailed_) return true;
    if (askYesNo(u"Some extensions are disabled due to error in loading the extensions. Do you "
                 u"want to continue generation?")) {
      return true;
    }
    run_.failure = Failure{productTitle() + u" - Error in loading extensions. Generation aborted."};
    // The cache is written before the run ends, keeping the stamps deleted above out of it.
    run_.templateCache->WriteCacheFile();
    run_.templateCache = nullptr;
    run_.releaseEngines();
    return false;
  }

  // A control of a type the loop does not know makes nothing; its author hears of it.
  void warnUnknownTypes() {
    static constexpr std::u16string_view kKnown[] = {u"copy",  u"field",  u"folder", u"function",
                                                     u"other", u"report", u"simple", u"table"};
    for (const Ref<AGPControl>& control : run_.templateControls->items()) {
      const std::u16string& type = control->CtrlType();
      bool known = false;
      // Types are matched without regard to case.
      for (const std::u16string_view k : kKnown) known = known || equalsNoCase(type, k);
      if (known) continue;
      WarnOnce(run_, productTitle() + u": Control \"" + control->CtrlID() +
                         u"\" has the unknown type \"" + type + u"\"; it makes no output.");
    }
  }

  void compileTemplates() {
    OpenPhase(run_, u" - Validating control.xml...", 2, true);
    // The progress counters start from 0 for each compile.
    run_.compileProgressCount = 0;
    run_.compileProgressTotal = 0;
    // A control compiled from its input files alone has no sessions to count, and must still
    // be compiled when it is out of date.
    bool anyOutdated = false;
    const std::vector<Ref<AGPControl>> controls = run_.templateControls->items();
    // Only controls with a template count; copy and folder controls are passed over.
    for (const Ref<AGPControl>& control : controls) {
      if (!compiledTemplate(*control) ||
          !IsTplOutdated(session_, run_.folders, run_.templateCache.get(), *control))
        continue;
      anyOutdated = true;
      run_.compileProgressTotal += control->Sessions()->Count();
    }
    Status(session_).CloseStatus();
    // When nothing is out of date, the file cache and the compiled templates are left as they are.
    if (!anyOutdated) return;

    OpenPhase(run_, u" - Loading template...", 2, true);
    // The file cache is refilled with the files of every control with a template, not only the
    // outdated ones.
    run_.fileCache->Clear();
    for (const Ref<AGPControl>& control : controls) {
      if (compiledTemplate(*control))
        LoadCtrlTplFiles(session_, *run_.fileCache, run_.folders, *control);
    }
    Status(session_).CloseStatus();

    OpenPhase(run_, u" - Creating Cache Files...", 3, true);
    AGPStatus& status = Status(session_);
    for (const Ref<AGPControl>& control : controls) {
      if (!compiledTemplate(*control)) continue;
      // A cancel from the status window raises before the next control; yielding lets the host
      // handle its window.
      if (status.StatusIsCancelled()) RaiseCancelled(session_);
      ui::yieldToHost();
      // A control switched off for generation is not built.
      if (!control->CtrlGen()) continue;
      std::u16string label = control->CtrlID();
      // A control "list" with tag extension "asp" is shown as "Loading list(asp) script...".
      if (!control->CtrlTagExt().empty()) label += u"(" + control->CtrlTagExt() + u")";
      status.DispStatus(Variant(u"Loading " + label + u" script..."));
      // Every switched-on control with a template goes to BuildTemplateScript, outdated or not.
      BuildTemplateScript(run_, *control, GetTplFileName(session_, *control));
    }
    status.CloseStatus();

    // Every file in the cache folder but .xml files is stamped in the tpl group; a name without a
    // dot has no extension and is stamped too.
    for (const std::u16string& name : fs::listFiles(session_.templateCacheFolder)) {
      const std::size_t dot = name.rfind(u'.');
      const std::u16string ext = dot == std::u16string::npos ? u"" : name.substr(dot + 1);
      if (ext != u"xml")
        CacheFileStamp(run_.templateCache.get(), u"tpl", name,
                       fs::joinPath(session_.templateCacheFolder, name));
    }
    // Written last, so the stamps cover the templates just built.
    run_.templateCache->WriteCacheFile();
  }

  void generate() {
    OpenPhase(run_, u" - Generating " + installation().techName + u" Scripts...", 3, false);
    // Nothing is made for a run that did not pass validation.
    if (!run_.failure) CreateOutputFolders(run_);
    SharedMenus(session_).Sort();
    // Outputs are held back during the walk and committed after it.
    run_.deferOutputs = true;
    static_cast<void>(GenerateAll(run_, PageWalk::Generate));
    run_.commitOutputs();
    Status(session_).CloseStatus();
  }

  GenerationRun& run_;
  AGP& proj_;
  EngineSession& session_;
  // The project's keep-or-update answer: unless it keeps, the template set is unpacked afresh
  // and its compiled templates go.
  bool keepAnswer_;
  // Set by loadControls and used again when purgeCompiledTemplates stamps the control file.
  std::u16string controlFile_;
  // Set when an extension was disabled, its archive or files changed, or the enabled list differs
  // from the cache.
  bool extensionsChanged_ = false;
  // An extension whose archive could not be unpacked was disabled.
  bool unpackFailed_ = false;
  // Whether the template set's archive was unpacked; a failure stops the run at its controls.
  Expected<> templateUnpacked_;
  // Set by checkUserCode for any result other than 0; it makes the compiled templates go and the
  // user code stamp be recorded.
  bool userCodeChanged_ = false;
  // Set by loadControls for any result other than 0, with the same effect for the control file.
  bool controlChanged_ = false;
};

}  // namespace

// Loader warnings are told whether or not the load succeeded. The message calls the file invalid
// for kControlFileForeign and a failed load otherwise, adds the loader's text on a new line when
// there is one, and keeps the failure's number.
Expected<> LoadRunControls(GenerationRun& run, const std::u16string& file) {
  const Expected<> loaded = run.templateControls->loadControlFile(file);
  for (const std::u16string& warning : run.templateControls->loadWarnings()) {
    run.notify(Notice::warning(warning));
  }
  if (loaded) return {};
  const Failure& fault = loaded.failure();
  std::u16string message =
      productTitle() +
      (fault.number == kControlFileForeign
           ? u": Control file is invalid! Please check if the correct template file is in use!"
           : u": Load control file failed! Please check if the correct template file is in use!");
  if (!fault.text.empty()) message += u"\r\n" + fault.text;
  return Failure{std::move(message), fault.number};
}

// A failure already held is kept; the start failure is recorded only when there is none.
void InitScriptEngine(GenerationRun& run) {
  run.scriptEngine = makeRef<AGScript>(Ref<EngineSession>(&run.session()));
  if (run.scriptEngine->IsInitialized()) {
    initialize(*run.scriptEngine, run);
    return;
  }
  // On a failed start the status window closes and the engine is dropped.
  Status(run.session()).CloseStatus();
  run.scriptEngine = nullptr;
  if (!run.failure)
    run.failure = Failure{productTitle() + u": The script engine could not be started."};
}

std::u16string TemplateNotFound(std::u16string_view templateFile) {
  // A blank name gets its own message, since there is no file to name.
  if (trimBlanks(templateFile).empty()) {
    return productTitle() +
           u": Template file not found! The project names no template set (\"Template\" is "
           u"empty). Generation aborted!";
  }
  return productTitle() + u": Template file \"" + std::u16string(templateFile) +
         u"\" not found! Generation aborted!";
}

// A bare name is looked up with BundledTemplateSet. templateInUse becomes the file name and full
// path only when the result holds a separator, so "C:\sets\blue.zip" gives {"blue.zip",
// "C:\sets\blue.zip"}, and a name without one leaves it unchanged.
std::u16string TakeTemplateName(AGP& proj) {
  std::u16string templateFile = projectSettingText(proj, u"Template");
  // A name without a folder is one of the sets shipped in the data folder, wherever that is.
  if (!trimBlanks(templateFile).empty() &&
      templateFile.find_first_of(u"\\/") == std::u16string::npos) {
    templateFile = BundledTemplateSet(trimBlanks(templateFile));
  }
  const std::size_t at = templateFile.find_last_of(u"\\/");
  if (at != std::u16string::npos)
    proj.templateInUse() = {templateFile.substr(at + 1), templateFile};
  return templateFile;
}

std::u16string TemplateUnpackFailure(const std::u16string& cause) {
  return productTitle() + u": The template file cannot be used! " + cause + u" Generation aborted!";
}

void DefaultHeaderLogo(AGP& proj) {
  // The project's own logo wins; only an empty one is filled from the registry, whose value may
  // itself be empty.
  if (!projectSettingText(proj, u"HeaderLogo").empty()) return;
  const Variant logo = GetRegValue(proj.session(), Variant(u"HKCU"),
                                   Variant(installation().projectKey), Variant(u"HeaderLogo"));
  proj.SetV(u"HeaderLogo", Variant(toString(logo)));
}

std::vector<std::u16string> ProjectLanguageFiles(AGP& proj) {
  const bool multi = projectSettingFlag(proj, u"MultiLanguage");
  const std::u16string list =
      projectSettingText(proj, multi ? u"LanguageFiles" : u"DefaultLanguageFile");
  // Entries are split at commas and not trimmed; an empty setting gives no entries.
  if (list.empty()) return {};
  return split(list, u",");
}

void ReportLanguageFileLeftOut(GenerationRun& run, const std::u16string& entry) {
  // A site without its texts is not a whole site, whoever let the run go on.
  run.notify(Notice::leftOut(u"the language file '" + entry + u"'",
                             u"it could not be loaded from the language folder \"" +
                                 run.session().languageFolderPath + u"\""));
}

// With keep set, the caption is stored in run.statusText. Variant 2 shows the second status window
// with a wait line; any other value shows the third.
void OpenPhase(GenerationRun& run, std::u16string_view phaseText, int variant, bool keep) {
  AGP& proj = run.proj();
  const std::u16string caption = productTitle() + std::u16string(phaseText);
  if (keep) run.statusText = caption;
  AGPStatus& status = Status(run.session());
  if (variant == 2) {
    status.ShowStatus2(Variant(proj.lhWnd()), Variant(caption));
    status.DispStatus(Variant(u"Please wait..."));
  } else {
    status.ShowStatus3(Variant(proj.lhWnd()), Variant(caption));
  }
}

// Compares the first two parts, each read by versionPart. Template "5.1" against "5.0" gives 0,
// "6.0" against "5.2" gives 1, and "5.0" against "5.1" gives -1.
int CompareTemplateVersion(std::u16string_view templateVersion, std::u16string_view shortVersion) {
  // A version without parts has the major part 0; a newer minor part is still usable.
  const std::optional<VersionDifference> difference =
      firstVersionDifference(templateVersion.empty() ? u"0" : templateVersion,
                             shortVersion.empty() ? u"0" : shortVersion, 2, versionPart);
  if (!difference) return 0;
  if (!difference->newer) return -1;
  return difference->part == 0 ? 1 : 0;
}

// Builds the run with the output list pointer, which may be null, and runs a Driver with the
// project's keep answer inside runWithOutcome.
void runGeneration(AGP& proj, bool keepAnswer, Expected<>& outcome, NoticeList& notices,
                   std::vector<SiteOutput>* outputs) {
  GenerationRun run(proj, notices);
  run.siteOutputs = outputs;
  runWithOutcome(run, outcome, [&run, keepAnswer] { Driver(run, keepAnswer).run(); });
}

}  // namespace vantorel
