#pragma once
// AGP.Save and AGP.Load as scripts and the host call them: each sets LastErrorText once, at its
// end, and shows what the user is to hear of.
#include <string>

#include "projectfile/project_reader.hpp"

namespace vantorel {

class AGP;

// Reads the project file into the project: LastErrorText is emptied, then holds the failure, if
// any. What the user is to be warned of is returned, for the caller to show; the answer of the
// schema check, if it ran, becomes the project's keep-or-update answer.
ProjectLoadWarnings loadProject(AGP& project, const std::u16string& projFile,
                                const KeepOldDefinition& keepOld = {},
                                LoadSchemaCheck check = LoadSchemaCheck::AsProjectAsks);
// Writes the project file (see writeProjectFile): LastErrorText is emptied, then holds a failed
// component check; other failures raise.
void saveProject(AGP& project, const std::u16string& projFile);

// AGP.Save: as saveProject, except that a file another process holds for its own save is not
// written (70).
void saveProjectFile(AGP& project, const std::u16string& projFile);
// AGP.Load: as loadProject, with the keep-or-update question asked and the warning shown.
void loadProjectFile(AGP& project, const std::u16string& projFile);

}  // namespace vantorel
