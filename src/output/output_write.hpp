#pragma once
// What a generated file's write has for the user. The write shows nothing itself: its caller
// adds the notices, in the order they came, to the list of its run.
#include <vector>

#include "foundation/notice.hpp"

namespace vantorel {

struct OutputWrite {
  bool written = false;
  // Each failure as its message box, the one that left the file unwritten preceded by the
  // output's path and the system's reason (Notice::unwritten); a rename of an old output that
  // failed has its box alone.
  std::vector<Notice> notices;

  explicit operator bool() const noexcept { return written; }
};

}  // namespace vantorel
