#include "generator/output_write_notices.hpp"

namespace vantorel {

bool tellOutputWrite(const OutputWrite& write, NoticeList& notices) {
  for (const Notice& notice : write.notices) notices.add(notice);
  return write.written;
}

Expected<bool> tryTellOutputWrite(const OutputWrite& write, NoticeList& notices) {
  for (const Notice& notice : write.notices) {
    if (Expected<> shown = notices.tryAdd(notice); !shown) return std::move(shown).failure();
  }
  return write.written;
}

}  // namespace vantorel
