#pragma once
// The generation hands on what its file writes report at once, so that the user meets each
// message where it came in the run.
#include "foundation/notice.hpp"
#include "output/output_write.hpp"

namespace vantorel {

// Passes the write's notices on in their order: each output it left unwritten is named to the
// host (ui::reportUnwritten), then its message goes to tell. Whether the file was written.
bool tellOutputWrite(const OutputWrite& write, const NoticeSink& tell);
// The same through a shower that may fail: the first message it could not show fails the whole,
// and the messages after it are not passed on.
Expected<bool> tryTellOutputWrite(const OutputWrite& write, const NoticeShowing& show);

}  // namespace vantorel
