/*
 * Each AGScript runs scripts on three VBScript engines: main_ compiles and runs templates and user
 * code, check_ compiles user code first, and validation_ runs the validation procedures.
 * initialize resets them, gives all three the project objects, then loads system, validation and
 * user code in that order. Later calls wrap script work in attemptScript and ScriptReport, so
 * raised errors and ProjErr reports both return as the call's outcome, formatted by
 * scriptErrorText.
 */
#include "templates/script_host.hpp"

#include <exception>
#include <utility>

#include "agp/agp.hpp"
#include "foundation/engine_session.hpp"
#include "foundation/installation.hpp"
#include "foundation/product.hpp"
#include "foundation/reg_values.hpp"
#include "platform/automation/automation_error.hpp"
#include "platform/automation/class_info.hpp"
#include "platform/automation/variant_convert.hpp"
#include "platform/fs/files.hpp"
#include "platform/fs/path.hpp"
#include "platform/text/case_fold.hpp"
#include "platform/text/strings.hpp"
#include "platform/text/unicode.hpp"
#include "templates/controls.hpp"
#include "templates/output_builder.hpp"
#include "templates/script_calls.hpp"
#include "templates/script_files.hpp"

namespace vantorel {

namespace {

constexpr std::u16string_view kCrLf = u"\r\n";
constexpr char16_t kUserModule[] = u"$User";
constexpr char16_t kLoadCurrent[] = u"zt_LoadCurrent";

// The objects its scripts create belong to the host's session.
Ref<vbs::ScriptControl> newEngine(const Ref<EngineSession>& session) {
  Ref<vbs::ScriptControl> engine = makeRef<vbs::ScriptControl>(Ref<CreationContext>(session));
  engine->setLanguage(u"VBScript");
  engine->reset();
  // The builder compiled templates write into; a system code that brings its own class of
  // that name has its own.
  engine->engine().addClass(u"StringBuilder",
                            [] { return Ref<Object>(makeRef<TemplateOutputBuilder>()); });
  return engine;
}

std::u16string generalValue(EngineSession& session, std::u16string_view name) {
  // Any failure reading the setting yields an empty text, which callers treat as unset.
  try {
    return toString(
        GetRegValue(session, Variant(u"HKCU"), Variant(installation().generalKey), Variant(name)));
  } catch (const std::exception&) {
    return {};
  }
}

// The main engine's limit for one template run. 0 is what a missing setting reads as; it gets
// the control's default rather than stopping every script at once or never stopping one.
std::int32_t effectiveTimeout(std::int32_t milliseconds) {
  // Positive values and the no-timeout value pass through; 0 and any other negative value, say -5,
  // become vbs::kDefaultTimeout.
  if (milliseconds > 0 || milliseconds == vbs::kNoTimeout) return milliseconds;
  return vbs::kDefaultTimeout;
}

}  // namespace

namespace templates {

std::u16string scriptErrorOf(vbs::ScriptControl& engine, vbs::ScriptError fallback,
                             std::u16string_view file) {
  // The engine's own Error wins when its number is nonzero; only a cleared Error falls back to the
  // error the call raised.
  vbs::ScriptError error = engine.error()->value();
  if (error.number == 0) error = std::move(fallback);
  return scriptErrorText(error, file);
}

ScriptReport::ScriptReport(EngineSession& session)
    : session_(session), before_(session.lastErrorText) {}

bool ScriptReport::pending() const {
  const std::u16string& now = session_.lastErrorText;
  // A report counts only when ProjErr is non-empty and differs from its text at construction, so a
  // text left over from before is not taken again.
  return !now.empty() && now != before_;
}

ScriptOutcome ScriptReport::finish(ScriptOutcome outcome) {
  if (pending()) {
    // ProjErr goes back to its earlier text either way; the report becomes the outcome only when
    // the call itself succeeded, so a raised error takes precedence.
    std::u16string reported = std::exchange(session_.lastErrorText, before_);
    if (outcome.ok()) outcome = Failure{std::move(reported)};
  }
  return outcome;
}

}  // namespace templates

std::u16string scriptErrorText(const vbs::ScriptError& error, std::u16string_view file) {
  std::u16string text = productTitle();
  if (!file.empty()) {
    // Only the leaf name is shown, split at either slash, so "C:\t\a.vbs" shows "(a.vbs)".
    const std::size_t cut = file.find_last_of(u"\\/");
    text += u" (";
    text += cut == std::u16string_view::npos ? file : file.substr(cut + 1);
    text += u")";
  }
  text += u": " + error.source + u" (" + toU16(error.number) + u")";
  if (error.line != 0) text += u", line " + toU16(error.line);
  if (error.column != 0) text += u", column " + toU16(error.column);
  text += kCrLf;
  if (!error.description.empty()) {
    text += u"Description: " + error.description;
    text += kCrLf;
  }
  if (!error.text.empty()) text += u"Text: " + error.text;
  return text;
}

AGScript::AGScript(Ref<EngineSession> session)
    : session_(std::move(session)), scrpt_(makeRef<AGUserScript>()) {
  // If any engine cannot be created, all three are null, and the script methods below check for
  // that and return early.
  try {
    main_ = newEngine(session_);
    check_ = newEngine(session_);
    validation_ = newEngine(session_);
  } catch (const std::exception&) {
    main_ = check_ = validation_ = nullptr;
  }
  readLocaleFlag();
  paths_.sysCode = generalValue(*session_, u"SYSCODE");
  paths_.sysCodePrefix = generalValue(*session_, u"SYSCODEPREFIX");
  paths_.sysCodeSuffix = generalValue(*session_, u"SYSCODESUFFIX");
  paths_.userCode = generalValue(*session_, u"USERCODE");
  paths_.validateCode = generalValue(*session_, u"VALIDATECODE");
}

AGScript::~AGScript() = default;

const ClassInfo& AGScript::classInfo() const noexcept {
  return MemberTable<AGScript>::get(u"AGScript");
}

void AGScript::readLocaleFlag() {
  // A configured ConvertBoolean setting decides the flag; otherwise a probe on main_ checks
  // whether CStr(True) gives "True" under locale 1033, and a mismatch marks the locale as
  // non-English.
  const std::u16string configured = generalValue(*session_, u"ConvertBoolean");
  if (!configured.empty()) {
    try {
      nonEnglishLocale_ = toBool(Variant(configured));
    } catch (const std::exception&) {
      nonEnglishLocale_ = false;
    }
    return;
  }
  if (!main_) return;
  try {
    Ref<vbs::ScriptModule> test = main_->modules()->add(u"test");
    test->addCode(std::u16string(u"Function CheckBoolean()\r\nSetLocale(1033)\r\n") +
                  u"CheckBoolean = (CStr(True) = \"True\")\r\nEnd Function");
    nonEnglishLocale_ = !toBool(test->run(u"CheckBoolean"));
  } catch (const std::exception&) {
    nonEnglishLocale_ = false;
  }
}

ScriptOutcome AGScript::initialize(const ScriptObjects& objects, bool systemCodeOnly,
                                   NoticeList& tell) {
  if (!main_) return {};
  // The engines are reset before objects are added again, so initialize can start over on engines
  // already used.
  Reset();
  project_ = objects.PROJ;
  const std::pair<const char16_t*, Ref<Object>> named[] = {
      {u"PROJ", objects.PROJ},
      {u"DB", objects.DB},
      {u"Controls", objects.controls},
      {u"LANGUAGE", objects.Lang},
      {u"SCRPT", scrpt_},
      {u"EXTS", objects.EXTS},
      {u"MENULIST", objects.MenuList},
      {u"CUSTOMSCRIPTS", objects.customscripts},
      {u"FILTERS", objects.filter},
  };
  // All three engines get the same names, so system, user and validation code see one set of
  // objects; a failing addObject skips only that name.
  for (vbs::ScriptControl* engine : {main_.get(), check_.get(), validation_.get()}) {
    for (const auto& [name, object] : named) {
      // Nothing (a project without a database) cannot be added; scripts then find the name
      // undefined, which the built-in code tests with IsObject.
      if (!object) continue;
      try {
        engine->addObject(name, object, false);
      } catch (const std::exception&) {
      }
    }
  }
  templates::ScriptReport report(*session_);
  ScriptOutcome loaded = loadSystemCode(tell);
  // Validation and user code load only while nothing has failed and no ProjErr report is pending;
  // systemCodeOnly stops after the system code.
  if (loaded.ok() && !report.pending() && !systemCodeOnly) loaded = loadValidationCode(tell);
  if (loaded.ok() && !report.pending() && !systemCodeOnly) loaded = loadUserCode(tell);
  return report.finish(std::move(loaded));
}

void AGScript::Reset() {
  project_ = nullptr;
  for (vbs::ScriptControl* engine : {main_.get(), check_.get(), validation_.get()}) {
    if (!engine) continue;
    try {
      engine->reset();
    } catch (const std::exception&) {
    }
  }
}

ScriptOutcome AGScript::loadUserCode(NoticeList& tell) {
  // With no user code path the text is a single VBScript comment line, so the user module is still
  // compiled; a missing file reads as empty and its notice goes to tell.
  userCodeText_ = paths_.userCode.empty() ? std::u16string(u"'Please enter your script here")
                                          : readScriptFile(paths_.userCode, tell);
  return addUserText(userCodeText_, paths_.userCode);
}

ScriptOutcome AGScript::addUserText(const std::u16string& text, const std::u16string& file) {
  if (!check_ || !main_) return {};
  templates::ScriptReport report(*session_);
  Ref<vbs::ScriptModule> module;
  // The text is compiled first in check_, into the $User module (reused when it exists), so a
  // compile error fails the call before main_ sees the code.
  ScriptOutcome compiled = templates::attemptScript(*check_, file, [&] {
    std::optional<vbs::Module> existing = check_->engine().findModule(kUserModule);
    module = existing ? check_->modules()->item(Variant(kUserModule))
                      : check_->modules()->add(kUserModule);
    module->addCode(text);
  });
  if (!compiled) return report.finish(std::move(compiled));
  try {
    main_->addCode(text);
  } catch (const std::exception&) {
    // The check engine compiled it; what fails here is a clash with the system code, which the
    // templates would meet anyway.
  }
  // The whole user module is walked, so procedures from earlier calls are passed to SCRPT again
  // along with the new ones.
  if (std::optional<vbs::Module> m = check_->engine().findModule(kUserModule)) {
    for (const vbs::ProcedureInfo& p : m->procedures()) scrpt_->AddUserModule(p.name);
  }
  return report.finish({});
}

ScriptOutcome AGScript::addUserCode(const std::u16string& file, NoticeList& tell) {
  return addUserText(readScriptFile(file, tell), file);
}

ScriptOutcome AGScript::addTemplateScript(const std::u16string& file, NoticeList& tell) {
  if (!main_) return {};
  const std::u16string text = readScriptFile(file, tell);
  templates::ScriptReport report(*session_);
  return report.finish(templates::attemptScript(*main_, file, [&] { main_->addCode(text); }));
}

bool AGScript::ModuleExist(const std::u16string& sModule) {
  if (!main_) return false;
  // Only main_'s global module is searched, ignoring case, which is why UserModuleExist gives the
  // same answer.
  for (const vbs::ProcedureInfo& p : main_->engine().globalModule().procedures()) {
    if (equalsNoCase(p.name, sModule)) return true;
  }
  return false;
}

bool AGScript::UserModuleExist(const std::u16string& sModule) {
  return ModuleExist(sModule);
}

ScriptResult<bool> AGScript::validate() {
  if (!validation_) return {false, {}};
  templates::ScriptReport report(*session_);
  // Procedures run in list order; the first that raises or returns a value other than true ends
  // validation.
  for (const std::u16string& name : validationProcedures_) {
    Variant result;
    if (ScriptOutcome ran =
            templates::attemptScript(*validation_, name, [&] { result = validation_->run(name); });
        !ran)
      return {false, report.finish(std::move(ran))};
    bool passed = false;
    try {
      passed = toBool(result);
    } catch (const std::exception&) {
      passed = false;
    }
    if (!passed) {
      ScriptOutcome reported = report.finish({});
      // A ProjErr report from the script replaces the generic "failed" text.
      if (reported.ok())
        reported = Failure{productTitle() + u": Validation module (" + name + u") failed"};
      return {false, std::move(reported)};
    }
  }
  return {true, report.finish({})};
}

ScriptResult<Variant> AGScript::runModule(const std::u16string& module) {
  lastResult_ = Variant();
  if (!main_) return {lastResult_, {}};
  templates::ScriptReport report(*session_);
  try {
    // zt_LoadCurrent runs before each module; any failure it raises is ignored.
    main_->run(kLoadCurrent);
  } catch (const std::exception&) {
  }
  ScriptOutcome ran =
      templates::attemptScript(*main_, module, [&] { lastResult_ = main_->run(module); });
  return {lastResult_, report.finish(std::move(ran))};
}

ScriptResult<std::u16string> AGScript::buildNewCode(const std::u16string& id,
                                                    const std::u16string& script,
                                                    std::int16_t initType, std::int32_t timeout) {
  if (!main_) return {script, {}};
  // initType 0 always recompiles; any other value compiles only an id not yet seen, so a second
  // call with initType 1 for the same id just reruns the stored function.
  const bool add = initType == 0 || !compiled_.contains(id);
  try {
    main_->setTimeout(effectiveTimeout(timeout));
  } catch (const std::exception&) {
  }
  templates::ScriptReport report(*session_);
  if (add) {
    compiled_[id] = script;
    ++compileCount_;
    if (ScriptOutcome compiled =
            templates::attemptScript(*main_, id, [&] { main_->addCode(script); });
        !compiled)
      return {{}, report.finish(std::move(compiled))};
  }
  std::u16string result;
  ScriptOutcome ran =
      templates::attemptScript(*main_, id, [&] { result = takeText(main_->run(id)); });
  return {std::move(result), report.finish(std::move(ran))};
}

std::u16string AGScript::diagnosticFolder() const {
  // The project's Destination is used when it is not blank; otherwise the session's destination
  // folder is used, both trimmed.
  if (AGP* project = dynamic_cast<AGP*>(project_.get())) {
    const std::u16string destination(trimBlanks(project->Destination()));
    if (!destination.empty()) return destination;
  }
  return std::u16string(trimBlanks(session_->destinationFolder));
}

void AGScript::writeDiagnostic(std::u16string_view name, std::u16string_view text) const {
  const std::u16string folder = diagnosticFolder();
  if (folder.empty() || !fs::folderExists(folder)) return;
  const std::u16string leaf = fs::fileNameOf(name);
  // Only the leaf of name is kept, and empty, "." and ".." are refused, so the file lands directly
  // inside the folder.
  if (leaf.empty() || leaf == u"." || leaf == u"..") return;
  // A diagnostic that cannot be written is left out; the run does not depend on it.
  try {
    static_cast<void>(
        fs::writeFileAtomic(fs::joinPath(folder, leaf), "\xEF\xBB\xBF" + toUtf8(text)));
  } catch (const std::exception&) {
  }
}

Ref<AGPControls> projectTemplateControls(AGP& proj) {
  Ref<Object>& held = proj.templateControls();
  // Created on first request and kept on the project, so later calls share the same controls
  // object.
  if (!held) held = makeRef<AGPControls>();
  return Ref<AGPControls>(static_cast<AGPControls*>(held.get()));
}

}  // namespace vantorel
