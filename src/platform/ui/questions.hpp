#pragma once
// The engine's questions as the service puts them (see ui.hpp), made apart from the asking: a
// layer that may not show them hands them to the one that may.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/types.hpp"

namespace vantorel::ui {

// A message box: defaultButton is the position of the default among the buttons, as MsgBox
// numbers it; a position past the last button means the first.
Question messageQuestion(std::u16string_view text, std::u16string_view title, Buttons buttons,
                         Icon icon = Icon::None, int defaultButton = 0);
// Yes, YesToAll, No, NoToAll or Cancel.
Question overwriteQuestion(std::u16string_view text, std::u16string_view title,
                           Answer defaultButton = Answer::No);
// Keep, Update or Cancel.
Question keepOrUpdateQuestion(std::u16string_view text, std::u16string_view title,
                              Answer defaultButton = Answer::Keep);
// Keep, Overwrite or Cancel: files on disk against their newer source.
Question keepOrOverwriteQuestion(std::u16string_view text, std::u16string_view title,
                                 Answer defaultButton = Answer::Keep);
// A choice of one item, confirmed with OK or refused with Cancel; `typable` lets a name be
// typed instead.
Question pickQuestion(std::u16string_view text, std::u16string_view title,
                      const std::vector<std::u16string>& items, std::size_t defaultItem = 0,
                      bool typable = false);

// The item a reply to a pickQuestion chose; nothing when it was refused.
std::optional<std::size_t> pickedItem(const Reply& reply);
// The name a reply to a typable pickQuestion of items gave, typed or chosen; nothing when it was
// refused or chose nothing there is.
std::optional<std::u16string> pickedName(const Reply& reply,
                                         const std::vector<std::u16string>& items);

}  // namespace vantorel::ui
