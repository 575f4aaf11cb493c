// The notices that tell of a keyword or custom settings file that did not load. The loaders
// tell nothing; the steps that load the files add these to the list of the operation they work
// for, each where its load happens, so that the boxes keep their places among the other questions
// of the operation.
#include <exception>

#include "foundation/custom_settings.hpp"
#include "foundation/keyword_list.hpp"
#include "foundation/notice.hpp"
#include "foundation/product.hpp"

namespace vantorel {

void tellKeywordLoadFailure(NoticeList& notices, const Failure& failure) {
  if (failure.text.empty()) return;
  try {
    notices.add(Notice{failure.text, kProductTitle, ui::Icon::Exclamation});
  } catch (const std::exception&) {
    // The box only informs; without it the load still reports its failure.
  }
}

void tellSettingsLoadFailure(NoticeList& notices, const Failure& failure) {
  try {
    notices.add(Notice{failure.text});
  } catch (const std::exception&) {
    // The box only informs; every lookup now answers "not found" either way.
  }
}

}  // namespace vantorel
