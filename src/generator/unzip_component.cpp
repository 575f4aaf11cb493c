/*
 * Unpacks a zip archive into a target folder, or in test mode only counts the files it holds.
 * Extract checks the action, target and archive, then opens the archive read-only. It resolves
 * every entry's destination before writing anything, and refuses the whole archive if any entry is
 * absolute, escapes the target through joinInside, or is a Unix symbolic link. In extract mode it
 * then creates folders and writes each file atomically from a bounded in-memory read. Every
 * failure goes through fail, which records LastMessage and returns one of the result codes.
 */
#include "generator/unzip_component.hpp"

#include <sys/stat.h>
#include <zip.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "foundation/engine_session.hpp"
#include "platform/automation/class_info.hpp"
#include "platform/fs/files.hpp"
#include "platform/fs/path.hpp"
#include "platform/text/unicode.hpp"

namespace vantorel {

namespace {

// zip_discard closes the archive without writing changes back, which suits an archive opened with
// ZIP_RDONLY.
struct ArchiveCloser {
  void operator()(zip_t* archive) const noexcept { zip_discard(archive); }
};
using Archive = std::unique_ptr<zip_t, ArchiveCloser>;

struct EntryCloser {
  void operator()(zip_file_t* file) const noexcept { zip_fclose(file); }
};
using EntryFile = std::unique_ptr<zip_file_t, EntryCloser>;

// One entry that passed the placement checks: its libzip index, its destination under the target
// folder, and whether it names a folder.
struct Entry {
  zip_uint64_t index = 0;
  std::u16string path;  // where it lands, inside the target folder
  bool folder = false;
};

// Unix zip entries keep st_mode in the high 16 bits of the external attributes. For example,
// 0xA1FF0000 >> 16 is 0xA1FF, and 0xA1FF & S_IFMT is 0xA000, which is S_IFLNK. If the attributes
// cannot be read, the entry counts as not a link.
bool isSymbolicLink(zip_t* archive, zip_uint64_t index) {
  zip_uint8_t system = 0;
  zip_uint32_t attributes = 0;
  if (zip_file_get_external_attributes(archive, index, 0, &system, &attributes) != 0) return false;
  return system == ZIP_OPSYS_UNIX && ((attributes >> 16) & S_IFMT) == S_IFLNK;
}

// A template set's files are small; a larger entry is taken for a damaged or hostile archive
// rather than read into memory.
constexpr zip_uint64_t kLargestEntry = zip_uint64_t{256} << 20;

// The size must be known and at most kLargestEntry (256 << 20 bytes) before any memory is
// reserved. An empty entry skips the loop and yields an empty string.
std::optional<std::string> readEntry(zip_t* archive, zip_uint64_t index) {
  zip_stat_t stat;
  zip_stat_init(&stat);
  if (zip_stat_index(archive, index, 0, &stat) != 0 || (stat.valid & ZIP_STAT_SIZE) == 0 ||
      stat.size > kLargestEntry) {
    return std::nullopt;
  }
  EntryFile file(zip_fopen_index(archive, index, 0));
  if (!file) return std::nullopt;
  std::string bytes(static_cast<std::size_t>(stat.size), '\0');
  std::size_t done = 0;
  while (done < bytes.size()) {
    // zip_fread may return fewer bytes than asked, so the loop keeps reading. A zero or negative
    // read before the stated size is reached means truncated or damaged data.
    const zip_int64_t n = zip_fread(file.get(), bytes.data() + done, bytes.size() - done);
    if (n <= 0) return std::nullopt;
    done += static_cast<std::size_t>(n);
  }
  return bytes;
}

}  // namespace

const ClassInfo& UnzipComponent::classInfo() const noexcept {
  return MemberTable<UnzipComponent>::get(u"UnzipComponent");
}

// Lets every failure path be a single `return fail(...)` that also leaves the reason in
// LastMessage.
std::int32_t UnzipComponent::fail(std::int32_t code, std::u16string message) {
  lastMessage_ = std::move(message);
  return code;
}

// The message and count are reset first, so no earlier call's result survives a new one, whether
// it fails or not.
std::int32_t UnzipComponent::Extract() {
  lastMessage_.clear();
  fileCount_ = 0;
  if (action_ != kExtract && action_ != kTestOnly) {
    return fail(kBadAction, u"Unknown action " + fromUtf8(std::to_string(action_)) + u".");
  }
  if (targetFolder_.empty()) return fail(kNoTarget, u"No target folder.");
  if (zipFile_.empty() || !fs::fileExists(zipFile_)) {
    return fail(kNoArchive, u"Archive \"" + zipFile_ + u"\" not found.");
  }

  int error = 0;
  // On failure libzip leaves its error code in error, which the branch below turns into readable
  // text.
  Archive archive(zip_open(fs::toNative(zipFile_).c_str(), ZIP_RDONLY, &error));
  if (!archive) {
    zip_error_t why;
    zip_error_init_with_code(&why, error);
    std::u16string reason = fromUtf8(zip_error_strerror(&why));
    zip_error_fini(&why);
    return fail(kNoArchive, u"Archive \"" + zipFile_ + u"\" cannot be opened: " + reason);
  }

  // Every entry is placed before anything is written, so a hostile archive leaves no trace.
  std::vector<Entry> entries;
  const zip_int64_t count = zip_get_num_entries(archive.get(), 0);
  for (zip_int64_t i = 0; i < count; ++i) {
    const auto index = static_cast<zip_uint64_t>(i);
    // ZIP_FL_ENC_GUESS makes libzip guess the stored name's encoding and return UTF-8.
    const char* rawName = zip_get_name(archive.get(), index, ZIP_FL_ENC_GUESS);
    if (rawName == nullptr) {
      return fail(kNoArchive, u"Archive \"" + zipFile_ + u"\" has an unreadable entry.");
    }
    const std::u16string name = fromUtf8(rawName);
    const std::u16string normal = fs::normalizeSeparators(name);
    // Folders are recognised after separators are normalised, so "docs\" becomes "docs/" and
    // counts as a folder. The absolute check, though, reads the raw name's first character.
    const bool folder = !normal.empty() && normal.back() == u'/';
    const bool absolute = !name.empty() && fs::isSeparator(name.front());
    // Without UseFolders, "a/b/c.txt" lands as "c.txt", and folder entries are dropped by the next
    // line.
    std::u16string relative = useFolders_ ? normal : fs::fileNameOf(normal);
    if (!useFolders_ && folder) continue;
    const std::optional<std::u16string> path =
        absolute ? std::nullopt : fs::joinInside(targetFolder_, relative);
    // Any refusal returns here, before the write loop, so a refused archive leaves the disk
    // untouched.
    if (!path || isSymbolicLink(archive.get(), index)) {
      return fail(kRefused, u"Archive \"" + zipFile_ + u"\" refused: its entry \"" + name +
                                u"\" would land outside the folder \"" + targetFolder_ + u"\".");
    }
    entries.push_back({index, *path, folder});
  }

  // Counts every file entry, including ones that Overwrite off would later skip.
  for (const Entry& e : entries) {
    if (!e.folder) ++fileCount_;
  }
  if (action_ == kTestOnly) return kOk;
  // From here the count reports only files actually written.
  fileCount_ = 0;

  // The target is created even when the archive has no entries.
  if (!fs::makeFolders(targetFolder_)) {
    return fail(kNoTarget, u"Folder \"" + targetFolder_ + u"\" cannot be created.");
  }
  for (const Entry& e : entries) {
    if (e.folder) {
      if (!fs::makeFolders(e.path)) {
        return fail(kWriteFailed, u"Folder \"" + e.path + u"\" cannot be created.");
      }
      continue;
    }
    // A kept file is neither read nor counted.
    if (!overwrite_ && fs::fileExists(e.path)) continue;
    const std::optional<std::string> bytes = readEntry(archive.get(), e.index);
    if (!bytes) {
      return fail(kWriteFailed, u"Archive \"" + zipFile_ + u"\": the entry for \"" + e.path +
                                    u"\" is damaged or too large.");
    }
    // The parent is made for each file because a file entry may come before its folder entry, or
    // have none, and because without UseFolders every parent is the target itself.
    const std::u16string parent = fs::parentFolder(e.path);
    // A folder that cannot be made fails the write below, with its reason.
    if (!parent.empty()) static_cast<void>(fs::makeFolders(parent));
    // writeFileAtomic's own failure text becomes LastMessage.
    if (Expected<> written = fs::writeFileAtomic(e.path, *bytes); !written) {
      return fail(kWriteFailed, written.failure().text);
    }
    ++fileCount_;
  }
  return kOk;
}

UnzipComponent& SharedUnzipComponent(EngineSession& session) {
  return sharedObject<UnzipComponent>(session.unzip);
}

}  // namespace vantorel
