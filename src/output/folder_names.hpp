#pragma once
// The file names of the folder a run wrote into last, by their lower-case form: how an output
// finds an old file whose name differs from its own only in letter case. A generation writes
// thousands of files into a few folders; listing the folder for every file would cost the square
// of their number. The folder's modification time says when something else changed it.
// One listing serves one run on one thread: the run holds it and passes it to each write.
#include <chrono>
#include <optional>
#include <string>
#include <unordered_map>

#include "platform/fs/deferred_writes.hpp"

namespace vantorel {

class OutputFolderNames {
 public:
  // A file in path's folder whose name equals path's only without regard to case, as a path;
  // "" when there is none. outputs is the batch of deferred writes the run's files go into.
  std::u16string sameNameOtherCase(const std::u16string& path, const fs::DeferredWrites* outputs);

  // Keeps the listing in step with a file the run wrote or renamed. While a batch of deferred
  // writes goes into the folder, its stamp is not looked at, and the batch's renames change it
  // again when it commits.
  void noteWritten(const std::u16string& path, const fs::DeferredWrites* outputs);

 private:
  // The listing of folder, made afresh when it is another folder or something changed it.
  void listFolder(const std::u16string& folder, const fs::DeferredWrites* outputs);

  std::u16string folder_;
  std::optional<std::chrono::system_clock::time_point> stamp_;
  std::unordered_multimap<std::u16string, std::u16string> byLowerName_;
};

}  // namespace vantorel
