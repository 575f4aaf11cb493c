#include "foundation/notice.hpp"

#include "foundation/installed.hpp"

namespace vantorel {

Expected<> tryTellUser(const Notice& notice) {
  if (NoticeShower* shower = Installed<NoticeShower>::get()) return shower->show(notice);
  return {};
}

void tellUser(const Notice& notice) {
  tryTellUser(notice).value();
}

}  // namespace vantorel
