#pragma once
// What a new field's defaults take from outside the field: the kind of its database and the
// project's repeat-column count and date format. The operation that makes the field (a load, a
// synchronisation, a script through the field's database) builds it and hands it down.
#include <cstdint>

#include "foundation/sql_quoting.hpp"

namespace vantorel {

struct NewFieldDefaults {
  // GetDbmsType of the database's DBMS name; a field of no known database is of no known kind.
  std::int16_t dbmsKind = kDbmsOther;
  // The project's RepeatColumns.
  std::int16_t repeatColumns = 0;
  // The project's defaultDateFormat: 5 to 7 give date fields their format and validation.
  std::int16_t dateFormat = 0;
};

}  // namespace vantorel
