/*
 * Asks the user, for one new name after another, which old name it replaces, and returns the new
 * names with each paired one swapped for the old name picked. A picked old name leaves the later
 * lists, and the questions stop once no old name is left.
 */
#include "sync/rename_question.hpp"

#include <cstddef>
#include <optional>

#include "foundation/question.hpp"

namespace vantorel {

namespace {

constexpr char16_t kNone[] = u"(none)";

}  // namespace

std::vector<std::u16string> ShowMapDialog(const std::u16string& title, const std::u16string& prompt,
                                          const std::u16string& newCaption,
                                          const std::u16string& oldCaption,
                                          const std::vector<std::u16string>& newNames,
                                          const std::vector<std::u16string>& oldNames,
                                          bool* cancelled) {
  if (cancelled) *cancelled = false;
  std::vector<std::u16string> result = newNames;
  std::vector<std::u16string> offered = oldNames;
  for (std::size_t k = 0; k < newNames.size() && !offered.empty(); ++k) {
    // Item 0 always means no pairing, so list index i stands for offered[i - 1]. That is why the
    // pick is erased at chosen - 1. With new {A, B} and old {X, Y}, picking X for A gives {X, B},
    // and B is then offered only Y.
    std::vector<std::u16string> items{kNone};
    items.insert(items.end(), offered.begin(), offered.end());
    const std::u16string text =
        prompt + u"\n" + newCaption + u": " + newNames[k] + u"\n" + oldCaption + u":";
    const std::optional<std::size_t> chosen =
        ui::pickedItem(askUser(ui::pickQuestion(text, title, items)));
    // Cancel stands for the whole dialog: nothing is paired, not even the earlier choices.
    if (!chosen) {
      if (cancelled) *cancelled = true;
      return newNames;
    }
    if (*chosen == 0 || *chosen >= items.size()) continue;
    result[k] = items[*chosen];
    offered.erase(offered.begin() + static_cast<std::ptrdiff_t>(*chosen - 1));
  }
  return result;
}

}  // namespace vantorel
