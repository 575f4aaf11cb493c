#include "surface/notice_boxes.hpp"

#include "platform/ui/ui.hpp"

namespace vantorel {

Expected<> tryShowNotice(const Notice& notice) {
  if (notice.form == Notice::Form::Warning) {
    ui::warn(notice.text);
    return {};
  }
  const Expected<ui::Answer> shown =
      ui::tryMessageBox(notice.text, notice.title, ui::Buttons::OK, notice.icon);
  if (!shown) return shown.failure();
  return {};
}

void showNotice(const Notice& notice) {
  tryShowNotice(notice).value();
}

namespace {

class NoticeBoxes final : public NoticeShower {
 public:
  Expected<> show(const Notice& notice) override { return tryShowNotice(notice); }
};

class QuestionBoxes final : public QuestionAsker {
 public:
  Expected<ui::Reply> ask(const ui::Question& question) override { return ui::tryAsk(question); }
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
