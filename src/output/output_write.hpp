#pragma once
// What a generated file's write has for the user. The write shows nothing itself: its caller
// shows the notices, in the order they came, and names each unwritten output to the host.
#include <string>
#include <vector>

namespace vantorel {

struct OutputNotice {
  // The message box's text.
  std::u16string message;
  // The output the failure left unwritten and the system's reason; empty when the message is
  // about another step (an old file that could not take the requested name).
  std::u16string unwrittenPath;
  std::u16string unwrittenReason;
};

struct OutputWrite {
  bool written = false;
  std::vector<OutputNotice> notices;

  explicit operator bool() const noexcept { return written; }
};

}  // namespace vantorel
