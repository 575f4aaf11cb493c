#pragma once
// A question a step below the entry points puts to the user where it stands, made as the user
// interface describes it (platform/ui/questions.hpp): the surface installs the asker that shows
// it (Installed<QuestionAsker>). An engine without one takes the question's default reply, as an
// unattended run does.
#include "platform/base/expected.hpp"
#include "platform/ui/questions.hpp"
#include "platform/ui/types.hpp"

namespace vantorel {

class QuestionAsker {
 public:
  // Fails when the question could not be answered (see ui::tryAsk).
  virtual Expected<ui::Reply> ask(const ui::Question& question) = 0;

 protected:
  ~QuestionAsker() = default;
};

// The installed asker's reply; the default reply without one. Fails as the asker does.
Expected<ui::Reply> tryAskUser(const ui::Question& question);
// The same, raising the failure as the script error the question met.
ui::Reply askUser(const ui::Question& question);

}  // namespace vantorel
