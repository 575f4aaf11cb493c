#include "agp/entry_steps.hpp"

#include <cstdint>

#include "agp/agp.hpp"
#include "foundation/engine_session.hpp"
#include "foundation/product.hpp"
#include "foundation/status.hpp"
#include "platform/ui/ui.hpp"

namespace vantorel {

Ref<AGPTable> tableNamedExactly(const AGPTables& tables, std::u16string_view name) {
  for (std::int16_t i = 1, n = static_cast<std::int16_t>(tables.count()); i <= n; ++i) {
    Ref<AGPTable> table = tables.seq(i);
    if (table && table->tblName() == name) return table;
  }
  return nullptr;
}

std::u16string titledMessage(std::u16string_view message) {
  std::u16string text = productTitle();
  text += u": ";
  text += message;
  return text;
}

std::u16string databaseNotLoaded() {
  return titledMessage(u"Database not loaded!");
}

EntryStatus::EntryStatus(AGP& project, std::u16string_view phase, bool second)
    : session_(project.session()) {
  session_.statusText = productTitle() + u" - " + std::u16string(phase) + u"...";
  // This display takes the caption as it is: the length in front is the other display's form.
  const Variant owner(project.lhWnd());
  AGPStatus& display = Status(session_);
  if (second) {
    display.ShowStatus2(owner, Variant(session_.statusText));
    display.DispStatus(Variant(u"Please wait..."));
  } else {
    display.ShowStatus(owner, Variant(session_.statusText));
  }
  ui::yieldToHost();
}

void EntryStatus::close() noexcept {
  try {
    Status(session_).CloseStatus();
  } catch (...) {
    // A display that cannot close must not hide the entry's own outcome.
  }
}

}  // namespace vantorel
