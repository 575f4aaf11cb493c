#pragma once
// The steps of an atomic replacement, for writers that make many files durable together
// (DeferredWrites) as well as for the one-file writes of files.hpp.
#include <sys/types.h>

#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string_view>

#include "platform/base/expected.hpp"

namespace vantorel::fs {

// Writes a new temporary file beside target (resolved through a symbolic link, unless
// linkFreeRoot is given: see writeFileAtomic), flushed to disk when flush is set. It is for its
// owner only until it is whole, and then gets the target's permissions (modeForNewFile, or what
// the umask leaves, for a new target; modeForNewFile in any case with modeAlways). Its path goes to
// temp rather than into the result, so that this layer's own writers can read it: below the
// automation library no value is taken out of an Expected. A failure leaves nothing behind and temp
// as it was.
Expected<> prepareTemporary(std::u16string_view displayPath, std::filesystem::path& target,
                            std::filesystem::path& temp,
                            const std::function<int(int fd)>& writeBody,
                            std::optional<mode_t> modeForNewFile, bool overwrite, bool flush,
                            std::u16string_view linkFreeRoot = {}, bool modeAlways = false);
// Renames the temporary over the target; a failure removes the temporary.
Expected<> placeTemporary(std::u16string_view displayPath, const std::filesystem::path& temp,
                          const std::filesystem::path& target, bool overwrite);
// Flushes the folder's entries (the renames in it) to disk; failures are ignored.
void syncFolder(const std::filesystem::path& folder);
// Writes everything or returns false with errno set.
bool writeAll(int fd, const char* data, std::size_t size);

}  // namespace vantorel::fs
