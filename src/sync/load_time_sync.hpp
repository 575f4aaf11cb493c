#pragma once
// The update a project load runs when the user chose to bring the project in line with the
// snapshot its schema check holds.
#include <optional>

namespace vantorel {

class AGP;
class NoticeList;

// The passes against the held snapshot; nothing without one. A log that could not be written is
// added to the load's notices; it stops nothing. Returns the answer to the passes' last key
// question (True keeps), if one was asked or a key kept unasked.
std::optional<bool> SynchroniseLoadedProject(AGP& project, NoticeList& notices);

}  // namespace vantorel
