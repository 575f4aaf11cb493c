#include "platform/ui/questions.hpp"

namespace vantorel::ui {

namespace {

Question keepOr(Answer change, std::u16string_view text, std::u16string_view title,
                Answer defaultButton) {
  Question q;
  q.kind = QuestionKind::KeepOrUpdate;
  q.title = title;
  q.text = text;
  q.icon = Icon::Question;
  q.buttons = {Answer::Keep, change, Answer::Cancel};
  q.defaultButton = defaultButton;
  return q;
}

}  // namespace

Question messageQuestion(std::u16string_view text, std::u16string_view title, Buttons buttons,
                         Icon icon, int defaultButton) {
  Question q;
  q.kind = QuestionKind::Message;
  q.title = title;
  q.text = text;
  q.icon = icon;
  q.buttons = buttonsOf(buttons);
  const bool inRange =
      defaultButton >= 0 && static_cast<std::size_t>(defaultButton) < q.buttons.size();
  q.defaultButton = q.buttons[inRange ? static_cast<std::size_t>(defaultButton) : 0];
  return q;
}

Question overwriteQuestion(std::u16string_view text, std::u16string_view title,
                           Answer defaultButton) {
  Question q;
  q.kind = QuestionKind::Overwrite;
  q.title = title;
  q.text = text;
  q.icon = Icon::Question;
  q.buttons = {Answer::Yes, Answer::YesToAll, Answer::No, Answer::NoToAll, Answer::Cancel};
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
  Question q;
  q.kind = QuestionKind::PickOne;
  q.title = title;
  q.text = text;
  q.buttons = {Answer::OK, Answer::Cancel};
  q.defaultButton = Answer::OK;
  q.items = items;
  q.defaultItem = defaultItem;
  q.typable = typable;
  return q;
}

}  // namespace vantorel::ui
