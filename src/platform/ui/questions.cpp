/*
 * Builds the Question values for each kind of engine question, and reads the chosen item or name
 * back out of a Reply. Every builder goes through asking, which fills the shared fields and makes
 * the first button the default; the overwrite and keep-or builders then set their own default, and
 * pickQuestion adds the list.
 */
#include "platform/ui/questions.hpp"

#include <utility>

namespace vantorel::ui {

namespace {

// The button list must not be empty: its first entry becomes the default before any caller
// overrides it.
Question asking(QuestionKind kind, std::u16string_view text, std::u16string_view title, Icon icon,
                std::vector<Answer> buttons) {
  Question q;
  q.kind = kind;
  q.title = title;
  q.text = text;
  q.icon = icon;
  q.buttons = std::move(buttons);
  q.defaultButton = q.buttons.front();
  return q;
}

Question keepOr(Answer change, std::u16string_view text, std::u16string_view title,
                Answer defaultButton) {
  Question q = asking(QuestionKind::KeepOrUpdate, text, title, Icon::Question,
                      {Answer::Keep, change, Answer::Cancel});
  // Taken as given, even when it is not among the three buttons; tryAsk in ui.cpp replaces such a
  // default with the first button.
  q.defaultButton = defaultButton;
  return q;
}

}  // namespace

Question messageQuestion(std::u16string_view text, std::u16string_view title, Buttons buttons,
                         Icon icon, int defaultButton) {
  Question q = asking(QuestionKind::Message, text, title, icon, buttonsOf(buttons));
  // A negative or too-large position keeps the first button: with two buttons, 1 picks the second,
  // while 2 or -1 leaves the first.
  if (defaultButton >= 0 && static_cast<std::size_t>(defaultButton) < q.buttons.size()) {
    q.defaultButton = q.buttons[static_cast<std::size_t>(defaultButton)];
  }
  return q;
}

Question overwriteQuestion(std::u16string_view text, std::u16string_view title,
                           Answer defaultButton) {
  Question q = asking(QuestionKind::Overwrite, text, title, Icon::Question,
                      {Answer::Yes, Answer::YesToAll, Answer::No, Answer::NoToAll, Answer::Cancel});
  q.defaultButton = defaultButton;
  return q;
}

Question keepOrUpdateQuestion(std::u16string_view text, std::u16string_view title,
                              Answer defaultButton) {
  return keepOr(Answer::Update, text, title, defaultButton);
}

Question keepOrOverwriteQuestion(std::u16string_view text, std::u16string_view title,
                                 Answer defaultButton) {
  return keepOr(Answer::Overwrite, text, title, defaultButton);
}

Question pickQuestion(std::u16string_view text, std::u16string_view title,
                      const std::vector<std::u16string>& items, std::size_t defaultItem,
                      bool typable) {
  // The list's range is not checked here; tryAsk resets an out-of-range defaultItem to 0.
  Question q = asking(QuestionKind::PickOne, text, title, Icon::None, {Answer::OK, Answer::Cancel});
  q.items = items;
  q.defaultItem = defaultItem;
  q.typable = typable;
  return q;
}

std::optional<std::size_t> pickedItem(const Reply& reply) {
  // Cancel, or any button but OK, means no item.
  if (reply.button != Answer::OK) return std::nullopt;
  return reply.item;
}

std::optional<std::u16string> pickedName(const Reply& reply,
                                         const std::vector<std::u16string>& items) {
  if (reply.button != Answer::OK) return std::nullopt;
  // A typed name outranks the item index.
  if (!reply.typed.empty()) return reply.typed;
  // An index past the list gives nothing, so a reply never reads beyond the items it is given.
  if (reply.item < items.size()) return items[reply.item];
  return std::nullopt;
}

}  // namespace vantorel::ui
