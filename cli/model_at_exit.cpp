#include "model_at_exit.hpp"

#include "model/database.hpp"

namespace vantorel::cli {

void leaveModelForExit(AGP& project) {
  if constexpr (!kReleaseModelAtExit) {
    // The reference taken here is never given back: the database outlives the project and is
    // never destroyed, its tables and fields with it.
    Ref<AGPDatabase> db = project.DB();
    static_cast<void>(db.detach());
  }
}

}  // namespace vantorel::cli
