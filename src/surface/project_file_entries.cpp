// The project file's entries: the lock and the warning the surface adds to the writer and the
// reader.
#include "surface/project_file_entries.hpp"

#include <optional>
#include <utility>

#include "foundation/product.hpp"
#include "platform/automation/vb_errors.hpp"
#include "platform/ui/ui.hpp"
#include "projectfile/project_writer.hpp"

namespace vantorel {

Expected<ProjectFileLock> lockForSave(const std::u16string& projFile) {
  // tryAcquire has three outcomes: a failure (the lock could not be taken), an empty optional
  // (another process holds the file), or the lock itself.
  Expected<std::optional<ProjectFileLock>> lock = ProjectFileLock::tryAcquire(projFile);
  if (!lock) {
    return Failure{projectFileNotLocked(projFile, lock.failure()) + u" Not saved.",
                   vberr::kPermissionDenied};
  }
  if (!*lock) return Failure{projectFileInUse(projFile) + u" Not saved.", vberr::kPermissionDenied};
  // The lock moves out to the caller and is held for as long as the returned value lives.
  return std::move(**lock);
}

Expected<> saveProjectFile(AGP& project, const std::u16string& projFile) {
  // Kept in this local until writeProjectFile returns, so the file stays locked for the whole
  // write.
  const Expected<ProjectFileLock> lock = lockForSave(projFile);
  if (!lock) return lock.failure();
  return writeProjectFile(project, projFile);
}

void showLoadWarnings(const ProjectLoadWarnings& warnings) {
  if (!warnings.any()) return;
  ui::messageBox(warnings.unreadableDatabase, productTitle(), ui::Buttons::OK,
                 ui::Icon::Exclamation);
}

}  // namespace vantorel
