#include "surface/notice_boxes.hpp"

#include "foundation/engine_session.hpp"
#include "platform/ui/ui.hpp"

namespace vantorel {

void showNotice(const Notice& notice) {
  switch (notice.form) {
    case Notice::Form::Warning:
      ui::warn(notice.text);
      return;
    case Notice::Form::Box:
      ui::messageBox(notice.text, notice.title, ui::Buttons::OK, notice.icon);
      return;
    case Notice::Form::Unwritten:
    case Notice::Form::LeftOut:
      return;
  }
}

void showNotices(const NoticeList& notices) {
  for (const Notice& notice : notices.items()) showNotice(notice);
}

void showSessionNotices(EngineSession& session) {
  session.notices.showEachWith(&showNotice);
}

namespace {

class QuestionBoxes final : public QuestionAsker {
 public:
  ui::Reply ask(const ui::Question& question) override { return ui::ask(question); }
};

}  // namespace

QuestionAsker& questionBoxes() {
  static QuestionBoxes boxes;
  return boxes;
}

}  // namespace vantorel
