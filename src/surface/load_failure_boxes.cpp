/*
 * Turns a failed keyword or custom settings file load into boxes. Each function builds a notice
 * list that shows what it is told, then hands that list the failure.
 */
#include "surface/load_failure_boxes.hpp"

#include "foundation/custom_settings.hpp"
#include "foundation/keyword_list.hpp"
#include "surface/notice_boxes.hpp"

namespace vantorel::surface {

void showKeywordLoadFailure(const Expected<>& loaded) {
  NoticeList shown(&tryShowNotice);
  if (!loaded) tellKeywordLoadFailure(shown, loaded.failure());
}

void showSettingsLoadFailure(const Expected<>& loaded) {
  NoticeList shown(&tryShowNotice);
  if (!loaded) tellSettingsLoadFailure(shown, loaded.failure());
}

}  // namespace vantorel::surface
