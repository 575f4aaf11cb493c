#pragma once
// The entry points show what the steps below them hand on, and put their questions, as the
// boxes they stand for.
#include "foundation/notice.hpp"
#include "foundation/question.hpp"

namespace vantorel {

class EngineSession;

// Shows the notice at once: a box with its title and icon, or a warning on standard error. An
// output left unwritten or a part left out shows nothing here: the host names those when the
// operation is over. Fails when the box could not be shown (see ui::tryAsk).
Expected<> tryShowNotice(const Notice& notice);
// The same, raising the failure as the script error the box met.
void showNotice(const Notice& notice);
// Shows each notice of the list, in its order.
void showNotices(const NoticeList& notices);

// From now on the notices of the session's steps that have no operation of their own are shown
// as they come (those kept until now first): the host that makes a session for a user calls it.
void showSessionNotices(EngineSession& session);

// The asker the engine installs for the steps below the entry points (askUser): each question as
// its box.
QuestionAsker& questionBoxes();

}  // namespace vantorel
