/*
 * Implements the script file-system object over POSIX paths. Helpers in fso resolve relative names
 * against the current folder, expand a wildcard in the last path element, and carry out single
 * copies, moves, deletions, renames and text-file opens, raising the error numbers scripts expect.
 * The FileSystemObject methods check arguments, expand wildcards and loop over the matches, so a
 * failure part way through leaves earlier matches done. Attributes and time stamps come from stat
 * and statx: read-only follows the owner's write bit, and a leading dot means hidden. Special
 * folders map to fixed Unix folders, or TMPDIR for temporary files.
 */
#include "platform/vbscript/objects/file_system.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <random>
#include <system_error>

#include "platform/automation/automation_error.hpp"
#include "platform/automation/bind.hpp"
#include "platform/fs/files.hpp"
#include "platform/fs/path.hpp"
#include "platform/sys/clock.hpp"
#include "platform/sys/environment.hpp"
#include "platform/text/case_fold.hpp"
#include "platform/vbscript/host/wscript.hpp"
#include "platform/vbscript/objects/fs_collections.hpp"
#include "platform/vbscript/objects/fs_file.hpp"
#include "platform/vbscript/objects/fs_folder.hpp"
#include "platform/vbscript/objects/text_stream.hpp"

namespace vantorel::vbs {

namespace stdfs = std::filesystem;

namespace fso {

namespace {

bool hasWildcard(std::u16string_view name) {
  return name.find_first_of(u"*?") != std::u16string_view::npos;
}

// '*' any run, '?' one character, without regard to case, as the Windows shell matches.
bool wildcardMatchPlain(std::u16string_view pattern, std::u16string_view name) {
  // Greedy matching with one point to go back to. On a mismatch after a '*', the star takes one
  // more name character and matching resumes just after it. For example, "a*c" on "abbc" fails c
  // against each b before the last c matches.
  std::size_t p = 0, n = 0, starP = std::u16string_view::npos, starN = 0;
  while (n < name.size()) {
    if (p < pattern.size() &&
        (pattern[p] == u'?' || toLowerChar(pattern[p]) == toLowerChar(name[n]))) {
      ++p;
      ++n;
    } else if (p < pattern.size() && pattern[p] == u'*') {
      starP = p++;
      starN = n;
    } else if (starP != std::u16string_view::npos) {
      p = starP + 1;
      n = ++starN;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == u'*') ++p;
  // Trailing stars match an empty rest, so "abc*" matches "abc".
  return p == pattern.size();
}

// A trailing ".*" also matches names without an extension, so "*.*" means every file.
bool wildcardMatch(std::u16string_view pattern, std::u16string_view name) {
  if (wildcardMatchPlain(pattern, name)) return true;
  // For example, "*.*" fails on "README" as a plain match, but the name has no dot and the stem
  // "*" matches it.
  return pattern.ends_with(u".*") && name.find(u'.') == std::u16string_view::npos &&
         wildcardMatchPlain(pattern.substr(0, pattern.size() - 2), name);
}

bool endsWithSeparator(std::u16string_view path) {
  return !path.empty() && fs::isSeparator(path.back());
}

bool statOf(std::u16string_view path, struct stat& st) {
  return ::stat(fs::toNative(path).c_str(), &st) == 0;
}

// Only the owner's write bit counts, and a path that cannot be examined is not read-only.
bool isReadOnly(std::u16string_view path) {
  struct stat st {};
  return statOf(path, st) && (st.st_mode & S_IWUSR) == 0;
}

// Matches of a path whose last element may hold wildcards, as absolute paths.
std::vector<std::u16string> expand(std::u16string_view spec, bool folders) {
  // Without a wildcard the spec names one entry, which must exist as the requested kind. With one,
  // only the parent folder is listed, and each name in it is matched against the last element.
  const std::u16string absolute = absolutePath(spec);
  const std::u16string name = fileName(spec);
  std::vector<std::u16string> found;
  if (!hasWildcard(name)) {
    if (folders ? fs::folderExists(absolute) : fs::fileExists(absolute)) found.push_back(absolute);
    return found;
  }
  const std::u16string folder = fs::parentFolder(absolute);
  const auto names = folders ? fs::listFolders(folder) : fs::listFiles(folder);
  for (const auto& candidate : names) {
    if (wildcardMatch(name, candidate)) found.push_back(fs::joinPath(folder, candidate));
  }
  return found;
}

// The target of a copy or move of `source`: inside `destination` when that is meant as a folder.
std::u16string targetOf(std::u16string_view source, std::u16string_view destination,
                        bool intoFolder) {
  // With intoFolder, destination is a folder that must already exist and the source keeps its own
  // name inside it. Otherwise destination is the full target name and only its parent has to
  // exist.
  if (intoFolder) {
    const std::u16string folder = absolutePath(destination);
    if (!fs::folderExists(folder)) raiseVbError(vberr::kPathNotFound);
    return fs::joinPath(folder, fs::fileNameOf(source));
  }
  const std::u16string target = absolutePath(destination);
  const std::u16string parent = fs::parentFolder(target);
  if (!parent.empty() && !fs::folderExists(parent)) raiseVbError(vberr::kPathNotFound);
  return target;
}

// Compares device and inode, so two spellings of one file, or a hard link to it, count as the
// same; false when either path cannot be examined.
bool sameFile(std::u16string_view a, std::u16string_view b) {
  struct stat sa {
  }, sb{};
  return statOf(a, sa) && statOf(b, sb) && sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

void copyFileTo(std::u16string_view source, std::u16string_view target, bool overwrite) {
  // The checks come in this order so that a folder in the way, a copy onto itself, an unwanted
  // overwrite and a read-only target each raise their own error before anything is written.
  if (fs::folderExists(target)) raiseVbError(vberr::kPermissionDenied);
  // A file cannot be copied onto itself; Windows refuses it as a sharing violation.
  if (sameFile(source, target)) raiseVbError(vberr::kPermissionDenied);
  if (fs::fileExists(target)) {
    if (!overwrite) raiseVbError(vberr::kFileAlreadyExists);
    if (isReadOnly(target)) raiseVbError(vberr::kPermissionDenied);
  }
  if (!fs::copyFile(source, target, true)) raiseVbError(vberr::kPermissionDenied);
}

// Prefix test on whole path elements: "/a/b" is inside "/a" but "/ab" is not, equal paths count as
// inside, and every absolute path is inside "/".
bool isInside(std::u16string_view inner, std::u16string_view outer) {
  if (inner.size() < outer.size() || inner.substr(0, outer.size()) != outer) return false;
  return inner.size() == outer.size() || outer == u"/" || inner[outer.size()] == u'/';
}

// Merges into an existing target folder, or creates it with any missing parents. Files are copied
// before subfolders, and the first error stops the copy with whatever was already copied left in
// place.
void copyFolderTo(std::u16string_view source, std::u16string_view target, bool overwrite) {
  if (fs::fileExists(target)) raiseVbError(vberr::kFileAlreadyExists);
  // A copy into itself would never end.
  if (isInside(target, source)) raiseVbError(vberr::kPermissionDenied);
  if (!fs::folderExists(target) && !fs::makeFolders(target)) {
    raiseVbError(vberr::kPermissionDenied);
  }
  for (const auto& name : fs::listFiles(source)) {
    copyFileTo(fs::joinPath(source, name), fs::joinPath(target, name), overwrite);
  }
  for (const auto& name : fs::listFolders(source)) {
    copyFolderTo(fs::joinPath(source, name), fs::joinPath(target, name), overwrite);
  }
}

}  // namespace

// Separators are normalized first, and a path not starting with '/' is put after the current
// folder. The elements are then collapsed by pathElements and joined again with single slashes, so
// "a/../b" in /home/u gives /home/u/b.
std::u16string absolutePath(std::u16string_view path) {
  std::u16string text = fs::normalizeSeparators(path);
  if (text.empty() || text[0] != u'/') {
    std::error_code ec;
    const std::u16string cwd = fs::fromNative(stdfs::current_path(ec));
    text = cwd + u"/" + text;
  }
  // Above the root, ".." stays at the root: there is always an answer.
  const std::vector<std::u16string_view> kept = *fs::pathElements(text, true);
  std::u16string result;
  for (const auto element : kept) {
    result += u'/';
    result += element;
  }
  // No elements left means the root itself.
  return result.empty() ? u"/" : result;
}

// Trailing separators are ignored, so "/a/b/" gives "b", and a bare "/" gives an empty name.
std::u16string fileName(std::u16string_view path) {
  std::size_t end = path.size();
  while (end > 0 && fs::isSeparator(path[end - 1])) --end;
  std::size_t start = end;
  while (start > 0 && !fs::isSeparator(path[start - 1])) --start;
  const std::u16string_view name = path.substr(start, end - start);
  // A drive ("C:") is no file name.
  if (start == 0 && name.size() == 2 && name[1] == u':') return {};
  return std::u16string(name);
}

// Works on the text alone, without the current folder: "a/b" gives "a", and a single element with
// no separator gives an empty string.
std::u16string parentFolderName(std::u16string_view path) {
  std::size_t end = path.size();
  while (end > 0 && fs::isSeparator(path[end - 1])) --end;
  if (end == 0) return {};
  std::size_t cut = end;
  while (cut > 0 && !fs::isSeparator(path[cut - 1])) --cut;
  if (cut == 0) return {};
  std::size_t parentEnd = cut - 1;
  while (parentEnd > 0 && fs::isSeparator(path[parentEnd - 1])) --parentEnd;
  // The root keeps its separator: the parent of "/a" is "/", of "C:\a" is "C:\".
  if (parentEnd == 0 || (parentEnd == 2 && path[1] == u':')) {
    return std::u16string(path.substr(0, parentEnd + 1));
  }
  return std::u16string(path.substr(0, parentEnd));
}

// A path that cannot be examined gives 0 rather than an error. Folders get the directory bit and
// everything else the archive bit; read-only comes from the owner's write bit and hidden from a
// leading dot.
std::int32_t attributesOf(std::u16string_view path) {
  struct stat st {};
  if (!statOf(path, st)) return 0;
  std::int32_t attributes = S_ISDIR(st.st_mode) ? kAttrDirectory : kAttrArchive;
  if ((st.st_mode & S_IWUSR) == 0) attributes |= kAttrReadOnly;
  const std::u16string name = fs::fileNameOf(path);
  if (!name.empty() && name[0] == u'.') attributes |= kAttrHidden;
  return attributes;
}

void setAttributes(std::u16string_view path, std::int32_t attributes) {
  struct stat st {};
  if (!statOf(path, st)) raiseVbError(vberr::kFileNotFound);
  // Only the permission bits go to chmod. Setting read-only clears write for owner, group and
  // others; clearing it gives back the owner's write bit alone. Other attribute bits are ignored.
  mode_t mode = st.st_mode & 07777;
  if (attributes & kAttrReadOnly) {
    mode &= ~static_cast<mode_t>(S_IWUSR | S_IWGRP | S_IWOTH);
  } else {
    mode |= S_IWUSR;
  }
  if (::chmod(fs::toNative(path).c_str(), mode) != 0) raiseVbError(vberr::kPermissionDenied);
}

// missingError is the number raised when the path cannot be examined, so file and folder callers
// each report their own not-found error.
Variant stampOf(std::u16string_view path, Stamp stamp, std::int32_t missingError) {
  struct statx sx {};
  if (::statx(AT_FDCWD, fs::toNative(path).c_str(), 0, STATX_BASIC_STATS | STATX_BTIME, &sx) != 0) {
    raiseVbError(missingError);
  }
  std::int64_t seconds = 0;
  switch (stamp) {
    case Stamp::Modified:
      seconds = sx.stx_mtime.tv_sec;
      break;
    case Stamp::Accessed:
      seconds = sx.stx_atime.tv_sec;
      break;
    case Stamp::Created:
      // File systems without birth times: the earliest stamp there is.
      seconds = (sx.stx_mask & STATX_BTIME) ? sx.stx_btime.tv_sec
                                            : std::min(sx.stx_mtime.tv_sec, sx.stx_ctime.tv_sec);
      break;
  }
  // Only whole seconds are kept; the sub-second part is dropped before conversion to an OLE date.
  const auto when = std::chrono::system_clock::from_time_t(static_cast<time_t>(seconds));
  return Variant::date(sys::toOleDate(when));
}

Variant sizeVariant(std::uint64_t size) {
  // Sizes up to 2147483647 stay a 32-bit integer; larger ones become a double, so 3000000000 comes
  // back as the double 3e9.
  if (size <= 0x7FFFFFFFu) return Variant(static_cast<std::int32_t>(size));
  return Variant(static_cast<double>(size));
}

// newName must be one path element, not "." or "..". The result is the new full path, or the old
// path unchanged when the name is the same.
std::u16string renameTo(std::u16string_view path, std::u16string_view newName) {
  if (newName.empty() || newName == u"." || newName == u".." ||
      newName.find_first_of(u"/\\") != std::u16string_view::npos) {
    raiseVbError(vberr::kBadFileNameOrNumber);
  }
  const std::u16string target = fs::joinPath(fs::parentFolder(path), newName);
  if (target == path) return target;
  // Only the case changes: the same file under another spelling is no clash.
  const bool sameName = equalsNoCase(target, path);
  if (!sameName && (fs::fileExists(target) || fs::folderExists(target))) {
    raiseVbError(vberr::kFileAlreadyExists);
  }
  if (!fs::renamePath(path, target)) raiseVbError(vberr::kPermissionDenied);
  return target;
}

// A trailing separator on destination means "copy into this folder"; without one, destination is
// the new name.
void copyOneFile(std::u16string_view source, std::u16string_view destination, bool overwrite) {
  if (!fs::fileExists(source)) raiseVbError(vberr::kFileNotFound);
  copyFileTo(source, targetOf(source, destination, endsWithSeparator(destination)), overwrite);
}

void copyOneFolder(std::u16string_view source, std::u16string_view destination, bool overwrite) {
  if (!fs::folderExists(source)) raiseVbError(vberr::kPathNotFound);
  copyFolderTo(source, targetOf(source, destination, endsWithSeparator(destination)), overwrite);
}

// Moving onto an existing name is always refused, and a folder cannot move into itself. A plain
// rename comes first. Only a cross-device failure falls back to copying and a forced delete; any
// other rename error raises permission denied.
void moveOne(std::u16string_view source, std::u16string_view destination, bool isFolder) {
  if (isFolder ? !fs::folderExists(source) : !fs::fileExists(source)) {
    raiseVbError(isFolder ? vberr::kPathNotFound : vberr::kFileNotFound);
  }
  const std::u16string target = targetOf(source, destination, endsWithSeparator(destination));
  // A move onto itself does nothing.
  if (target == source) return;
  if (fs::fileExists(target) || fs::folderExists(target)) raiseVbError(vberr::kFileAlreadyExists);
  if (isFolder && isInside(target, source)) raiseVbError(vberr::kPermissionDenied);
  std::error_code ec;
  stdfs::rename(fs::toNative(source), fs::toNative(target), ec);
  if (!ec) return;
  if (ec != std::errc::cross_device_link) raiseVbError(vberr::kPermissionDenied);
  // Another file system: copy, then remove the source only once the copy is whole.
  if (isFolder) {
    copyFolderTo(source, target, false);
    deleteOneFolder(source, true);
  } else {
    copyFileTo(source, target, false);
    deleteOneFile(source, true);
  }
}

// force lets a read-only file be deleted; without it such a file raises permission denied.
void deleteOneFile(std::u16string_view path, bool force) {
  if (!fs::fileExists(path)) raiseVbError(vberr::kFileNotFound);
  if (!force && isReadOnly(path)) raiseVbError(vberr::kPermissionDenied);
  if (!fs::deleteFile(path)) raiseVbError(vberr::kPermissionDenied);
}

void deleteOneFolder(std::u16string_view path, bool force) {
  if (!fs::folderExists(path)) raiseVbError(vberr::kPathNotFound);
  // The root folder is never removed.
  if (path == u"/") raiseVbError(vberr::kPermissionDenied);
  const stdfs::path native = fs::toNative(path);
  if (!force) {
    // Refuse before anything is deleted, rather than stop half way.
    if (isReadOnly(path)) raiseVbError(vberr::kPermissionDenied);
    std::error_code ec;
    for (auto it = stdfs::recursive_directory_iterator(native, ec);
         !ec && it != stdfs::recursive_directory_iterator(); it.increment(ec)) {
      // Symbolic links are passed over in this check, so a read-only file reached through a link
      // does not block the deletion.
      if (!it->is_symlink() && it->is_regular_file() && isReadOnly(fs::fromNative(it->path()))) {
        raiseVbError(vberr::kPermissionDenied);
      }
    }
  }
  std::error_code ec;
  // Removes the whole tree at once; with force the read-only checks above are skipped.
  stdfs::remove_all(native, ec);
  if (ec) raiseVbError(vberr::kPermissionDenied);
}

// Checks mode and format before touching the disk, then resolves the path. A missing file is
// created empty when create is set and its parent exists; mustNotExist serves CreateTextFile
// without overwrite. Reading opens a reader, Unicode only for TristateTrue, while writing and
// appending refuse a read-only file.
Ref<TextStream> openTextFile(std::u16string_view spec, std::int32_t ioMode, bool create,
                             std::int32_t format, bool mustNotExist) {
  if (ioMode != kForReading && ioMode != kForWriting && ioMode != kForAppending) {
    raiseVbError(vberr::kInvalidProcedureCall);
  }
  if (format != kTristateFalse && format != kTristateTrue && format != kTristateUseDefault) {
    raiseVbError(vberr::kInvalidProcedureCall);
  }
  if (spec.empty()) raiseVbError(vberr::kBadFileNameOrNumber);
  const std::u16string path = absolutePath(spec);
  if (fs::folderExists(path)) raiseVbError(vberr::kPermissionDenied);
  const bool exists = fs::fileExists(path);
  if (exists && mustNotExist) raiseVbError(vberr::kFileAlreadyExists);
  if (!exists) {
    if (!create) raiseVbError(vberr::kFileNotFound);
    if (!fs::folderExists(fs::parentFolder(path))) raiseVbError(vberr::kPathNotFound);
    if (!fs::writeFileAtomic(path, {})) raiseVbError(vberr::kPermissionDenied);
  }
  // UseDefault and False both start as ANSI; only appending to an existing file with UseDefault
  // checks the file to decide.
  auto encoding =
      format == kTristateTrue ? TextStream::Encoding::Unicode : TextStream::Encoding::Ansi;
  if (ioMode == kForReading) {
    auto reader = TextFileReader::open(path, encoding == TextStream::Encoding::Unicode);
    if (!reader) raiseVbError(vberr::kPermissionDenied);
    return TextStream::forReading(path, std::move(*reader));
  }
  if (exists && isReadOnly(path)) raiseVbError(vberr::kPermissionDenied);
  if (ioMode == kForAppending && format == kTristateUseDefault && exists) {
    // Only the start is read, for its byte-order mark.
    auto reader = TextFileReader::open(path, false);
    if (reader && (*reader)->unicode()) encoding = TextStream::Encoding::Unicode;
  }
  return TextStream::forWriting(path, ioMode == kForAppending, encoding);
}

}  // namespace fso

// Builds the dispatch table once, on the first call; Drives is the one read-only property and
// every other entry is a method.
const ClassInfo& FileSystemObject::classInfo() const noexcept {
  static const ClassInfo& info = describeClass(u"FileSystemObject", [](ClassInfo& c) {
    using F = FileSystemObject;
    ClassBuilder<F>(c)
        .method<&F::BuildPath>(u"BuildPath")
        .method<&F::CopyFile>(u"CopyFile")
        .method<&F::CopyFolder>(u"CopyFolder")
        .method<&F::CreateFolder>(u"CreateFolder")
        .method<&F::CreateTextFile>(u"CreateTextFile")
        .method<&F::DeleteFile>(u"DeleteFile")
        .method<&F::DeleteFolder>(u"DeleteFolder")
        .method<&F::DriveExists>(u"DriveExists")
        .get<&F::Drives>(u"Drives")
        .method<&F::FileExists>(u"FileExists")
        .method<&F::FolderExists>(u"FolderExists")
        .method<&F::GetAbsolutePathName>(u"GetAbsolutePathName")
        .method<&F::GetBaseName>(u"GetBaseName")
        .method<&F::GetDrive>(u"GetDrive")
        .method<&F::GetDriveName>(u"GetDriveName")
        .method<&F::GetExtensionName>(u"GetExtensionName")
        .method<&F::GetFile>(u"GetFile")
        .method<&F::GetFileName>(u"GetFileName")
        .method<&F::GetFileVersion>(u"GetFileVersion")
        .method<&F::GetFolder>(u"GetFolder")
        .method<&F::GetParentFolderName>(u"GetParentFolderName")
        .method<&F::GetSpecialFolder>(u"GetSpecialFolder")
        .method<&F::GetStandardStream>(u"GetStandardStream")
        .method<&F::GetTempName>(u"GetTempName")
        .method<&F::MoveFile>(u"MoveFile")
        .method<&F::MoveFolder>(u"MoveFolder")
        .method<&F::OpenTextFile>(u"OpenTextFile");
  });
  return info;
}

// Joins with exactly one separator by trimming trailing separators from path and leading ones from
// name, so "a/" + "/b" gives "a/b". The last separator already in path is reused, so "x\y" + "z"
// gives "x\y\z". An empty path returns name unchanged.
std::u16string FileSystemObject::BuildPath(const std::u16string& path, const std::u16string& name) {
  if (path.empty()) return name;
  std::size_t end = path.size();
  while (end > 0 && fs::isSeparator(path[end - 1])) --end;
  std::size_t start = 0;
  while (start < name.size() && fs::isSeparator(name[start])) ++start;
  // "C:" + "x" stays drive-relative, as on Windows.
  if (end == path.size() && path.back() == u':') return path + name.substr(start);
  // The separator the path already uses; '/' when it has none.
  char16_t separator = u'/';
  const std::size_t last = path.find_last_of(u"/\\");
  if (last != std::u16string::npos) separator = path[last];
  return path.substr(0, end) + separator + name.substr(start);
}

// A wildcard source always copies into destination as a folder. overwrite defaults to true, and
// the matches are copied one after another.
void FileSystemObject::CopyFile(const std::u16string& source, const std::u16string& destination,
                                std::optional<bool> overwrite) {
  const bool wildcard = fso::hasWildcard(fso::fileName(source));
  const auto sources = fso::expand(source, false);
  if (sources.empty()) raiseVbError(vberr::kFileNotFound);
  for (const auto& from : sources) {
    fso::copyFileTo(
        from, fso::targetOf(from, destination, wildcard || fso::endsWithSeparator(destination)),
        overwrite.value_or(true));
  }
}

void FileSystemObject::CopyFolder(const std::u16string& source, const std::u16string& destination,
                                  std::optional<bool> overwrite) {
  const bool wildcard = fso::hasWildcard(fso::fileName(source));
  const auto sources = fso::expand(source, true);
  if (sources.empty()) raiseVbError(vberr::kPathNotFound);
  for (const auto& from : sources) {
    fso::copyFolderTo(
        from, fso::targetOf(from, destination, wildcard || fso::endsWithSeparator(destination)),
        overwrite.value_or(true));
  }
}

// Creates one level only: the parent must exist, and no file or folder may already have the name.
Ref<FsFolder> FileSystemObject::CreateFolder(const std::u16string& path) {
  if (path.empty()) raiseVbError(vberr::kBadFileNameOrNumber);
  const std::u16string absolute = fso::absolutePath(path);
  if (fs::folderExists(absolute) || fs::fileExists(absolute)) {
    raiseVbError(vberr::kFileAlreadyExists);
  }
  if (!fs::folderExists(fs::parentFolder(absolute))) raiseVbError(vberr::kPathNotFound);
  std::error_code ec;
  if (!stdfs::create_directory(fs::toNative(absolute), ec) || ec) {
    raiseVbError(vberr::kPermissionDenied);
  }
  return makeRef<FsFolder>(absolute);
}

// overwrite defaults to true; false becomes mustNotExist, so an existing file raises
// already-exists instead of being opened for writing.
Ref<TextStream> FileSystemObject::CreateTextFile(const std::u16string& path,
                                                 std::optional<bool> overwrite,
                                                 std::optional<bool> unicode) {
  auto stream =
      fso::openTextFile(path, fso::kForWriting, true,
                        unicode.value_or(false) ? fso::kTristateTrue : fso::kTristateFalse,
                        !overwrite.value_or(true));
  return stream;
}

// force defaults to false, so a read-only match stops the loop with permission denied after
// earlier matches are already gone.
void FileSystemObject::DeleteFile(const std::u16string& spec, std::optional<bool> force) {
  const auto files = fso::expand(spec, false);
  if (files.empty()) raiseVbError(vberr::kFileNotFound);
  for (const auto& file : files) fso::deleteOneFile(file, force.value_or(false));
}

void FileSystemObject::DeleteFolder(const std::u16string& spec, std::optional<bool> force) {
  const auto folders = fso::expand(spec, true);
  if (folders.empty()) raiseVbError(vberr::kPathNotFound);
  for (const auto& folder : folders) fso::deleteOneFolder(folder, force.value_or(false));
}

// Answers from the spec text alone, through isRootDriveSpec.
bool FileSystemObject::DriveExists(const std::u16string& spec) {
  return isRootDriveSpec(spec);
}

// An empty path is false, rather than the current folder that absolutePath would give for it.
bool FileSystemObject::FileExists(const std::u16string& path) {
  return !path.empty() && fs::fileExists(fso::absolutePath(path));
}

bool FileSystemObject::FolderExists(const std::u16string& path) {
  return !path.empty() && fs::folderExists(fso::absolutePath(path));
}

std::u16string FileSystemObject::GetAbsolutePathName(const std::u16string& path) {
  return fso::absolutePath(path);
}

// Only the last dot splits the name: "a.tar.gz" has base "a.tar" and extension "gz", and a name
// without a dot has an empty extension.
std::u16string FileSystemObject::GetBaseName(const std::u16string& path) {
  std::u16string name = fso::fileName(path);
  const std::size_t dot = name.rfind(u'.');
  if (dot != std::u16string::npos) name.resize(dot);
  return name;
}

std::u16string FileSystemObject::GetExtensionName(const std::u16string& path) {
  const std::u16string name = fso::fileName(path);
  const std::size_t dot = name.rfind(u'.');
  return dot == std::u16string::npos ? std::u16string() : name.substr(dot + 1);
}

std::u16string FileSystemObject::GetFileName(const std::u16string& path) {
  return fso::fileName(path);
}

std::u16string FileSystemObject::GetParentFolderName(const std::u16string& path) {
  return fso::parentFolderName(path);
}

// Reads the text only: "C:..." gives "C:", "\\server\share\rest" gives "\\server\share", a path
// starting with one separator gives "/", and anything else is empty.
std::u16string FileSystemObject::GetDriveName(const std::u16string& path) {
  if (path.size() >= 2 && path[1] == u':') return path.substr(0, 2);
  // "\\server\share\..." names the share.
  if (path.size() > 2 && fs::isSeparator(path[0]) && fs::isSeparator(path[1])) {
    const std::size_t server = path.find_first_of(u"/\\", 2);
    if (server == std::u16string::npos) return {};
    const std::size_t share = path.find_first_of(u"/\\", server + 1);
    return path.substr(0, share);
  }
  if (!path.empty() && fs::isSeparator(path[0])) return u"/";
  return {};
}

// Every accepted spec gives the same kind of drive object, made without arguments.
Ref<FsDrive> FileSystemObject::GetDrive(const std::u16string& spec) {
  if (spec.empty()) raiseVbError(vberr::kInvalidProcedureCall);
  if (!isRootDriveSpec(spec)) raiseVbError(vberr::kDeviceUnavailable);
  return makeRef<FsDrive>();
}

Ref<FsDrives> FileSystemObject::Drives() {
  return makeRef<FsDrives>();
}

Ref<FsFile> FileSystemObject::GetFile(const std::u16string& path) {
  if (path.empty()) raiseVbError(vberr::kInvalidProcedureCall);
  const std::u16string absolute = fso::absolutePath(path);
  if (!fs::fileExists(absolute)) raiseVbError(vberr::kFileNotFound);
  return makeRef<FsFile>(absolute);
}

Ref<FsFolder> FileSystemObject::GetFolder(const std::u16string& path) {
  if (path.empty()) raiseVbError(vberr::kInvalidProcedureCall);
  const std::u16string absolute = fso::absolutePath(path);
  if (!fs::folderExists(absolute)) raiseVbError(vberr::kPathNotFound);
  return makeRef<FsFolder>(absolute);
}

// 0 and 1 map to fixed folders. 2 uses TMPDIR when it is set and not empty, or /tmp otherwise,
// made absolute.
Ref<FsFolder> FileSystemObject::GetSpecialFolder(std::int32_t which) {
  switch (which) {
    case 0:  // the "Windows" folder: where the system keeps its own files
      return makeRef<FsFolder>(u"/usr");
    case 1:  // the "System" folder: its programs
      return makeRef<FsFolder>(u"/usr/bin");
    case 2: {
      auto temp = sys::environmentVariable(u"TMPDIR");
      if (!temp || temp->empty()) temp = u"/tmp";
      return makeRef<FsFolder>(fso::absolutePath(*temp));
    }
    default:
      raiseVbError(vberr::kInvalidProcedureCall);
  }
}

// The second argument is ignored, and each call wraps the process stream in a new object.
Ref<Object> FileSystemObject::GetStandardStream(std::int32_t which, std::optional<bool>) {
  switch (which) {
    case 0:
      return makeRef<WshTextStream>(stdin, WshTextStream::Mode::Read);
    case 1:
      return makeRef<WshTextStream>(stdout, WshTextStream::Mode::Write);
    case 2:
      return makeRef<WshTextStream>(stderr, WshTextStream::Mode::Write);
    default:
      raiseVbError(vberr::kInvalidProcedureCall);
  }
}

// Five random hex digits between a fixed prefix and ".tmp"; the generator is seeded once per
// process.
std::u16string FileSystemObject::GetTempName() {
  static std::mt19937 generator{std::random_device{}()};
  static constexpr char16_t kHex[] = u"0123456789ABCDEF";
  std::u16string name = u"rad";
  for (int i = 0; i < 5; ++i) name.push_back(kHex[generator() % 16]);
  return name + u".tmp";
}

// Programs here carry no version resource.
std::u16string FileSystemObject::GetFileVersion(const std::u16string& path) {
  if (!fs::fileExists(fso::absolutePath(path))) raiseVbError(vberr::kFileNotFound);
  return {};
}

// With a wildcard source a separator is added to destination, so every match moves into it as a
// folder.
void FileSystemObject::MoveFile(const std::u16string& source, const std::u16string& destination) {
  const bool wildcard = fso::hasWildcard(fso::fileName(source));
  const auto sources = fso::expand(source, false);
  if (sources.empty()) raiseVbError(vberr::kFileNotFound);
  for (const auto& from : sources) {
    fso::moveOne(
        from, wildcard && !fso::endsWithSeparator(destination) ? destination + u"/" : destination,
        false);
  }
}

void FileSystemObject::MoveFolder(const std::u16string& source, const std::u16string& destination) {
  const bool wildcard = fso::hasWildcard(fso::fileName(source));
  const auto sources = fso::expand(source, true);
  if (sources.empty()) raiseVbError(vberr::kPathNotFound);
  for (const auto& from : sources) {
    fso::moveOne(
        from, wildcard && !fso::endsWithSeparator(destination) ? destination + u"/" : destination,
        true);
  }
}

// Defaults to reading, no creation and ANSI format.
Ref<TextStream> FileSystemObject::OpenTextFile(const std::u16string& path,
                                               std::optional<std::int32_t> ioMode,
                                               std::optional<bool> create,
                                               std::optional<std::int32_t> format) {
  return fso::openTextFile(path, ioMode.value_or(fso::kForReading), create.value_or(false),
                           format.value_or(fso::kTristateFalse));
}

}  // namespace vantorel::vbs
