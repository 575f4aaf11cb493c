#pragma once
// The project file's save: its markup streamed straight into a temporary file beside the target,
// which replaces the target once it is whole.
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/xml/markup_writer.hpp"

namespace vantorel {

// Writes the markup `write` makes to path as UTF-8 with a byte-order mark, straight into a
// temporary file beside it, and replaces path with it once it is whole; `beforeReplace` runs
// just before (a backup copy of the old file). Whatever `write` or `beforeReplace` raise, and
// a file that cannot be written, leave the old file as it was and no temporary behind; the file
// system's reason raises as SaveXmlFile's does. With linkFreeRoot, no symbolic link below that
// folder is followed. A read-only target is never forced.
// A new file gets newFileMode when given; an existing one keeps its permissions.
void SaveXmlStreamed(const std::u16string& path,
                     const std::function<void(xml::MarkupWriter&)>& write,
                     std::u16string_view linkFreeRoot = {},
                     const std::function<void()>& beforeReplace = {},
                     std::optional<unsigned> newFileMode = std::nullopt);

}  // namespace vantorel
