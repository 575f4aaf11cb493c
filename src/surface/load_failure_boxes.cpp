#include "surface/load_failure_boxes.hpp"

#include "foundation/custom_settings.hpp"
#include "foundation/keyword_list.hpp"

namespace vantorel::surface {

void showKeywordLoadFailure(const Expected<>& loaded) {
  if (!loaded) tellKeywordLoadFailure(loaded.failure());
}

void showSettingsLoadFailure(const Expected<>& loaded) {
  if (!loaded) tellSettingsLoadFailure(loaded.failure());
}

}  // namespace vantorel::surface
