/*
 * Builds the names of numbered backup copies and rotates the copies before a save. splitName gives
 * the base and extension that backupCopyPath joins around "(n)". MakeBackupCopy counts the copies
 * that exist, moves each up one number from the highest down, deletes those at or past the
 * maximum, then copies the project file into copy 1. maxProjectBackupCount reads the limit a
 * caller can pass as that maximum.
 */
#include "projectfile/project_backups.hpp"

#include "foundation/installation.hpp"
#include "foundation/reg_values.hpp"
#include "foundation/template_lookup.hpp"
#include "platform/automation/automation_error.hpp"
#include "platform/automation/variant_convert.hpp"
#include "platform/fs/files.hpp"
#include "platform/fs/link_free_paths.hpp"
#include "platform/fs/path.hpp"
#include "platform/text/strings.hpp"
#include "projectfile/database_file_path.hpp"

namespace vantorel {

namespace {

// The file's name after its last separator, split at its last ".".
struct NameParts {
  std::u16string base;
  std::u16string extension;
};

NameParts splitName(const std::u16string& file) {
  const std::size_t slash = file.find_last_of(u"\\/");
  const std::u16string name = slash == std::u16string::npos ? file : file.substr(slash + 1);
  // Searched in the name alone, so a dot in a folder never splits it: "a.b.vtp" gives base "a.b"
  // and extension "vtp".
  const std::size_t dot = name.rfind(u'.');
  if (dot == std::u16string::npos) return {name, {}};
  return {name.substr(0, dot), name.substr(dot + 1)};
}

}  // namespace

std::u16string projectBackupFolder(const std::u16string& backupFolder, const std::u16string& file) {
  if (backupFolder.empty()) return {};
  return fs::joinPath(backupFolder, TemplateWorkName(projectFileFolder(file)));
}

std::u16string backupCopyPath(const std::u16string& folder, const std::u16string& file,
                              std::int32_t n) {
  const NameParts parts = splitName(file);
  std::u16string name = parts.base + u"(" + toU16(n) + u")";
  if (!parts.extension.empty()) name += u"." + parts.extension;
  return fs::joinPath(folder, name);
}

Expected<> MakeBackupCopy(const std::u16string& file, const std::u16string& backupFolder,
                          std::int16_t maximum) {
  if (backupFolder.empty()) return {};
  const std::u16string projectFolder = fs::parentFolder(file);
  // A file with no folder part is checked below ".".
  if (Expected<> refused =
          fs::refuseLinksBelow(projectFolder.empty() ? u"." : projectFolder, file, "back up");
      !refused) {
    return refused;
  }
  // A project file not yet on disk has nothing to back up, which counts as success.
  if (!fs::fileExists(file)) return {};
  if (Expected<> made = fs::makePrivateFolder(backupFolder); !made) return made;
  const auto copy = [&](std::int32_t n) { return backupCopyPath(backupFolder, file, n); };
  std::int32_t n = 1;
  while (fs::fileExists(copy(n))) ++n;
  --n;
  // Highest first, so copy i+1 is moved up before copy i overwrites it.
  for (std::int32_t i = n; i >= 1; --i) {
    // With maximum 10, copy 10 and above are deleted and copy 9 becomes copy 10, leaving ten
    // copies once copy 1 is written.
    if (i >= maximum) {
      fs::deleteFile(copy(i));  // a link is removed itself, never what it leads to
      continue;
    }
    if (Expected<> refused = fs::refuseLinksBelow(backupFolder, copy(i), "back up"); !refused) {
      return refused;
    }
    if (Expected<> copied =
            fs::copyFile(copy(i), copy(i + 1), true, backupFolder, fs::kPrivateFileMode);
        !copied) {
      return copied;
    }
  }
  return fs::copyFile(file, copy(1), true, backupFolder, fs::kPrivateFileMode);
}

std::int16_t maxProjectBackupCount(EngineSession& session) {
  const Variant value =
      GetRegValue(session, u"HKCU", installation().generalKey, u"MaxProjectBackupCount");
  const Expected<std::int16_t> count = tryToInteger(value);
  return !count || *count < 1 ? static_cast<std::int16_t>(10) : *count;
}

}  // namespace vantorel
