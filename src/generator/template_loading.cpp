/*
 * Loads the template files a control may need into the file cache. GetIncludeFiles lists the file
 * names of a text's include directives. ControlLoader adds an input file and the files it directly
 * includes, each path and name pair only once. LoadCtrlTplFiles makes the control's folder current
 * through folders.enter and loads its input files. It then does the same for each "key" session,
 * so the folder of the last such session stays current. Files that are missing, or named outside
 * their folder, are passed over without a message.
 */
#include "generator/template_loading.hpp"

#include <optional>
#include <set>
#include <utility>

#include "foundation/text_files.hpp"
#include "generator/generation_extensions.hpp"
#include "generator/template_folders.hpp"
#include "output/working_folders.hpp"
#include "platform/automation/variant_convert.hpp"
#include "platform/fs/files.hpp"
#include "platform/fs/path.hpp"
#include "platform/text/strings.hpp"
#include "templates/control.hpp"
#include "templates/file_cache.hpp"

namespace vantorel {

namespace {

constexpr std::u16string_view kIncludeOpener = u"<!--##include";
constexpr std::u16string_view kDirectiveCloser = u"##-->";

// "lib.tpl/header" gives "lib.tpl"; "a/b/c" gives "a/b"; a reference without "/" is kept whole,
// trimmed.
std::u16string includedFileName(std::u16string_view reference) {
  const std::size_t slash = reference.rfind(u'/');
  if (slash != std::u16string_view::npos) reference = reference.substr(0, slash);
  return std::u16string(trimBlanks(reference));
}

// Adds each file at most once per control; the cache would cut it into the same sections again.
class ControlLoader {
 public:
  ControlLoader(EngineSession& session, AGPFileCache& cache, const TemplateFolders& folders)
      : session_(session), cache_(cache), folders_(folders) {}

  void add(const std::u16string& path, const std::u16string& name) {
    // Keyed by path and name together, so the same path reached under another name is added again.
    if (!loaded_.insert({path, name}).second) return;
    cache_.AddFile(path, name);
  }

  // The input file entry below the current source folder, with the files it includes.
  void addInput(const std::u16string& entry) {
    const std::u16string& folder = folders_.currentSourceFolder;
    // An extension without a folder loads nothing.
    if (folder.empty()) return;
    const std::optional<std::u16string> path = fs::joinInside(folder, trimBlanks(entry));
    if (!path || !fs::fileExists(*path)) return;
    add(*path, entry);
    const std::u16string text = toString(ReadTextFile(Variant(*path)));
    for (const std::u16string& name : split(GetIncludeFiles(text), u",")) {
      // Skips empty names, which an empty directive yields, and names that would climb out of
      // their folder. Included files are not scanned for their own includes.
      if (name.empty() || !fs::joinInside(u".", name)) continue;
      const std::u16string included = GetTemplateFilePath(session_, folders_, name);
      if (fs::fileExists(included)) add(included, name);
    }
  }

 private:
  EngineSession& session_;
  AGPFileCache& cache_;
  const TemplateFolders& folders_;
  std::set<std::pair<std::u16string, std::u16string>> loaded_;
};

}  // namespace

std::u16string GetIncludeFiles(std::u16string_view text) {
  std::u16string result;
  // Openers and closers are found without regard to case.
  std::size_t p = findTextNoCase(text, kIncludeOpener, 0);
  while (p != std::u16string_view::npos) {
    const std::size_t q = findTextNoCase(text, kDirectiveCloser, p);
    // Without a closer no later directive can be read apart from this one.
    if (q == std::u16string_view::npos) break;
    const std::size_t start = p + kIncludeOpener.size();
    const std::u16string_view reference =
        start <= q ? text.substr(start, q - start) : std::u16string_view();
    if (!result.empty()) result += u',';
    result += includedFileName(reference);
    // The scan resumes after the closer, so text inside one directive is never read as another.
    p = findTextNoCase(text, kIncludeOpener, q + kDirectiveCloser.size());
  }
  return result;
}

void LoadCtrlTplFiles(EngineSession& session, AGPFileCache& cache, TemplateFolders& folders,
                      const AGPControl& control) {
  const AGControlFields& c = control.fields();
  // Entered before the early return, so the control's folder is current even when it has no input
  // files.
  folders.enter(session, c.CtrlExt);
  if (c.CtrlIFiles.empty()) return;
  ControlLoader loader(session, cache, folders);
  for (const std::u16string& entry : split(c.CtrlIFiles, u",")) loader.addInput(entry);

  for (const Ref<AGPSession>& keySession : control.Sessions()->items()) {
    const AGSessionFields& s = keySession->fields();
    if (s.SessType != u"key") continue;
    // Each key session's folder replaces the current one before its input is added.
    folders.enter(session, s.SessExt);
    if (!s.SessIFile.empty()) loader.addInput(s.SessIFile);
  }
}

}  // namespace vantorel
