#include "platform/registry/reg_error.hpp"

#include "platform/text/unicode.hpp"

namespace vantorel::reg {

Failure storeFailure(const std::string& text, int systemError) {
  return Failure{fromUtf8(text), systemError};
}

Failure parseFailure(const std::string& file, std::size_t line, std::size_t column,
                     const std::string& reason) {
  return storeFailure("Registry store '" + file + "' cannot be read: line " + std::to_string(line) +
                      ", column " + std::to_string(column) + ": " + reason);
}

}  // namespace vantorel::reg
