#pragma once
// Writing the text files a generation produces: in the system code page, or in UTF-8 with a
// byte-order mark when the user's "UTF8Project" option is on. Every write replaces its target
// atomically, so a failed write leaves the previous file as it was; a read-only target is never
// forced. A failure is never raised: it comes back as notices for the caller to show.
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "output/folder_names.hpp"
#include "output/output_write.hpp"
#include "platform/fs/deferred_writes.hpp"

namespace vantorel {

class EngineSession;

// Writes a generated text file: UTF-8 with a byte-order mark when the user's option (read
// through the session's registry) is on and plainOnly is false, else in the system code page. An
// existing file whose name differs only in letter case takes the requested name. names is the
// listing of the folders the run writes into; outputs, when given, the run's batch of deferred
// writes: the file is then written beside its target and replaces it when the batch commits. With
// linkFreeRoot (the site's folder the path lies in), no symbolic link below it is followed: a link
// in the way leaves the file unwritten. A new file gets newFileMode when given.
OutputWrite WriteOutputFile(EngineSession& session, const std::u16string& path,
                            const std::u16string& text, bool plainOnly, OutputFolderNames& names,
                            fs::DeferredWrites* outputs, std::u16string_view linkFreeRoot = {},
                            std::optional<unsigned> newFileMode = std::nullopt);
// The same for a file written on its own, outside a run: its folder is looked at afresh.
OutputWrite WriteOutputFile(EngineSession& session, const std::u16string& path,
                            const std::u16string& text, bool plainOnly);
// The same with the text made by makeText on the thread that writes the outputs, so that
// formatting and encoding a page overlap the making of the next; makeText owns what it reads.
// sizeHint stands for the text's size until then.
// A new file gets newFileMode when given (a page that holds a password: fs::kPrivateFileMode).
OutputWrite WriteOutputFile(EngineSession& session, const std::u16string& path,
                            std::function<std::u16string()> makeText, std::size_t sizeHint,
                            OutputFolderNames& names, fs::DeferredWrites& outputs,
                            std::u16string_view linkFreeRoot = {},
                            std::optional<unsigned> newFileMode = std::nullopt);

// Writes the text as UTF-8 with a byte-order mark, replacing an existing file.
OutputWrite WriteUtf8File(const std::u16string& path, std::u16string_view text);

}  // namespace vantorel
