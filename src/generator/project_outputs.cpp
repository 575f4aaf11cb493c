#include "generator/project_outputs.hpp"

#include <functional>
#include <optional>
#include <string_view>

#include "agp/agp.hpp"
#include "foundation/control_items.hpp"
#include "foundation/engine_session.hpp"
#include "foundation/product.hpp"
#include "foundation/properties.hpp"
#include "foundation/status.hpp"
#include "foundation/text_files.hpp"
#include "generator/generation_run.hpp"
#include "generator/language_files.hpp"
#include "generator/output_items.hpp"
#include "generator/output_naming.hpp"
#include "generator/output_paths.hpp"
#include "generator/output_write_notices.hpp"
#include "generator/page_generation.hpp"
#include "generator/run_end.hpp"
#include "output/output_files.hpp"
#include "platform/automation/variant_convert.hpp"
#include "platform/base/expected.hpp"
#include "platform/fs/files.hpp"
#include "platform/fs/path.hpp"
#include "platform/text/case_fold.hpp"
#include "platform/text/strings.hpp"
#include "platform/text/unicode.hpp"
#include "templates/controls.hpp"
#include "templates/script_host.hpp"
#include "templates/template_operations.hpp"

namespace vantorel {

namespace {

// A copy that failed has the message that names it as it is.
Expected<> copyOver(AGP& proj, const std::u16string& source, const std::u16string& target) {
  if (Expected<> copied = fs::copyFile(source, target, true, OutputRootOf(proj, target)); !copied) {
    return Failure{u"Copying to file " + inQuotes(target) + u" failed! Error = " +
                   copied.failure().text};
  }
  return {};
}

Expected<Variant> copyProjectFile(GenerationRun& run, const std::u16string& id,
                                  const std::u16string& status, const std::u16string& remark,
                                  const std::u16string& source, const std::u16string& folder,
                                  bool checkOnly) {
  AGP& proj = run.proj();
  if (source.empty() || !fs::fileExists(source)) return Variant();
  const std::u16string dest = GetDestPath(proj, folder, fileNamePart(source), checkOnly);
  if (checkOnly) {
    proj.controlList().Add(id, fileNamePart(source), true, remark);
    return Variant(fs::fileExists(dest));
  }
  const bool on = IsOutputItemOn(proj, id);
  if (on) {
    Status(run.session()).DispStatus(Variant(status));
    if (Expected<> copied = copyOver(proj, source, dest); !copied) return copied.failure();
    StepProgress(run);
  }
  return Variant(on);
}

class ProjectFiles {
 public:
  ProjectFiles(GenerationRun& run, bool checkOnly)
      : run_(run), proj_(run.proj()), controls_(*run.templateControls), checkOnly_(checkOnly) {}

  std::int16_t run() {
    step(styleSheet());
    step(userStyleSheet());
    step(logo());
    const std::u16string icon = text(u"FavIcon");
    const Expected<Variant> favicon = copyProjectFile(run_, u"@favicon", u"Copying favicon...",
                                                      u"Copy favicon", icon, u"", checkOnly_);
    step(favicon ? noteMade(*favicon, u"", icon, u"@favicon") : copyFailed(favicon.failure()));
    for (const std::u16string& entry : languageEntries()) {
      const std::u16string source = languageSource(entry);
      const std::u16string folder = GetFolderById(controls_, u"_language");
      const Expected<Variant> file =
          CreateLanguageFile(run_, u"@lang_" + entry, u"Creating language file " + entry + u"...",
                             u"Create language file", source, folder, checkOnly_);
      step(file ? noteMade(*file, folder, source, u"@lang_" + entry) : Expected<>(file.failure()));
    }
    return result_;
  }

 private:
  static bool isTrue(const Variant& v) { return !v.isEmpty() && toBool(v); }

  // What a copy step made: anything it gave an answer for in the check, what it made since.
  void note(const Variant& made, const std::u16string& folder, const std::u16string& source,
            const std::u16string& id) {
    if (made.isEmpty() || (!checkOnly_ && !toBool(made)) || !run_.siteOutputs) return;
    run_.noteProjectOutput(GetDestPath(proj_, folder, fileNamePart(source), true), id);
  }

  std::u16string text(std::u16string_view name) {
    return settingValueText(proj_.properties(), name);
  }

  // How one step went. Its failure is skipped once the style sheet is being made, and before
  // that ends the run with its message; the end of a run (RaiseGenError, RaiseCancelled) passes
  // through every step.
  void step(const Expected<>& done) {
    if (!done && !ignoreFailures_) fail(done.failure().text);
  }

  // A copy that failed ends the run with its own message, unless failures are skipped.
  Expected<> copyFailed(const Failure& failure) {
    if (!ignoreFailures_) RaiseGenError(run_.session(), failure.text);
    return {};
  }

  // What a copy or a language file made, noted.
  Expected<> noteMade(const Variant& made, const std::u16string& folder,
                      const std::u16string& source, const std::u16string& id) {
    note(made, folder, source, id);
    if (isTrue(made)) result_ = 1;
    return {};
  }

  // A failure the run went on after is the message it ends with.
  [[noreturn]] void fail(const std::u16string& reason) {
    if (run_.failure) RaiseGenError(run_.session(), run_.failure->text);
    RaiseGenError(run_.session(), productTitle() + u": " + reason);
  }

