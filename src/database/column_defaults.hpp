#pragma once
// Column defaults of MariaDB (or MySQL) and SQLite as a field's FldDefault, read as PostgreSQL's
// are: a literal gives its value, which the add form offers; anything else (CURRENT_TIMESTAMP,
// a function call, an expression) is kept as the database's text, which the pages recognise as
// the database's own default and leave to it. SQLite's catalogue also tells which columns it
// computes (GENERATED ALWAYS AS ...), which its driver describes as ordinary ones.
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "platform/base/expected.hpp"
#include "platform/data/connection.hpp"

namespace vantorel {

// The FldDefault of a default as MariaDB's information schema (COLUMN_DEFAULT) or SQLite's
// table_info (dflt_value) gives it: a quoted literal without its quotes (doubled quotes made
// one), parentheses round the whole taken off, any other text as it stands; nothing for no
// default, NULL or an empty literal.
std::optional<std::u16string> sqlColumnDefault(std::u16string_view def);

// MariaDB or MySQL: the FldDefault of each column of the table or view that has one, by exact
// column name. An empty schema means the connection's database. The provider's failure when the
// query fails.
Expected<std::map<std::u16string, std::u16string>> readMySqlDefaults(data::Connection& cnn,
                                                                     std::u16string_view schema,
                                                                     std::u16string_view table);

struct SqliteColumn {
  std::optional<std::u16string> columnDefault;
  bool generated = false;  // VIRTUAL or STORED
};

// SQLite: each column of the table or view by name. The provider's failure when the query fails.
Expected<std::map<std::u16string, SqliteColumn>> readSqliteColumns(data::Connection& cnn,
                                                                   std::u16string_view schema,
                                                                   std::u16string_view table);

}  // namespace vantorel
