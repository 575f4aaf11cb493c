#pragma once
// A message the user is to read, from a step below the entry points: the step hands it on and
// the entry point that drives the step shows it, as the box it would have been.
#include <functional>
#include <string>
#include <utility>

#include "platform/base/expected.hpp"
#include "platform/ui/types.hpp"

namespace vantorel {

struct Notice {
  // A box the user closes, or a warning said on standard error beside the run's other output.
  enum class Form { Box, Warning };

  std::u16string text;
  // Empty for the box's default title.
  std::u16string title;
  ui::Icon icon = ui::Icon::None;
  Form form = Form::Box;

  static Notice warning(std::u16string text) {
    return Notice{std::move(text), {}, ui::Icon::None, Form::Warning};
  }
};

// Where a step hands its notices, each as it comes, so that the user meets it among the questions
// the step asks where it came.
using NoticeSink = std::function<void(const Notice&)>;
// The same for an entry point's shower that says whether the notice could be shown.
using NoticeShowing = std::function<Expected<>(const Notice&)>;

// Shows the notices of steps that have no operation of their own to hand them to (a settings
// file read on first use, a declaration's condition, a project file's load). The surface
// installs it at set-up (Installed<NoticeShower>); until then such notices are not shown, as in
// an engine without a user interface.
class NoticeShower {
 public:
  // Fails when the notice could not be shown (see ui::tryAsk).
  virtual Expected<> show(const Notice& notice) = 0;

 protected:
  ~NoticeShower() = default;
};

// Hands the notice to the installed shower, at once; fails when it could not be shown.
Expected<> tryTellUser(const Notice& notice);
// The same, raising the failure as the script error the notice met.
void tellUser(const Notice& notice);

}  // namespace vantorel