  Expected<> styleSheet() {
    std::u16string name = text(u"ProjVar") + u".css";
    if (projectSettingFlag(proj_, u"OutputNameLCase")) name = toLower(name);
    const std::u16string folder = GetFolderById(controls_, u"_css");
    // The sheet is made from the user's style sheet template, and only when there is one.
    const std::u16string cssFile = userGeneralText(proj_.session(), u"CssFile");
    const bool made = !cssFile.empty() && fs::fileExists(cssFile);
    if (checkOnly_) {
      proj_.controlList().Add(u"@css", name, true, u"Create CSS file");
      if (made && run_.siteOutputs)
        run_.noteProjectOutput(GetDestPath(proj_, folder, name, true), u"@css");
      return {};
    }
    if (!IsOutputItemOn(proj_, u"@css")) return {};
    ignoreFailures_ = true;
    const std::u16string path = GetDestPath(proj_, folder, name, false);
    if (made) {
      run_.noteProjectOutput(path, u"@css");
      const std::u16string css = toString(ReadTextFile(Variant(cssFile)));
      // A notice that could not be shown ends the step before anything is written; the notices
      // after it are not shown.
      std::optional<Failure> unshown;
      NoticeList tell([this, &unshown](const Notice& notice) -> Expected<> {
        if (unshown) return {};
        if (Expected<> shown = run_.tryNotify(notice); !shown) unshown = std::move(shown).failure();
        return {};
      });
      // A set-up failure of an engine made for this call ends nothing: the sheet expands as far
      // as it can.
      ScriptResult<std::u16string> expanded = std::move(runExParseFunction(proj_, css, tell).run);
      if (unshown) return *unshown;
      // The sheet is still written; the failure ends the walk after this step.
      if (!expanded.outcome) run_.failure = std::move(expanded.outcome).failure();
      const Expected<bool> told = tryTellOutputWrite(
          WriteOutputFile(run_.session(), path, expanded.value + text(u"CssStyles"), false,
                          run_.outputFolderNames, run_.outputWrites(), OutputRootOf(proj_, path)),
          run_.notices);
      if (!told) return told.failure();
    }
    StepProgress(run_);
    return {};
  }

  Expected<> userStyleSheet() {
    const std::u16string css = text(u"CSS");
    if (css.empty()) return {};
    const std::u16string dest = GetDestPath(proj_, u"", fileNamePart(css), checkOnly_);
    if (fs::normalizeSeparators(css) == fs::normalizeSeparators(dest)) return {};
    if (checkOnly_) {
      proj_.controlList().Add(u"@cssfile", dest, true, u"Copy user CSS");
      if (fs::fileExists(css)) run_.noteProjectOutput(dest, u"@cssfile");
      return {};
    }
    if (!IsOutputItemOn(proj_, u"@cssfile")) return {};
    Status(run_.session()).DispStatus(Variant(u"copying css..."));
    if (fs::fileExists(css)) {
      run_.noteProjectOutput(dest, u"@cssfile");
      if (Expected<> copied = copyOver(proj_, css, dest); !copied)
        return copyFailed(copied.failure());
    }
    StepProgress(run_);
    return {};
  }

  Expected<> logo() {
    const std::u16string logo = text(u"HeaderLogo");
    if (logo.empty() || !fs::fileExists(logo)) return {};
    const std::u16string name = fileNamePart(logo);
    const std::u16string folder = GetFolderById(controls_, u"_images");
    if (checkOnly_) {
      proj_.controlList().Add(u"@logo", name, true, u"Copy logo");
      if (run_.siteOutputs)
        run_.noteProjectOutput(GetDestPath(proj_, folder, name, true), u"@logo");
      return {};
    }
    if (!IsOutputItemOn(proj_, u"@logo")) return {};
    const std::u16string dest = GetDestPath(proj_, folder, name, false);
    run_.noteProjectOutput(dest, u"@logo");
    Status(run_.session()).DispStatus(Variant(u"Copying logo..."));
    if (Expected<> copied = copyOver(proj_, logo, dest); !copied)
      return copyFailed(copied.failure());
    StepProgress(run_);
    return {};
  }

  std::vector<std::u16string> languageEntries() {
    const bool multi = projectSettingFlag(proj_, u"MultiLanguage");
    return split(text(multi ? u"LanguageFiles" : u"DefaultLanguageFile"), u",");
  }

  // The language file in the user's language folder; a name that leads outside that folder is
  // refused, and without a folder there is no source.
  std::u16string languageSource(const std::u16string& entry) {
    const std::u16string& folder = run_.session().languageFolderPath;
    if (trimBlanks(folder).empty()) return {};
    const std::optional<std::u16string> path = fs::joinInside(folder, entry);
    if (!path) {
      RaiseGenError(run_.session(), productTitle() + u": The language file " + inQuotes(entry) +
                                        u" leads outside the language folder " + inQuotes(folder) +
                                        u". Generation aborted.");
    }
    return *path;
  }

  GenerationRun& run_;
  AGP& proj_;
  const AGPControls& controls_;
  bool checkOnly_;
  bool ignoreFailures_ = false;
  std::int16_t result_ = 0;
};

}  // namespace

std::int16_t GenerateProjectFiles(GenerationRun& run, bool checkOnly) {
  return ProjectFiles(run, checkOnly).run();
}

}  // namespace vantorel
