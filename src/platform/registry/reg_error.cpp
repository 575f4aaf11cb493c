/*
 * Builds the Failure values of the settings stores from UTF-8 text; parseFailure puts the file
 * name, line and column before the reason, joined by colons, and adds a fixed phrase.
 */
#include "platform/registry/reg_error.hpp"

#include "platform/text/unicode.hpp"

namespace vantorel::reg {

Failure storeFailure(const std::string& text, int systemError) {
  return Failure{fromUtf8(text), systemError};
}

Failure parseFailure(const std::string& file, std::size_t line, std::size_t column,
                     const std::string& reason) {
  // "FILE:LINE:COLUMN: message", which editors and terminals jump to.
  return storeFailure(file + ":" + std::to_string(line) + ":" + std::to_string(column) +
                      ": the registry store cannot be read: " + reason);
}

}  // namespace vantorel::reg
