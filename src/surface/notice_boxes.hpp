#pragma once
// The entry points show what the steps below them hand on as the boxes it stands for.
#include "foundation/notice.hpp"

namespace vantorel {

// Shows the notice at once, as an OK box with its title and icon.
void showNotice(const Notice& notice);

// The shower the engine installs for the steps below the entry points (tellUser): each notice
// shown by showNotice.
NoticeShower& noticeBoxes();

}  // namespace vantorel
