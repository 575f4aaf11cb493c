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
  if (!linkFreeRoot.empty()) {
    if (Expected<> refused = fs::refuseLinksBelow(linkFreeRoot, path); !refused) {
      raiseFileError(path, refused.failure());
    }
  }
  refuseReadOnly(path);
  std::filesystem::path target = fs::toNative(path);
  std::filesystem::path temp;
  if (Expected<> made =
          fs::prepareTemporary(path, target, temp, body,
                               newFileMode ? std::optional<mode_t>(*newFileMode) : std::nullopt,
                               true, true, linkFreeRoot);
      !made) {
    // The file was given up because `write` raised: that is what the caller hears.
    if (raised) std::rethrow_exception(raised);
    raiseFileError(path, made.failure());
  }
  if (beforeReplace) {
    try {
      beforeReplace();
    } catch (...) {
      std::error_code ignored;
      std::filesystem::remove(temp, ignored);
      throw;
    }
  }
  if (Expected<> placed = fs::placeTemporary(path, temp, target, true); !placed) {
    raiseFileError(path, placed.failure());
  }
  fs::syncFolder(target.parent_path());
}

}  // namespace vantorel
