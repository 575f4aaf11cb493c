#pragma once
// AGP.Save as the host makes it, and what AGP.Save and AGP.Load need of the surface: the lock a
// save holds and the warning a load shows. The reader and the writer return their outcome; the
// members set LastErrorText from it.
#include <string>

#include "platform/base/expected.hpp"
#include "projectfile/project_file_lock.hpp"
#include "projectfile/project_reader.hpp"

namespace vantorel {

class AGP;

// The project file's lock for a save: a save while another process reads, changes and saves the
// same file would undo its work or be undone by it. A file another process holds, or whose lock
// cannot be taken, is refused with 70 (Permission denied), the message ending "Not saved.".
Expected<ProjectFileLock> lockForSave(const std::u16string& projFile);

// The lock, then the project file written (see writeProjectFile): a refused lock or a failed
// component check is returned; failures while walking or writing raise.
Expected<> saveProjectFile(AGP& project, const std::u16string& projFile);

// What a load warned of, in a message box; nothing when it warned of nothing.
void showLoadWarnings(const ProjectLoadWarnings& warnings);

}  // namespace vantorel
