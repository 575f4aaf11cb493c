#include "foundation/notice.hpp"

#include "foundation/installed.hpp"

namespace vantorel {

void tellUser(const Notice& notice) {
  if (NoticeShower* shower = Installed<NoticeShower>::get()) shower->show(notice);
}

}  // namespace vantorel
