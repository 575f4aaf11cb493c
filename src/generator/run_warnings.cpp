#include "generator/run_warnings.hpp"

#include <utility>

#include "generator/generation_run.hpp"

namespace vantorel {

void WarnOnce(GenerationRun& run, std::u16string text) {
  if (!run.warnings.insert(text).second) return;
  // The text carries the product's name already; a title would say it twice where the box is
  // written out as "TITLE: TEXT".
  run.notify(Notice{std::move(text), {}, ui::Icon::Exclamation});
}

}  // namespace vantorel
