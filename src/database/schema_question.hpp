#pragma once
// The question a database load may have to ask the user.
#include <string>
#include <vector>

#include "platform/base/expected.hpp"

namespace vantorel {

// Asks the user which Oracle schema to load, of the choices offered (element 0 empty); an
// unattended run takes the first. A question the user interface could not put (the user broke
// it off, a scripted answer that does not fit) is the failure, with its number and text.
Expected<std::u16string> askForOracleSchema(const std::vector<std::u16string>& choices);

}  // namespace vantorel
