#include "output/folder_names.hpp"

#include "platform/fs/files.hpp"
#include "platform/fs/path.hpp"
#include "platform/text/case_fold.hpp"

namespace vantorel {

namespace {

std::u16string folderOf(const std::u16string& path) {
  const std::u16string folder = fs::parentFolder(path);
  return folder.empty() ? std::u16string(u".") : folder;
}

}  // namespace

// While a batch of deferred writes goes into the folder, the folder changes by the batch's
// temporaries, made on another thread: the listing kept in step by noteWritten holds.
void OutputFolderNames::listFolder(const std::u16string& folder,
                                   const fs::DeferredWrites* outputs) {
  if (folder_ == folder && outputs && outputs->writesInto(fs::toNative(folder))) return;
  const auto stamp = fs::modifiedTime(folder);
  if (folder_ == folder && stamp && stamp_ == stamp) return;
  byLowerName_.clear();
  for (const std::u16string& name : fs::listFiles(folder)) {
    byLowerName_.emplace(toLower(name), name);
  }
  folder_ = folder;
  stamp_ = stamp;
}

std::u16string OutputFolderNames::sameNameOtherCase(const std::u16string& path,
                                                    const fs::DeferredWrites* outputs) {
  const std::u16string folder = folderOf(path);
  const std::u16string name = fs::fileNameOf(path);
  listFolder(folder, outputs);
  const auto [first, last] = byLowerName_.equal_range(toLower(name));
  for (auto it = first; it != last; ++it) {
    if (it->second != name) return fs::joinPath(folder, it->second);
  }
  return {};
}

void OutputFolderNames::noteWritten(const std::u16string& path, const fs::DeferredWrites* outputs) {
  const std::u16string folder = folderOf(path);
  if (folder_ != folder) return;
  const std::u16string name = fs::fileNameOf(path);
  const std::u16string lower = toLower(name);
  // Only the entries of this name are looked at: a pass over the whole folder for each write
  // would cost the square of the number of files.
  bool listed = false;
  for (auto [it, last] = byLowerName_.equal_range(lower); it != last;) {
    if (it->second != name && !fs::fileExists(fs::joinPath(folder, it->second))) {
      it = byLowerName_.erase(it);
      continue;
    }
    listed = listed || it->second == name;
    ++it;
  }
  if (!listed) byLowerName_.emplace(lower, name);
  if (!outputs || !outputs->writesInto(fs::toNative(folder))) stamp_ = fs::modifiedTime(folder);
}

}  // namespace vantorel
