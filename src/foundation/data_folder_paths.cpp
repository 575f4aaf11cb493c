/*
 * Works out where this program's data folder is, and rewrites stored default paths that point into
 * another program's data folder so that they point into this one.
 */
#include "foundation/data_folder_paths.hpp"

#include "platform/fs/files.hpp"
#include "platform/fs/path.hpp"
#include "platform/sys/environment.hpp"
#include "platform/sys/folders.hpp"

namespace vantorel {

namespace {

constexpr std::u16string_view kDataMarker = u"%VANTOREL_DATA%";

std::u16string withoutTrailingSeparators(std::u16string path) {
  while (path.size() > 1 && fs::isSeparator(path.back())) path.pop_back();
  return path;
}

}  // namespace

std::u16string expandedDataFolder() {
  const std::u16string expanded = sys::expandEnvironment(kDataMarker);
  // When expansion returns the marker unchanged, nothing defines it and the system data folder is
  // used instead.
  return withoutTrailingSeparators(
      fs::normalizeSeparators(expanded == kDataMarker ? sys::dataFolder() : expanded));
}

std::u16string followDataFolder(std::u16string_view stored, std::u16string_view machineText,
                                std::u16string_view dataFolder) {
  const std::u16string kept(stored);
  if (!machineText.starts_with(kDataMarker) || stored.empty() || !fs::isSeparator(stored[0])) {
    return kept;
  }
  // The part below the data folder, with its leading separator: "/keywords.xml".
  const std::u16string tail = fs::normalizeSeparators(machineText.substr(kDataMarker.size()));
  if (tail.size() < 2 || !fs::isSeparator(tail[0])) return kept;
  const std::u16string path = fs::normalizeSeparators(stored);
  if (!path.ends_with(tail)) return kept;
  const std::u16string folder =
      withoutTrailingSeparators(path.substr(0, path.size() - tail.size()));
  const std::u16string current = withoutTrailingSeparators(fs::normalizeSeparators(dataFolder));
  if (folder.empty() || current.empty() || folder == current) return kept;
  const bool programData = fs::fileExists(fs::joinPath(folder, u"machine.reg"));
  const bool gone = !fs::folderExists(folder) && !fs::fileExists(folder);
  if (!programData && !gone) return kept;
  // For stored "/old/data/keywords.xml", tail "/keywords.xml" and dataFolder "/new/data/", folder
  // is "/old/data". If that folder holds machine.reg or no longer exists, the result is
  // "/new/data/keywords.xml".
  return current + tail;
}

}  // namespace vantorel
