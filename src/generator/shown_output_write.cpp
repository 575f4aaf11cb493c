/*
 * Shows each notice of one file write in order, and returns whether that write produced the file.
 */
#include "generator/shown_output_write.hpp"

#include "platform/ui/ui.hpp"

namespace vantorel {

bool showOutputWrite(const OutputWrite& write) {
  for (const OutputNotice& notice : write.notices) {
    if (!notice.unwrittenPath.empty())
      ui::reportUnwritten(notice.unwrittenPath, notice.unwrittenReason);
    ui::messageBox(notice.message);
  }
  return write.written;
}

}  // namespace vantorel
