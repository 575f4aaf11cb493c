/*
 * Gives an old output spelled in another letter case the requested name before its writer looks at
 * the target. Anything other than a folder already at path is the output itself, so no other
 * spelling is looked for then.
 */
#include "output/requested_spelling.hpp"

#include "output/write_target.hpp"
#include "platform/fs/files.hpp"
#include "platform/text/unicode.hpp"

namespace vantorel {

std::optional<bool> renameOtherSpellingToTarget(const std::u16string& path,
                                                OutputFolderNames& names,
                                                const fs::DeferredWrites* outputs, bool noFollow,
                                                std::vector<Notice>& notices) {
  const TargetFile target = lookAtTarget(path, noFollow);
  if (target.exists) return target.readOnly;
  const std::u16string actual = names.sameNameOtherCase(path, outputs);
  if (actual.empty()) return target.readOnly;
  if (Expected<> moved = fs::renamePath(actual, path); !moved) {
    notices.push_back(Notice{u"Error in moving file '" + actual + u"' to '" + path +
                             u"', error description: " + moved.failure().text});
    return target.readOnly;
  }
  // Only a rename that succeeded is recorded with names; a failed one leaves the record and the
  // old file as they were.
  names.noteWritten(path, outputs);
  return std::nullopt;
}

}  // namespace vantorel
