/*
 * Writes generated text files and returns failures as notices instead of raising them. Each
 * WriteOutputFile first gives an existing file that differs only in letter case the requested
 * name, then picks UTF-8 or the code page. It then hands the bytes to writeOutput, which writes
 * atomically on the spot or queues the write in the run's deferred batch. After a write that did
 * not fail, the folder listing is told about the file, so later case checks in the run see it.
 */
#include "output/output_files.hpp"

#include <stdexcept>
#include <utility>
#include <variant>

#include "output/output_encoding.hpp"
#include "output/requested_spelling.hpp"
#include "output/write_target.hpp"
#include "platform/fs/files.hpp"
#include "platform/text/unicode.hpp"

namespace vantorel {

namespace {

constexpr std::u16string_view kUtf8Failure = u"Error in writing utf8 data to file";
constexpr std::u16string_view kTextFailure = u"Error in writing text data to file";

// The bytes of a file: given, or made when they are written (on the deferred writes' thread).
using OutputBytes = std::variant<std::string, std::pair<std::function<std::string()>, std::size_t>>;

// Writes a file a run produces. A failure becomes a notice as `what` says, naming the file
// unwritten with the system's reason, so that an unattended run cannot end as a success.
void writeOutput(OutputWrite& result, std::u16string_view what, const std::u16string& path,
                 OutputBytes bytes, fs::DeferredWrites* outputs = nullptr,
                 std::optional<bool> readOnly = std::nullopt, std::u16string_view linkFreeRoot = {},
                 std::optional<unsigned> newFileMode = std::nullopt) {
  std::u16string description;
  std::u16string reason;
  // The read-only answer from the rename step is used when one was given; otherwise the file is
  // checked here. A read-only target gets notices and is not written.
  if (readOnly ? *readOnly : isReadOnlyFile(path)) {
    description = readOnlyDescription(path);
    reason = u"Permission denied (the file is read-only)";
  } else {
    auto* made = std::get_if<1>(&bytes);
    Expected<> written;
    // With a batch, the write is only queued and nothing is assigned to written, so a failure
    // inside the batch is not seen by this call.
    if (outputs && made) {
      outputs->write(path, std::move(made->first), made->second, linkFreeRoot, newFileMode);
    } else if (outputs) {
      outputs->write(path, std::get<0>(std::move(bytes)), linkFreeRoot, newFileMode);
    } else {
      // Without a batch, bytes that come from a function are made now, on the calling thread.
      written = fs::writeFileAtomic(path, made ? made->first() : std::get<0>(bytes), linkFreeRoot,
                                    newFileMode);
    }
    if (written) {
      result.written = true;
      return;
    }
    description = written.failure().text;
    reason = fs::reasonOf(written.failure());
  }
  std::u16string message(what);
  message += u" '";
  message += path;
  message += u"', error description: ";
  message += description;
  // Two notices result: one marks the file unwritten with the system's reason, the other carries
  // the full message.
  result.notices.push_back(Notice::unwritten(path, std::move(reason)));
  result.notices.push_back(Notice{std::move(message)});
}

}  // namespace

OutputWrite WriteUtf8File(const std::u16string& path, std::u16string_view text) {
  OutputWrite result;
  writeOutput(result, kUtf8Failure, path, utf8WithMark(text));
  return result;
}

OutputWrite WriteOutputFile(EngineSession& session, const std::u16string& path,
                            const std::u16string& text, bool plainOnly) {
  // A fresh listing for each call means the folder is listed anew for this single file.
  OutputFolderNames names;
  return WriteOutputFile(session, path, text, plainOnly, names, nullptr);
}

OutputWrite WriteOutputFile(EngineSession& session, const std::u16string& path,
                            std::function<std::u16string()> makeText, std::size_t sizeHint,
                            OutputFolderNames& names, fs::DeferredWrites& outputs,
                            std::u16string_view linkFreeRoot, std::optional<unsigned> newFileMode) {
  OutputWrite result;
  const std::optional<bool> readOnly =
      renameOtherSpellingToTarget(path, names, &outputs, !linkFreeRoot.empty(), result.notices);
  // This overload takes no plainOnly, so the user's option alone decides the encoding.
  const bool utf8 = utf8OutputChosen(session);
  // A text the code page cannot hold fails the file's write on the writers' thread, which names
  // the file with the reason.
  auto make = [makeText = std::move(makeText), utf8] {
    Expected<std::string> bytes = outputBytes(makeText(), utf8);
    // The failure text travels as UTF-8 in the exception's message.
    if (!bytes) throw std::runtime_error(toUtf8(bytes.failure().text));
    return std::move(bytes).value();
  };
  writeOutput(result, utf8 ? kUtf8Failure : kTextFailure, path,
              std::pair{std::function<std::string()>(std::move(make)), sizeHint}, &outputs,
              readOnly, linkFreeRoot, newFileMode);
  // Only a file that was written or queued without failing is added to the listing.
  if (result.written) names.noteWritten(path, &outputs);
  return result;
}

OutputWrite WriteOutputFile(EngineSession& session, const std::u16string& path,
                            const std::u16string& text, bool plainOnly, OutputFolderNames& names,
                            fs::DeferredWrites* outputs, std::u16string_view linkFreeRoot,
                            std::optional<unsigned> newFileMode) {
  OutputWrite result;
  const std::optional<bool> readOnly =
      renameOtherSpellingToTarget(path, names, outputs, !linkFreeRoot.empty(), result.notices);
  // plainOnly forces the system code page even when the option is on.
  const bool utf8 = utf8OutputChosen(session) && !plainOnly;
  Expected<std::string> bytes = outputBytes(text, utf8);
  // An encoding failure is reported like a write failure, using the encoding message as both
  // reason and description. Nothing is written, but the case rename already done above stays.
  if (!bytes) {
    result.notices.push_back(Notice::unwritten(path, bytes.failure().text));
    result.notices.push_back(Notice{std::u16string(kTextFailure) + u" '" + path +
                                    u"', error description: " + bytes.failure().text});
    return result;
  }
  writeOutput(result, utf8 ? kUtf8Failure : kTextFailure, path, std::move(bytes).value(), outputs,
              readOnly, linkFreeRoot, newFileMode);
  if (result.written) names.noteWritten(path, outputs);
  return result;
}

}  // namespace vantorel
