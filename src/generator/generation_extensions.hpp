#pragma once
// The installed extensions as generation sees them: their names, archives and the switch that
// generation turns off for one that cannot be used, the files that an enabled one replaces, and
// the code base generation loads. The
// extensions subsystem installs its view here at start-up; while none is installed there are no
// extensions, generation makes no extension output and loads no code base.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "foundation/engine_session.hpp"
#include "foundation/installed.hpp"
#include "platform/base/expected.hpp"

namespace vantorel {

class EngineSession;
struct TemplateFolders;

class GenerationExtensions {
 public:
  struct Entry {
    std::u16string name;
    std::u16string templateFile;  // the zipped set, relative to ExtensionsFolder
    bool enabled = false;
  };
  virtual ~GenerationExtensions() = default;
  virtual std::int32_t count(EngineSession& session) const = 0;
  // The extension with that sequence number (from 1); nothing when there is none.
  virtual std::optional<Entry> seq(EngineSession& session, std::int32_t index) const = 0;
  virtual bool exists(EngineSession& session, const std::u16string& name) const = 0;
  virtual void setEnabled(EngineSession& session, const std::u16string& name, bool enabled) = 0;
  // Why the extension's settings are not what its declaration file makes them: the file cannot
  // be read (now, or when the project was loaded) or parts of it declare nothing. Empty when
  // they are, or when it names no such file. Its pages would test values of the wrong type.
  virtual std::u16string declarationFault(EngineSession& /*session*/,
                                          const std::u16string& /*name*/) const {
    return {};
  }
  // Loads the code base file into the session's code base; a bad file keeps the last good one.
  virtual void loadCodeBase(EngineSession& session, const std::u16string& file) = 0;
};

// Installed<GenerationExtensions> at start-up; the view works on the given session's list.

// The archive of an extension: the session's ExtensionsFolder with its template file name; ""
// (no file) for a name that would lead outside that folder.
std::u16string extensionArchivePath(EngineSession& session,
                                    const GenerationExtensions::Entry& extension);

// Fails, with the message the run ends with, when an enabled extension whose archive is in place
// has settings its declarations do not type: its pages would test text where they expect a
// Boolean or a number, so a run must end before it writes anything.
Expected<> CheckExtensionDeclarations(EngineSession& session);

// The path of a template input file for the control whose folder is current. A control of an
// extension reads its own folder, then the template set's; a control of the template set reads
// the first enabled extension (in sequence order) that has the file, else its own folder,
// whether the file exists there or not.
// The extensions' folders are the session's.
std::u16string GetTemplateFilePath(EngineSession& session, const TemplateFolders& folders,
                                   std::u16string_view fileName);

}  // namespace vantorel
