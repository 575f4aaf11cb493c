#pragma once
// An old output whose name differs from the requested one only in letter case is the same output
// and takes the requested spelling: the file system compares names exactly.
#include <optional>
#include <string>

#include "output/folder_names.hpp"
#include "output/output_write.hpp"
#include "platform/fs/deferred_writes.hpp"

namespace vantorel {

// Looks at the target once and, when nothing is there, renames an old file spelled otherwise to
// path. Returns whether the target is read-only from that look, or nothing when a file was
// renamed into its place (its writer looks again). A rename that fails adds its message to
// notices and leaves the old file as it was. noFollow as for lookAtTarget.
std::optional<bool> renameOtherSpellingToTarget(const std::u16string& path,
                                                OutputFolderNames& names,
                                                const fs::DeferredWrites* outputs, bool noFollow,
                                                std::vector<Notice>& notices);

}  // namespace vantorel
