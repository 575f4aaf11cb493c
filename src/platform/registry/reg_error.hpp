#pragma once
// Failures of the settings stores, returned as a Failure. Each message names the store file, so
// that a user can find and mend what is wrong.
#include <cstddef>
#include <string>

#include "platform/base/expected.hpp"

namespace vantorel::reg {

// Any failure of a store: an unreadable or unwritable file, a write to a read-only store, a
// name the store format cannot hold. The number is the system's error number when there is one.
Failure storeFailure(const std::string& text, int systemError = 0);

// A store file that is not valid registry export text: "Registry store 'FILE' cannot be read:
// line L, column C: REASON". Line and column count from 1; columns count characters.
Failure parseFailure(const std::string& file, std::size_t line, std::size_t column,
                     const std::string& reason);

}  // namespace vantorel::reg
