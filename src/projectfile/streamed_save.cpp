#include "projectfile/streamed_save.hpp"

#include <cerrno>
#include <exception>
#include <filesystem>
#include <optional>

#include "output/output_encoding.hpp"
#include "output/write_target.hpp"
#include "platform/fs/files.hpp"
#include "platform/fs/link_free_paths.hpp"
#include "platform/fs/path.hpp"
#include "platform/fs/temporary_files.hpp"

namespace vantorel {

void SaveXmlStreamed(const std::u16string& path,
                     const std::function<void(xml::MarkupWriter&)>& write,
                     std::u16string_view linkFreeRoot, const std::function<void()>& beforeReplace,
                     std::optional<unsigned> newFileMode) {
  // What `write` raised, kept while the temporary is taken away.
  std::exception_ptr raised;
  const auto body = [&](int fd) {
    // The first write the file system refuses, with its errno; the markup after it goes
    // nowhere, and the file is given up once the writer is done.
    std::optional<int> refused;
    try {
      xml::MarkupWriter out([fd, &refused](std::string_view bytes) {
        if (!refused && !fs::writeAll(fd, bytes.data(), bytes.size())) refused = errno;
      });
      out.raw(kUtf8Mark);
      write(out);
      out.flush();
      if (refused) return *refused;
    } catch (...) {
      raised = std::current_exception();
      return ECANCELED;
    }
    return 0;
  };
  try {
    if (!linkFreeRoot.empty()) fs::refuseLinksBelow(linkFreeRoot, path);
    refuseReadOnly(path);
    std::filesystem::path target = fs::toNative(path);
    const std::filesystem::path temp = fs::prepareTemporary(
        path, target, body, newFileMode ? std::optional<mode_t>(*newFileMode) : std::nullopt, true,
        true, linkFreeRoot);
    if (beforeReplace) {
      try {
        beforeReplace();
      } catch (...) {
        std::error_code ignored;
        std::filesystem::remove(temp, ignored);
        throw;
      }
    }
    fs::placeTemporary(path, temp, target, true);
    fs::syncFolder(target.parent_path());
  } catch (const fs::FileError& e) {
    if (raised) std::rethrow_exception(raised);
    raiseFileError(path, e);
  }
}

}  // namespace vantorel
