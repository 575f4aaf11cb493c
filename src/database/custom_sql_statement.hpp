#pragma once
// Whether a custom view's text is one query and nothing more. The text comes from the user or
// from a project file, and describing it reaches a live server, so what is not plainly one
// SELECT or WITH statement never gets there.
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/base/expected.hpp"

namespace vantorel {

// The text to describe: the query without one closing ";". The failure says why the text is
// refused, with its line and column.
//
// Reads the text by the quote and comment rules of the DBMS kind, and again with the
// backslash rule the server's settings could turn around; a ";" that either reading finds
// outside quotes and comments, other than one at the very end, refuses the text.
Expected<std::u16string> checkCustomQuery(std::u16string_view sql, std::int16_t dbmsKind);

// "The query of a custom view <what> at line L, column C.", the place being `offset` in `sql`.
std::u16string customQueryProblem(std::u16string_view what, std::u16string_view sql,
                                  std::size_t offset);

}  // namespace vantorel
