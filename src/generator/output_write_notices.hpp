#pragma once
// The generation hands on what its file writes report at once, so that the user meets each
// message where it came in the run.
#include "foundation/notice.hpp"
#include "output/output_write.hpp"

namespace vantorel {

// Adds the write's notices to the run's list in their order: each output it left unwritten, then
// its message. Whether the file was written.
bool tellOutputWrite(const OutputWrite& write, NoticeList& notices);
// The same, failing at the first message that could not be shown; the messages after it are not
// added.
Expected<bool> tryTellOutputWrite(const OutputWrite& write, NoticeList& notices);

}  // namespace vantorel
