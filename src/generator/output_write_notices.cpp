/*
 * Copies an OutputWrite's notices into the run's NoticeList in their order, then reports whether
 * its file was written; the plain form unwraps the Expected.
 */
#include "generator/output_write_notices.hpp"

namespace vantorel {

Expected<bool> tryTellOutputWrite(const OutputWrite& write, NoticeList& notices) {
  for (const Notice& notice : write.notices) {
    if (Expected<> shown = notices.tryAdd(notice); !shown) return std::move(shown).failure();
  }
  return write.written;
}

bool tellOutputWrite(const OutputWrite& write, NoticeList& notices) {
  return tryTellOutputWrite(write, notices).value();
}

}  // namespace vantorel
