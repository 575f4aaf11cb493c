/*
 * Maps a control's folder and file name to a path inside the project's Destination or
 * AppRootFolder, and refuses any path that would lead elsewhere. GetDestPath picks the root by the
 * folder's "~/" prefix and strips leading separators from the rest. It joins folder and file
 * through fs::joinInside and raises through RaiseGenError when a join would leave the root or the
 * root is unset. CheckOutputRoot and CheckFolderRoot make the same root checks beforehand but
 * return a Failure instead. OutputRootOf gives the folder-making and writing code the root a path
 * belongs to.
 */
#include "generator/output_paths.hpp"

#include <filesystem>
#include <optional>
#include <system_error>

#include "agp/agp.hpp"
#include "foundation/engine_session.hpp"
#include "foundation/product.hpp"
#include "foundation/status.hpp"
#include "generator/output_naming.hpp"
#include "generator/run_end.hpp"
#include "platform/fs/files.hpp"
#include "platform/fs/link_free_paths.hpp"
#include "platform/fs/path.hpp"
#include "platform/sys/folders.hpp"
#include "platform/text/strings.hpp"

namespace vantorel {

namespace {

constexpr std::u16string_view kDestinationSetting = u"Destination";
constexpr std::u16string_view kAppRootSetting = u"AppRootFolder";

bool isAppRootFolder(std::u16string_view folder) {
  // Only "~" followed at once by a separator counts: "~" alone or "~site" lies below the
  // destination.
  return folder.size() >= 2 && folder[0] == u'~' && fs::isSeparator(folder[1]);
}

std::u16string missingRootMessage(std::u16string_view setting) {
  if (setting == kAppRootSetting) {
    return productTitle() +
           u": The project has no application root folder (\"AppRootFolder\" is empty), so "
           u"folders written \"~/\" have no place. Generation aborted.";
  }
  return productTitle() +
         u": The project has no destination folder (\"Destination\" is empty). Generation "
         u"aborted.";
}

// Leading separators were always read below the root (the root and the folder were joined as
// text), so they stay relative; only drives and ".." can lead outside.
std::u16string_view relativePart(std::u16string_view rest) {
  rest = trimBlanks(rest);
  while (!rest.empty() && fs::isSeparator(rest.front())) rest.remove_prefix(1);
  return rest;
}

[[noreturn]] void refuseOutside(EngineSession& session, std::u16string_view folder,
                                std::u16string_view fileName, std::u16string_view root) {
  std::u16string named(folder);
  if (!fileName.empty()) {
    if (!named.empty() && !fs::isSeparator(named.back())) named += u'/';
    named += fileName;
  }
  RaiseGenError(session, productTitle() + u": The output path \"" + named +
                             u"\" leads outside the folder \"" + std::u16string(root) +
                             u"\". Generation aborted.");
}

// The same folder, however it is spelled: links and "." or ".." resolved as far as it exists.
std::filesystem::path resolved(std::u16string_view folder) {
  std::error_code ec;
  std::filesystem::path path = fs::toNative(fs::normalizeSeparators(folder));
  // weakly_canonical resolves links and dots for the part that exists; when it fails, the text is
  // only normalized lexically.
  std::filesystem::path full = std::filesystem::weakly_canonical(path, ec);
  if (ec) full = path.lexically_normal();
  // "/a/b/" and "/a/b" are one folder.
  if (full.has_relative_path() && full.filename().empty()) full = full.parent_path();
  return full;
}

bool isForbiddenDestination(std::u16string_view destination) {
  const std::filesystem::path folder = resolved(destination);
  // Example: "/srv/../" resolves to "/", its own root path, so it is refused.
  if (folder == folder.root_path()) return true;
  const std::u16string home = sys::homeFolder();
  // The home folder is resolved the same way, so "/home/u/" matches "/home/u"; an unknown home
  // refuses nothing more.
  return !home.empty() && folder == resolved(home);
}

}  // namespace

Expected<> CheckOutputRoot(AGP& proj) {
  const std::u16string destination(trimBlanks(projectSettingText(proj, kDestinationSetting)));
  if (destination.empty()) return Failure{missingRootMessage(kDestinationSetting)};
  if (isForbiddenDestination(destination)) {
    return Failure{productTitle() + u": The destination folder \"" + destination +
                   u"\" is the root folder or the home folder; a site must have a folder of its "
                   u"own. Generation aborted."};
  }
  return {};
}

Expected<> CheckFolderRoot(AGP& proj, std::u16string_view folder) {
  const std::u16string_view setting =
      isAppRootFolder(folder) ? kAppRootSetting : kDestinationSetting;
  // Only checks that the setting is non-empty after trimming; whether the folder leads outside is
  // left to GetDestPath.
  if (!trimBlanks(projectSettingText(proj, setting)).empty()) return {};
  return Failure{missingRootMessage(setting)};
}

std::u16string GetDestPath(AGP& proj, std::u16string_view folder, std::u16string_view fileName,
                           bool noCreate) {
  const bool underAppRoot = isAppRootFolder(folder);
  const std::u16string_view setting = underAppRoot ? kAppRootSetting : kDestinationSetting;
  const std::u16string rootText = projectSettingText(proj, setting);
  const std::u16string root(trimBlanks(rootText));
  if (root.empty()) RaiseGenError(proj.session(), missingRootMessage(setting));
  // For "~/img" the two-character prefix is dropped and "img" is joined below AppRootFolder;
  // "\img" below Destination becomes "img".
  const std::u16string_view rest = relativePart(underAppRoot ? folder.substr(2) : folder);

  // With no relative part the folder is the root itself, which is not created here.
  std::u16string folderPath = fs::normalizeSeparators(root);
  if (!rest.empty()) {
    const std::optional<std::u16string> inside = fs::joinInside(root, rest);
    if (!inside) refuseOutside(proj.session(), folder, fileName, root);
    folderPath = *inside;
    if (!noCreate) MakeOutputFolder(proj, folderPath);
  }
  if (fileName.empty()) {
    if (folderPath.empty() || folderPath.back() != u'/') folderPath += u'/';
    return folderPath;
  }
  // The file name gets the same check, so a name such as "../x" is refused too.
  const std::optional<std::u16string> path = fs::joinInside(folderPath, fileName);
  if (!path) refuseOutside(proj.session(), folder, fileName, root);
  return *path;
}

std::u16string OutputRootOf(AGP& proj, std::u16string_view path) {
  const std::u16string normalized = fs::normalizeSeparators(path);
  std::u16string root;
  // Both roots are tried; the longer one that holds the path wins, and at equal length
  // Destination, tried first, stays.
  for (const std::u16string_view setting : {kDestinationSetting, kAppRootSetting}) {
    std::u16string candidate =
        fs::normalizeSeparators(trimBlanks(projectSettingText(proj, setting)));
    while (candidate.size() > 1 && candidate.back() == u'/') candidate.pop_back();
    if (candidate.empty() || candidate.size() <= root.size()) continue;
    // The added separator keeps "/srv/site2/a" from counting as below "/srv/site"; the comparison
    // is case-sensitive text and resolves no links.
    const bool below =
        normalized == candidate ||
        normalized.starts_with(candidate.back() == u'/' ? candidate : candidate + u'/');
    if (below) root = std::move(candidate);
  }
  if (!root.empty()) return root;
  // A path below neither root uses its own parent folder, or "." when it has none.
  const std::u16string parent = fs::parentFolder(normalized);
  return parent.empty() ? std::u16string(u".") : parent;
}

void MakeOutputFolder(AGP& proj, std::u16string_view folder) {
  // A folder not made is not reported here: each output written into it names the failure.
  static_cast<void>(fs::makeFoldersBelow(OutputRootOf(proj, folder), folder));
}

std::u16string CheckPathExists(EngineSession& session, std::u16string_view folder,
                               std::u16string_view name) {
  const std::optional<std::u16string> path = fs::joinInside(folder, name);
  if (path && (fs::fileExists(*path) || fs::folderExists(*path))) return *path;
  // When the lookup fails, the progress display is closed before the caller reports.
  Status(session).CloseStatus();
  return {};
}

}  // namespace vantorel
