#pragma once
// The entry points show what the steps below them hand on, and put their questions, as the
// boxes they stand for.
#include "foundation/notice.hpp"
#include "foundation/question.hpp"

namespace vantorel {

// Shows the notice at once: a box with its title and icon, or a warning on standard error.
// Fails when the box could not be shown (see ui::tryAsk).
Expected<> tryShowNotice(const Notice& notice);
// The same, raising the failure as the script error the box met.
void showNotice(const Notice& notice);

// The shower the engine installs for the steps below the entry points (tellUser): each notice
// shown by showNotice.
NoticeShower& noticeBoxes();

// The asker the engine installs for them (askUser): each question as its box.
QuestionAsker& questionBoxes();

}  // namespace vantorel
