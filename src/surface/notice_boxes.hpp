#pragma once
// The entry points show what the steps below them hand on as the boxes it stands for.
#include "templates/notice.hpp"

namespace vantorel {

// Shows the notice at once, as an OK box with its title and icon.
void showNotice(const Notice& notice);

}  // namespace vantorel
