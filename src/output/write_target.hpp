#pragma once
// What a whole-file write finds at its target, and how a refused write reads as the script error
// its caller expects. A read-only target is never forced.
#include <string>

#include "platform/base/expected.hpp"

namespace vantorel {

struct TargetFile {
  bool exists = false;    // something other than a folder
  bool readOnly = false;  // a regular file that nobody may write
};

// One look at the target: a page costs one `stat` of it, not two. With noFollow a link is looked
// at itself: not read-only, so that its writer refuses it by name.
TargetFile lookAtTarget(const std::u16string& path, bool noFollow = false);

// True when a file exists at path and carries no write permission: the file system's read-only
// attribute, which the engine's writes respect.
bool isReadOnlyFile(const std::u16string& path);

// "Permission denied: '<path>' is read-only".
std::u16string readOnlyDescription(const std::u16string& path);

// Fails with "Permission denied" when the target is a read-only file.
Expected<> checkNotReadOnly(const std::u16string& path);
// The same, raised.
void refuseReadOnly(const std::u16string& path);

// The file system's reason as the failure a script meets: a missing folder is "Path not found",
// anything else "Permission denied"; the text names the file and the cause.
Failure fileFailure(const std::u16string& path, const Failure& failure);
// The same, raised.
[[noreturn]] void raiseFileError(const std::u16string& path, const Failure& failure);

}  // namespace vantorel
