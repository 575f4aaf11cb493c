#pragma once
// Failures of the Access reader, numbered as DAO numbers the same failures, so that a loader's
// "Error # n" line reads as it did over DAO.
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/base/expected.hpp"

namespace vantorel::data::access {

enum class AccessFailure : std::int32_t {
  ObjectNotFound = 3011,      // no table or query of that name
  FileNotFound = 3024,        // the file does not exist
  CannotOpen = 3051,          // the file exists but cannot be read
  UnrecognizedFormat = 3343,  // not an Access file, or one libmdb cannot read
  ObjectUnreadable = 3049,    // the file is damaged where this object is stored
};

// The library that failed, which a loader names as the failure's source.
inline constexpr std::u16string_view kAccessSource = u"libmdb";

// The failure's number and the description, to which libmdb's own messages are added on a new
// line when there are any.
Failure accessFailure(AccessFailure failure, std::u16string description,
                      std::string_view libraryMessages = {});

}  // namespace vantorel::data::access
