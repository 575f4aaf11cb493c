// The project file's entries: the reader and the writer return their outcome, reported here.
#include "surface/project_file_entries.hpp"

#include <optional>
#include <utility>

#include "agp/agp.hpp"
#include "foundation/product.hpp"
#include "platform/automation/automation_error.hpp"
#include "platform/ui/ui.hpp"
#include "projectfile/project_file_lock.hpp"
#include "projectfile/project_writer.hpp"
#include "schema/sync_question.hpp"
#include "surface/entry_error_text.hpp"

namespace vantorel {

ProjectLoadWarnings loadProject(AGP& project, const std::u16string& projFile,
                                const KeepOldDefinition& keepOld, LoadSchemaCheck check) {
  ProjectLoadWarnings warnings;
  static_cast<void>(withEntryErrorText([&] {
    ProjectLoad load = readProjectFile(project, projFile, keepOld, check);
    warnings = std::move(load.warnings);
    // The project keeps the answer for its next generation, as scripts rely on.
    if (load.keepAnswer) project.setSyncKeepAnswer(*load.keepAnswer);
    return std::move(load.outcome);
  }));
  return warnings;
}

void saveProject(AGP& project, const std::u16string& projFile) {
  static_cast<void>(withEntryErrorText([&] { return writeProjectFile(project, projFile); }));
}

void loadProjectFile(AGP& project, const std::u16string& projFile) {
  if (const ProjectLoadWarnings warnings = loadProject(project, projFile, &AskKeepOldDefinition);
      warnings.any()) {
    ui::messageBox(warnings.unreadableDatabase, productTitle(), ui::Buttons::OK,
                   ui::Icon::Exclamation);
  }
}

// A save while another process reads, changes and saves the same file would undo its work or be
// undone by it; the old file stays.
void saveProjectFile(AGP& project, const std::u16string& projFile) {
  const Expected<std::optional<ProjectFileLock>> lock = ProjectFileLock::tryAcquire(projFile);
  if (!lock) {
    raiseVbError(vberr::kPermissionDenied,
                 projectFileNotLocked(projFile, lock.failure()) + u" Not saved.");
  }
  if (!*lock) raiseVbError(vberr::kPermissionDenied, projectFileInUse(projFile) + u" Not saved.");
  saveProject(project, projFile);
}

}  // namespace vantorel
