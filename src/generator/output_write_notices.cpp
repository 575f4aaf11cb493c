#include "generator/output_write_notices.hpp"

#include "platform/ui/ui.hpp"

namespace vantorel {

bool tellOutputWrite(const OutputWrite& write, const NoticeSink& tell) {
  for (const OutputNotice& notice : write.notices) {
    if (!notice.unwrittenPath.empty())
      ui::reportUnwritten(notice.unwrittenPath, notice.unwrittenReason);
    if (tell) tell(Notice{notice.message});
  }
  return write.written;
}

Expected<bool> tryTellOutputWrite(const OutputWrite& write, const NoticeShowing& show) {
  for (const OutputNotice& notice : write.notices) {
    if (!notice.unwrittenPath.empty())
      ui::reportUnwritten(notice.unwrittenPath, notice.unwrittenReason);
    if (Expected<> shown = show(Notice{notice.message}); !shown) return std::move(shown).failure();
  }
  return write.written;
}

}  // namespace vantorel
