#pragma once
// The generation shows what its file writes report, at once, so that the user meets each message
// where it came in the run.
#include "output/output_write.hpp"

namespace vantorel {

// Shows the write's notices in their order: each output it left unwritten is named to the host
// (ui::reportUnwritten), then its message is shown. Whether the file was written.
bool showOutputWrite(const OutputWrite& write);

}  // namespace vantorel
