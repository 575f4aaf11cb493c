#include "surface/load_failure_boxes.hpp"

#include <exception>

#include "foundation/product.hpp"
#include "platform/ui/ui.hpp"

namespace vantorel::surface {

void showKeywordLoadFailure(const Expected<>& loaded) {
  if (loaded || loaded.failure().text.empty()) return;
  try {
    ui::messageBox(loaded.failure().text, kProductTitle, ui::Buttons::OK, ui::Icon::Exclamation);
  } catch (const std::exception&) {
    // The box only informs; without it the load still reports its failure.
  }
}

void showSettingsLoadFailure(const Expected<>& loaded) {
  if (loaded) return;
  try {
    ui::messageBox(loaded.failure().text);
  } catch (const std::exception&) {
    // The box only informs; every lookup now answers "not found" either way.
  }
}

}  // namespace vantorel::surface
