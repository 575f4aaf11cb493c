#pragma once
// A message the user is to read, from a step below the entry points: the step hands it on and
// the entry point that drives the step shows it, as the box it would have been.
#include <functional>
#include <string>

#include "platform/ui/types.hpp"

namespace vantorel {

struct Notice {
  std::u16string text;
  // Empty for the box's default title.
  std::u16string title;
  ui::Icon icon = ui::Icon::None;
};

// Where a step hands its notices, each as it comes, so that the user meets it among the questions
// the step asks where it came.
using NoticeSink = std::function<void(const Notice&)>;

}  // namespace vantorel
