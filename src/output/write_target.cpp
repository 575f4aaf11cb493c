/*
 * Answers questions about a write target from a single stat or lstat call, and turns file-system
 * failures into script errors carrying the number a script tests for.
 */
#include "output/write_target.hpp"

#include <sys/stat.h>

#include "platform/automation/automation_error.hpp"
#include "platform/fs/files.hpp"
#include "platform/fs/path.hpp"
#include "platform/text/unicode.hpp"

namespace vantorel {

TargetFile lookAtTarget(const std::u16string& path, bool noFollow) {
  struct stat st {};
  const std::string native = fs::toNative(path).string();
  // Any failure of the call, a missing path among them, reads as nothing there and not read-only.
  if ((noFollow ? ::lstat(native.c_str(), &st) : ::stat(native.c_str(), &st)) != 0) return {};
  // A link seen through lstat, or a device, counts as existing; readOnly needs a regular file with
  // none of the three write bits, so a link under noFollow never counts.
  return {!S_ISDIR(st.st_mode),
          S_ISREG(st.st_mode) && (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0};
}

bool isReadOnlyFile(const std::u16string& path) {
  return lookAtTarget(path).readOnly;
}

std::u16string readOnlyDescription(const std::u16string& path) {
  return u"Permission denied: '" + path + u"' is read-only";
}

Expected<> checkNotReadOnly(const std::u16string& path) {
  if (isReadOnlyFile(path)) return Failure{readOnlyDescription(path), vberr::kPermissionDenied};
  return {};
}

void refuseReadOnly(const std::u16string& path) {
  checkNotReadOnly(path).value();
}

Failure fileFailure(const std::u16string& path, const Failure& failure) {
  const std::u16string folder = fs::parentFolder(path);
  // A path with no parent part never counts as a missing folder: out/a.xml without an out folder
  // gives kPathNotFound.
  const bool folderMissing = !folder.empty() && !fs::folderExists(folder);
  return Failure{failure.text, folderMissing ? vberr::kPathNotFound : vberr::kPermissionDenied};
}

void raiseFileError(const std::u16string& path, const Failure& failure) {
  fileFailure(path, failure).raise();
}

}  // namespace vantorel
