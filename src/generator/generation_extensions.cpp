/*
 * Works out where extension archives and template input files are, and ends a run early when an
 * enabled extension's settings do not match its declarations. Both read the GenerationExtensions
 * view through Installed, and when no view is installed the check passes and lookup uses the
 * control's own folder. Extensions are walked by sequence number from 1, with the count capped at
 * INT16_MAX.
 */
#include "generator/generation_extensions.hpp"

#include "foundation/engine_session.hpp"
#include "foundation/product.hpp"
#include "foundation/template_lookup.hpp"
#include "generator/template_folders.hpp"
#include "platform/fs/files.hpp"
#include "platform/fs/path.hpp"

namespace vantorel {

std::u16string extensionArchivePath(EngineSession& session,
                                    const GenerationExtensions::Entry& extension) {
  // An entry with no template file gives the extensions folder itself, not a file in it.
  if (extension.templateFile.empty()) return AddBackslash(session.extensionsFolder);
  // A name that would lead outside the folder makes joinInside give nothing, and this becomes an
  // empty path.
  return fs::joinInside(session.extensionsFolder, extension.templateFile)
      .value_or(std::u16string());
}

Expected<> CheckExtensionDeclarations(EngineSession& session) {
  const GenerationExtensions* extensions = Installed<GenerationExtensions>::get();
  if (!extensions) return {};
  // Only the first fault found is reported, and it ends the run.
  for (std::int32_t i = 1; i <= extensions->count(session) && i <= INT16_MAX; ++i) {
    const std::optional<GenerationExtensions::Entry> e = extensions->seq(session, i);
    // One whose archive is missing is asked about later, and a run without it needs none.
    if (!e || !e->enabled || !fs::fileExists(extensionArchivePath(session, *e))) continue;
    const std::u16string fault = extensions->declarationFault(session, e->name);
    if (fault.empty()) continue;
    return Failure{productTitle() + u": The extension '" + e->name +
                   u"' cannot be used without its declarations: " + fault +
                   u". Generation aborted!"};
  }
  return {};
}

std::u16string GetTemplateFilePath(EngineSession& session, const TemplateFolders& folders,
                                   std::u16string_view fileName) {
  // A current folder that differs from the template folder marks a control of an extension: its
  // own folder wins, else the template set's path is returned without checking that it exists.
  if (folders.currentSourceFolder != folders.templateFolder) {
    std::u16string path = AddBackslash(folders.currentSourceFolder) + std::u16string(fileName);
    if (fs::fileExists(path)) return path;
    return AddBackslash(folders.templateFolder) + std::u16string(fileName);
  }
  // For a control of the template set, the first enabled extension in sequence order that has the
  // file replaces it.
  if (const GenerationExtensions* extensions = Installed<GenerationExtensions>::get()) {
    const std::int32_t count = extensions->count(session);
    for (std::int32_t i = 1; i <= count && i <= INT16_MAX; ++i) {
      // A gap in the numbering would be the extension list's own fault; it must not stop a
      // generation, so it is passed over.
      const std::optional<GenerationExtensions::Entry> entry = extensions->seq(session, i);
      if (!entry || !entry->enabled) continue;
      const std::optional<std::u16string> folder = ExtensionFolder(session, entry->name);
      const std::optional<std::u16string> path =
          folder ? fs::joinInside(*folder, fileName) : std::nullopt;
      if (path && fs::fileExists(*path)) return *path;
    }
  }
  // No extension has the file, so the control's own folder is used whether the file is there or
  // not.
  return AddBackslash(folders.currentSourceFolder) + std::u16string(fileName);
}

}  // namespace vantorel
