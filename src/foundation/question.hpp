#pragma once
// A question a step below the entry points puts to the user where it stands, made as the user
// interface describes it (platform/ui/questions.hpp): the surface installs the asker that shows
// it (Installed<QuestionAsker>). An engine without one takes the question's default reply, as an
// unattended run does.
#include "platform/ui/questions.hpp"
#include "platform/ui/types.hpp"

namespace vantorel {

class QuestionAsker {
 public:
  virtual ui::Reply ask(const ui::Question& question) = 0;

 protected:
  ~QuestionAsker() = default;
};

// The installed asker's reply; the default reply without one.
ui::Reply askUser(const ui::Question& question);

}  // namespace vantorel
