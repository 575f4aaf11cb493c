#pragma once
// What a new table's defaults take from outside the table: the security its database gives each
// newly set-up table. The operation that makes the table builds it and hands it down.
#include <string>

namespace vantorel {

struct NewTableDefaults {
  // The database's SecDefault.
  std::u16string secDefault;
};

}  // namespace vantorel
