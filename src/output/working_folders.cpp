/*
 * Builds the session's folder tree below the documents folder step by step, each folder made
 * before the next path is joined to it, so userDataFolder is rewritten along the way: the product
 * folder, then Templates, then the template's own folder. Also probes the XML component by
 * constructing a document, and deletes folders, or files by extension, with missing paths and
 * undeletable files raised as script errors.
 */
#include "output/working_folders.hpp"

#include <filesystem>
#include <new>

#include "foundation/captions.hpp"
#include "foundation/engine_session.hpp"
#include "foundation/installation.hpp"
#include "foundation/template_lookup.hpp"
#include "foundation/user_folders.hpp"
#include "output/write_target.hpp"
#include "platform/automation/automation_error.hpp"
#include "platform/fs/files.hpp"
#include "platform/fs/path.hpp"
#include "platform/text/case_fold.hpp"
#include "platform/text/strings.hpp"
#include "platform/text/unicode.hpp"
#include "platform/xml/attributes.hpp"

namespace vantorel {

namespace {

// A folder named by stored text below parent; nothing when the name is empty or would climb out.
std::optional<std::u16string> childFolder(const std::u16string& parent, std::u16string_view name) {
  // The empty name is refused here; joinInside's own result decides whether a name climbs out of
  // parent.
  if (name.empty()) return std::nullopt;
  return fs::joinInside(parent, name);
}

}  // namespace

void MakeFolderPath(const std::u16string& path) {
  // A folder that cannot be made shows later as a missing file.
  static_cast<void>(fs::makeFolders(path));
}

std::u16string InitAppFolders(EngineSession& session, const std::u16string& templateFileName,
                              const std::u16string& subFolder, bool extension) {
  // A documents folder made only of blanks counts as none.
  const std::u16string documents(trimBlanks(session.myDocumentsFolder));
  // Without a documents folder the working folders would land in the file system's root.
  if (documents.empty()) return {};
  session.userDataFolder =
      fs::joinPath(documents, StripSpacesAndSlashes(installation().productName));
  // Backup and Report sit beside Templates, under the product folder, because userDataFolder moves
  // down to Templates only after this call.
  MakeBackupAndReportFolders(session.userDataFolder);
  session.userDataFolder = fs::joinPath(session.userDataFolder, u"Templates");
  MakeFolderPath(session.userDataFolder);
  // With no template name the session keeps the Templates folder as its userDataFolder.
  if (templateFileName.empty()) return {};

  // This branch leaves userDataFolder at the Templates folder set above, while extensionWorkFolder
  // and templateCacheFolder keep the values an earlier template call gave them.
  if (extension) {
    if (session.extensionWorkFolder.empty()) return {};
    const auto folder = childFolder(session.extensionWorkFolder, subFolder);
    if (!folder) return {};
    MakeFolderPath(*folder);
    return *folder;
  }
  const auto templateRoot =
      childFolder(session.userDataFolder, StripSpacesAndSlashes(templateFileName));
  if (!templateRoot) return {};
  // From here userDataFolder is the template's own folder, for example Templates/Set, with
  // Templates/Set/extensions and Templates/Set/cache below it.
  session.userDataFolder = *templateRoot;
  MakeFolderPath(session.userDataFolder);
  session.extensionWorkFolder = fs::joinPath(session.userDataFolder, u"extensions");
  MakeFolderPath(session.extensionWorkFolder);
  session.templateCacheFolder = fs::joinPath(session.userDataFolder, u"cache");
  MakeFolderPath(session.templateCacheFolder);
  // An empty subFolder returns "" even though the template's folders were all made.
  const auto unpacked = childFolder(session.userDataFolder, subFolder);
  if (!unpacked) return {};
  MakeFolderPath(*unpacked);
  return *unpacked;
}

Expected<> CheckComponents() {
  try {
    // Only the construction is tested; the probe is destroyed at once.
    const xml::Document probe;
  } catch (const std::exception& e) {
    return Failure{u"MSXML: " + fromUtf8(e.what())};
  }
  return {};
}

void DeleteFolderIfExists(const std::u16string& folder) {
  if (folder.empty() || !fs::folderExists(folder)) return;
  std::error_code ec;
  // The error_code overload keeps remove_all from throwing, so a partial delete stays as it is.
  std::filesystem::remove_all(fs::toNative(folder), ec);
}

void DeleteFilesByExt(const std::u16string& folder, const std::u16string& ext) {
  if (!fs::folderExists(folder)) {
    raiseVbError(vberr::kPathNotFound, u"Path not found: '" + folder + u"'");
  }
  for (const std::u16string& name : fs::listFiles(folder)) {
    // Only the text after the last dot counts: a.tar.gz matches "gz", not "tar.gz"; a name without
    // a dot, or ending in one, gives an empty extension.
    const std::size_t dot = name.rfind(u'.');
    const std::u16string_view last = dot == std::u16string::npos
                                         ? std::u16string_view()
                                         : std::u16string_view(name).substr(dot + 1);
    if (!equalsNoCase(last, ext)) continue;
    const std::u16string path = fs::joinPath(folder, name);
    // A read-only file raises before any delete is tried, and the first failure stops the loop
    // with the files already deleted gone.
    if (isReadOnlyFile(path) || !fs::deleteFile(path)) {
      raiseVbError(vberr::kPermissionDenied, u"Permission denied: '" + path + u"'");
    }
  }
}

}  // namespace vantorel
