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

}  // namespace vantorel
