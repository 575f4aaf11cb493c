#include "surface/notice_boxes.hpp"

#include "platform/ui/ui.hpp"

namespace vantorel {

void showNotice(const Notice& notice) {
  if (notice.form == Notice::Form::Warning) {
    ui::warn(notice.text);
    return;
  }
  ui::messageBox(notice.text, notice.title, ui::Buttons::OK, notice.icon);
}

namespace {

class NoticeBoxes final : public NoticeShower {
 public:
  void show(const Notice& notice) override { showNotice(notice); }
};

class QuestionBoxes final : public QuestionAsker {
 public:
  ui::Reply ask(const ui::Question& question) override { return ui::ask(question); }
};

}  // namespace

NoticeShower& noticeBoxes() {
  static NoticeBoxes boxes;
  return boxes;
}

QuestionAsker& questionBoxes() {
  static QuestionBoxes boxes;
  return boxes;
}

}  // namespace vantorel
