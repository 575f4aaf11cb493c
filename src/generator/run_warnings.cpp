#include "generator/run_warnings.hpp"

#include <utility>

#include "foundation/product.hpp"
#include "generator/generation_run.hpp"

namespace vantorel {

void WarnOnce(GenerationRun& run, std::u16string text) {
  if (!run.warnings.insert(text).second) return;
  run.notify(Notice{std::move(text), productTitle(), ui::Icon::Exclamation});
}

}  // namespace vantorel
