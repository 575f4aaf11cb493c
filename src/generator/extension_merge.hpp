#pragma once
// The enabled extensions' share of a generation: the stamps of the files of each unpacked
// extension, and the merge of its controls and sessions into the template's controls. The
// merge changes the controls in memory only; no control file is written.
#include <string>

#include "generator/generation_extensions.hpp"
#include "platform/automation/ref.hpp"
#include "platform/base/expected.hpp"

namespace vantorel {

class GenerationRun;

class AGPControl;
class AGPControls;

// False when an extension of that name is not installed, or a stamped file of it changed; a
// missing or unloadable control file counts as unchanged.
bool ExtFilesUnchanged(GenerationRun& run, const std::u16string& name);
// Records the stamps ExtFilesUnchanged compares.
void CacheExtFiles(GenerationRun& run, const std::u16string& name);

// Loads the extension's control file and applies its controls to TemplateControls by their
// CtrlAction ("add", "change", "delete"; anything else is ignored). Fails when the extension or
// its control file is missing (kControlFileUnloadable, without a text), its name cannot be a
// folder name of its own (with a text), or the file does not load (the loader's failure).
Expected<> MergeExtControls(GenerationRun& run, const std::u16string& name);
// Why a merge failed, as the host names it.
std::u16string MergeFailureReason(EngineSession& session,
                                  const GenerationExtensions::Entry& extension,
                                  const Failure& failure);
// Applies the extension control's sessions to the template control by their SessAction.
void MergeCtrlSessions(AGPControl& templateControl, const AGPControl& extensionControl);

}  // namespace vantorel
