#pragma once
// File and folder operations. Every write replaces its target atomically: the bytes go to a
// temporary file in the same folder, are flushed, and are renamed over the target, so a failed
// write leaves the old file as it was. The temporary is for its owner only until it is whole, so
// that no one else can open a file on its way to private permissions. A failure is returned, never thrown: its text names the
// action, the path and the reason ("cannot write PATH: No space left on device"), its number is
// the errno behind it (0 for a refusal of this layer's own, such as a symbolic link in the way).
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/expected.hpp"

namespace vantorel::fs {

// The reason a failure gives after what it names: the system's ("No space left on device") or
// the refusal's ("\"LINK\" is a symbolic link, and links are not followed"); the whole text of a
// failure that keeps none apart.
std::u16string reasonOf(const Failure& failure);

bool fileExists(std::u16string_view path);
bool folderExists(std::u16string_view path);

// Whole-file read; fails ("cannot read PATH: Is a directory") with the system's reason when the
// file is missing (an empty path names none) or cannot be read.
Expected<std::string> readFile(std::u16string_view path);
// The same failure without reading the file: at most one byte, without waiting (a pipe with no
// writer would wait for one).
Expected<> checkReadable(std::u16string_view path);
// Fails, naming the path and the reason, when the file cannot be written. A write
// through a symbolic link replaces the file it points to, unless linkFreeRoot names the folder
// path lies in: then no link below that folder is followed (link_free_paths.hpp), the missing
// folders below it are made, and a link in the way is refused. A new file gets newFileMode
// when given, else what the umask leaves; an existing one keeps its permissions.
Expected<> writeFileAtomic(std::u16string_view path, std::string_view bytes,
                           std::u16string_view linkFreeRoot = {},
                           std::optional<unsigned> newFileMode = std::nullopt);
// The same for a file of the program's own that holds secrets: whether new or replaced, it is
// for its owner only (kPrivateFileMode), and so is every temporary on the way.
Expected<> writePrivateFileAtomic(std::u16string_view path, std::string_view bytes);
// Adds the bytes at the end of the file, creating it when missing: for logs that a second run
// extends. Fails, naming the path and the reason, when it cannot.
Expected<> appendFile(std::u16string_view path, std::string_view bytes);

// Creates the folder and every missing parent; fails with the system's reason when the folder
// does not exist afterwards.
Expected<> makeFolders(std::u16string_view path);
// The same; the folder itself, when this made it, is for its owner only (0700). One that exists
// keeps its permissions.
Expected<> makePrivateFolder(std::u16string_view path);

// Permissions of files that hold secrets: read and write for their owner only.
inline constexpr unsigned kPrivateFileMode = 0600;
// A missing source is a failure. linkFreeRoot as for writeFileAtomic, for the target. A new
// target gets the source's permissions, or newFileMode when given; an existing one keeps its own.
Expected<> copyFile(std::u16string_view from, std::u16string_view to, bool overwrite,
                    std::u16string_view linkFreeRoot = {},
                    std::optional<unsigned> newFileMode = std::nullopt);
// Copies every file below `from` into `to`, making the folders, each file replaced atomically
// as copyFile does: a copy cut short leaves each file whole, old or new. Files only in `to`
// stay. Fails at the first file or folder that cannot be copied. linkFreeRoot as for
// writeFileAtomic, for every folder and file made in `to`.
Expected<> copyFolder(std::u16string_view from, std::u16string_view to,
                      std::u16string_view linkFreeRoot = {});
// The same copy, over an existing target, without waiting for the disk: for a copy that a flush
// of its whole file system makes durable later (DeferredWrites::commit of files in its folder).
Expected<> copyFileUnflushed(std::u16string_view from, std::u16string_view to,
                             std::u16string_view linkFreeRoot = {});
// Gives the file's present bytes the name backup, replacing what that name held: a second link
// to the same file, so that nothing is copied or waited for. Only for a file that is replaced by
// renames from now on (as every write here does), which leave the backup's bytes as they were;
// where the file system has no hard links, an unflushed copy.
Expected<> keepAsBackup(std::u16string_view file, std::u16string_view backup,
                        std::u16string_view linkFreeRoot = {});
// True when the file is gone afterwards (also when it never existed).
bool deleteFile(std::u16string_view path);
Expected<> renamePath(std::u16string_view from, std::u16string_view to);

// Deletes the temporary files that writers killed before their rename left in the folder (and,
// with recursive, in its subfolders): those whose writing process no longer runs. Returns how
// many were deleted; an unreadable folder is skipped.
std::size_t removeStaleTemporaries(std::u16string_view folder, bool recursive);

std::vector<std::u16string> listFiles(std::u16string_view folder);    // names, sorted
std::vector<std::u16string> listFolders(std::u16string_view folder);  // names, sorted

std::optional<std::chrono::system_clock::time_point> modifiedTime(std::u16string_view path);
std::optional<std::uint64_t> fileSize(std::u16string_view path);

// What tells one version of a file from the next: a file replaced atomically is a new inode,
// one rewritten in place changes its size or modification time.
struct FileStamp {
  std::uint64_t device = 0;
  std::uint64_t inode = 0;
  std::uint64_t size = 0;
  std::int64_t modifiedNs = 0;
  friend bool operator==(const FileStamp&, const FileStamp&) = default;
};
// One stat; nothing when the path is missing or a folder (where fileExists is false).
std::optional<FileStamp> fileStamp(std::u16string_view path);

}  // namespace vantorel::fs
