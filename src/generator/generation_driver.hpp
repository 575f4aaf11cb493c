#pragma once
// The host's one call that generates the whole site (AGP.GenScript), and the dry run before it
// (AGP.GenCheck), with the steps both share: the template's name, the progress phases and the
// script engine of a run.
#include <string>
#include <string_view>
#include <vector>

#include "foundation/notice.hpp"
#include "platform/base/expected.hpp"

namespace vantorel {

class EngineSession;
class GenerationRun;
struct SiteOutput;

class AGP;

// What a host decides for its runs before they start.
struct HostRunChoices {
  // The answer, given beforehand, to the check's question about a changed template archive:
  // unpack it. An unattended run has no one to ask and would keep the old files every time.
  bool unpackChangedTemplates = false;
};

// The generation of the whole site (AGP.GenScript): a fatal failure or the user's cancel raises
// -1. The check before it (AGP.GenCheck) returns how many outputs exist already, 0 when it ends
// early. Either leaves its outcome in outcome on every path, for the entry point to report.
// Given a list, the generation notes every file it writes (or reaches and leaves as it is), and
// the check every file the generation would write with the choices of the output lists applied,
// walking every table to do so. What the run has for the user goes to shower as it comes.
// The generation takes the project's keep-or-update answer (True keeps): unless it keeps, the
// template set is unpacked afresh and the compiled templates are thrown away. The check decides
// the answer anew from the template archive's stamp (asking when it changed) and leaves it in
// keepAnswer as soon as it is known, on every later path too; an earlier end leaves it as it was.
void runGeneration(AGP& proj, bool keepAnswer, Expected<>& outcome, const NoticeShowing& shower,
                   std::vector<SiteOutput>* outputs = nullptr);
std::int16_t runGenerationCheck(AGP& proj, bool& keepAnswer, Expected<>& outcome,
                                const NoticeShowing& shower, const HostRunChoices& choices = {},
                                std::vector<SiteOutput>* outputs = nullptr);

// A new ScriptEngine, initialised with the project's objects. An engine that cannot start is
// released with the progress display closed. A failure becomes the run's.
void InitScriptEngine(GenerationRun& run);

// The template set the project uses (AGP::templateInUse) from its "Template" setting: the part
// after its last separator as the name, and the setting itself as the file its working folders
// belong to. A name without a folder ("sample.zip") is a set shipped in the data folder's
// "templates" folder, so that a project made with the bundled set keeps working when the
// program or its checkout moves. Returns the file.
std::u16string TakeTemplateName(AGP& proj);
// The message that stops a run whose template file is missing, naming it.
std::u16string TemplateNotFound(std::u16string_view templateFile);

// The message that stops a run whose template set could not be unpacked, with the cause.
std::u16string TemplateUnpackFailure(const std::u16string& cause);

// The language files the project names ("LanguageFiles" of a multi-language project, else
// "DefaultLanguageFile"), as written in the setting.
std::vector<std::u16string> ProjectLanguageFiles(AGP& proj);
// Tells the host that the run goes (or would go) on without that language file, which is not in
// the session's language folder.
void ReportLanguageFileLeftOut(EngineSession& session, const std::u16string& entry);

// Gives the project's "HeaderLogo" the user's default when it is empty.
void DefaultHeaderLogo(AGP& proj);

// Opens a progress phase captioned ProductTitle followed by phaseText. variant 2 shows
// "Please wait..." as its status; keep stores the caption in StatusText.
void OpenPhase(GenerationRun& run, std::u16string_view phaseText, int variant, bool keep);

// Loads the run's template controls from file and says the loader's warnings on standard error.
// A failure carries the message for its kind, with the loader's reason (file, line, column, what
// is wrong) on the next line.
Expected<> LoadRunControls(GenerationRun& run, const std::u16string& file);

// The result of comparing the template's version with the engine's: 0 usable, 1 newer,
// -1 older. Versions are "major.minor"; only the major numbers count when either lacks a minor.
int CompareTemplateVersion(std::u16string_view templateVersion, std::u16string_view shortVersion);

}  // namespace vantorel
