#pragma once
// Where generation finds the input files of a template control: the template set's folder or an
// extension's template folder.
#include <optional>
#include <string>
#include <string_view>

namespace vantorel {

class EngineSession;

// The folder an extension is unpacked into, below the session's extensions' work folder;
// nothing while that folder is unknown or when the name would lead outside it.
std::optional<std::u16string> ExtensionFolder(EngineSession& session, std::u16string_view name);
// The folder a control's input files are read from: templateFolder (the unpacked set) for a
// control of the set, its extension's for one an extension added (empty when that extension has
// no folder).
std::u16string ControlSourceFolder(EngineSession& session, std::u16string_view templateFolder,
                                   std::u16string_view extension);

// The name of a template file's working folders (its unpacked set and compiled templates): the
// file's name and a digest of its full path, so that two sets of one name in different folders
// never share (or fight over) one cache. Empty for an empty path.
std::u16string TemplateWorkName(std::u16string_view templateFile);
// The template set a project uses: its name, and the file the name was taken from.
struct TemplateInUse {
  std::u16string name;
  // Its working folders are keyed by this full path (TemplateWorkName), so that two sets of one
  // name never share a cache.
  std::u16string file;

  // TemplateWorkName of file while name is still the name that file gave, else name itself (set
  // without a file, as tests and hosts may).
  std::u16string workName() const;
};

// The set the user's settings name ("Template" of the project defaults): a path goes by the
// name after its last separator; a name alone is a set shipped in the data folder. Nothing when
// the settings name none.
TemplateInUse UsersTemplateSet(EngineSession& session);

// The path of the template set of that name shipped in the data folder's "templates" folder
// (the data folder VANTOREL_DATA names, else the program's).
std::u16string BundledTemplateSet(std::u16string_view name);

// The trimmed path with "\" appended unless it already ends with "\" or "/"; empty stays empty.
std::u16string AddBackslash(std::u16string_view path);

}  // namespace vantorel
