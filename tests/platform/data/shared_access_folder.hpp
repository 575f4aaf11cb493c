#pragma once
// The shared sample folder of Access files: the access folder of the shared test data the build
// was configured with (tests/CMakeLists.txt), whose tests are registered only when it exists.
#include <algorithm>
#include <filesystem>
#include <stdexcept>
#include <vector>

namespace vantorel::test {

inline std::filesystem::path sharedAccessFolder() {
  const std::filesystem::path folder = std::filesystem::path(VANTOREL_SHARED_TESTDATA_DIR) / "access";
  if (!std::filesystem::is_directory(folder)) {
    throw std::runtime_error("no Access folder " + folder.string());
  }
  return folder;
}

// Every .mdb and .accdb below the folder, in path order.
inline std::vector<std::filesystem::path> sharedAccessFiles(const std::filesystem::path& folder) {
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
    const auto ext = entry.path().extension();
    if (entry.is_regular_file() && (ext == ".mdb" || ext == ".accdb")) {
      files.push_back(entry.path());
    }
  }
  std::sort(files.begin(), files.end());
  return files;
}

}  // namespace vantorel::test
