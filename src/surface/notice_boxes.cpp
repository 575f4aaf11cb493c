/*
 * Turns notices and questions into boxes. tryShowNotice picks by the notice's form between a
 * warning, a message box with only an OK button, or nothing, and fails only when the box could not
 * be shown. The other show functions call it and let value() raise such a failure, while
 * questionBoxes hands every caller one asker that passes each question to ui::tryAsk.
 */
#include "surface/notice_boxes.hpp"

#include "foundation/engine_session.hpp"
#include "platform/ui/ui.hpp"

namespace vantorel {

Expected<> tryShowNotice(const Notice& notice) {
  switch (notice.form) {
    case Notice::Form::Warning:
      ui::warn(notice.text);
      return {};
    case Notice::Form::Box:
      if (Expected<ui::Answer> shown =
              ui::tryMessageBox(notice.text, notice.title, ui::Buttons::OK, notice.icon);
          !shown) {
        return std::move(shown).failure();
      }
      return {};
    case Notice::Form::Unwritten:
    case Notice::Form::LeftOut:
      return {};
  }
  // Reached only for a form value outside the four cases above, which shows nothing and succeeds.
  return {};
}

void showNotice(const Notice& notice) {
  tryShowNotice(notice).value();
}

void showNotices(const NoticeList& notices) {
  for (const Notice& notice : notices.items()) showNotice(notice);
}

void showSessionNotices(EngineSession& session) {
  session.notices.showEachWith(&tryShowNotice).value();
}

namespace {

class QuestionBoxes final : public QuestionAsker {
 public:
  Expected<ui::Reply> ask(const ui::Question& question) override { return ui::tryAsk(question); }
};

}  // namespace

QuestionAsker& questionBoxes() {
  // A function-local static: one asker for the whole process, built on the first call and returned
  // by reference on each call.
  static QuestionBoxes boxes;
  return boxes;
}

}  // namespace vantorel
