#pragma once
// Where a generation reads the input files of its templates: the unpacked template set, and the
// folder of the control or session being read, which is the set's or an extension's (below the
// extensions' work folder).
#include <string>
#include <string_view>

#include "foundation/template_lookup.hpp"

namespace vantorel {

struct TemplateFolders {
  std::u16string templateFolder;
  std::u16string currentSourceFolder;

  // Makes the folder of a control or session of that extension (none: the set's) the current
  // one, and returns it; empty when the extension has no folder. The extensions' folders are
  // the run's session's.
  const std::u16string& enter(EngineSession& session, std::u16string_view extension) {
    currentSourceFolder = ControlSourceFolder(session, templateFolder, extension);
    return currentSourceFolder;
  }
};

}  // namespace vantorel
