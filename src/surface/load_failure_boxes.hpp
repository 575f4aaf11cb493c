#pragma once
// The boxes that tell of a keyword or custom settings file that did not load, for the members
// whose load returned the failure: shown once the load has returned.
#include "platform/base/expected.hpp"

namespace vantorel::surface {

// Nothing after success, nor for a failure without a text.
void showKeywordLoadFailure(const Expected<>& loaded);
// Nothing after success.
void showSettingsLoadFailure(const Expected<>& loaded);

}  // namespace vantorel::surface
