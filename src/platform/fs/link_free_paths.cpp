#include "platform/fs/link_free_paths.hpp"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <optional>
#include <string>

#include "platform/fs/file_failure.hpp"
#include "platform/fs/files.hpp"
#include "platform/fs/path.hpp"
#include "platform/text/unicode.hpp"

namespace vantorel::fs {

namespace {

Failure refuseLink(std::string_view action, std::u16string_view path, std::u16string_view link) {
  return fileFailure(action, path, "\"" + toUtf8(link) + std::string(kLinkRefused), 0);
}

std::u16string withoutTrailingSlash(std::u16string path) {
  while (path.size() > 1 && path.back() == u'/') path.pop_back();
  return path;
}

// What follows root in path ("" for the root itself); nothing when path does not lie below it.
std::optional<std::u16string> partBelow(const std::u16string& root, const std::u16string& path) {
  if (path == root) return std::u16string();
  if (root == u"." && !path.empty() && path.front() != u'/') {
    return path.starts_with(u"./") ? path.substr(2) : path;
  }
  const std::u16string prefix = root.back() == u'/' ? root : root + u'/';
  if (!path.starts_with(prefix)) return std::nullopt;
  return path.substr(prefix.size());
}

enum class Walk {
  Check,        // the elements that exist are looked at; the last may be anything but a link
  MakeFolders,  // every element is a folder, made when missing
};

// Looks at each element of path below root in turn, with lstat, so that no link is followed.
// Failures name shown, the path the caller works on.
Expected<> walkBelow(std::u16string_view rootText, std::u16string_view pathText, Walk walk,
                     std::string_view action, std::u16string_view shown) {
  const std::u16string root = withoutTrailingSlash(normalizeSeparators(rootText));
  const std::u16string path = withoutTrailingSlash(normalizeSeparators(pathText));
  const std::optional<std::u16string> below = partBelow(root, path);
  if (!below) {
    return fileFailure(action, shown, std::string(kNotBelowRoot) + toUtf8(root) + "\"", 0);
  }

  std::u16string current = root;
  const auto cannotMake = [&](int error) {
    return fileFailure(action, shown,
                       std::string(kFolderOnTheWay) + toUtf8(current) +
                           std::string(kFolderNotMade) + std::strerror(error),
                       error);
  };
  std::u16string_view rest = *below;
  while (!rest.empty()) {
    const std::size_t cut = rest.find(u'/');
    const std::u16string_view element = rest.substr(0, cut);
    rest = cut == std::u16string_view::npos ? std::u16string_view{} : rest.substr(cut + 1);
    if (element.empty() || element == u".") continue;
    if (element == u"..") {
      return fileFailure(action, shown, std::string(kClimbsOut) + toUtf8(root) + "\"", 0);
    }
    current = joinPath(current, element);
    const std::string native = toNative(current).string();
    struct stat st {};
    bool exists = ::lstat(native.c_str(), &st) == 0;
    if (!exists && errno == ENOENT && walk == Walk::MakeFolders) {
      // Another writer may make the same folder meanwhile: what is there then is looked at.
      if (::mkdir(native.c_str(), 0777) != 0 && errno != EEXIST) return cannotMake(errno);
      exists = ::lstat(native.c_str(), &st) == 0;
    }
    if (!exists) {
      if (walk == Walk::Check) return {};  // nothing below a missing element can be a link
      return cannotMake(errno);
    }
    if (S_ISLNK(st.st_mode)) return refuseLink(action, shown, current);
    if (S_ISDIR(st.st_mode)) continue;
    if (walk == Walk::Check) return {};  // a file: its own write or copy reports it
    return cannotMake(ENOTDIR);
  }
  return {};
}

}  // namespace

Expected<> refuseLinksBelow(std::u16string_view root, std::u16string_view path,
                            std::string_view action) {
  return walkBelow(root, path, Walk::Check, action, path);
}

Expected<> makeFoldersBelow(std::u16string_view root, std::u16string_view folder) {
  if (Expected<> made = makeFolders(root); !made) return made;
  return walkBelow(root, folder, Walk::MakeFolders, "create the folder", folder);
}

Expected<> makeFoldersFor(std::u16string_view root, std::u16string_view path) {
  const std::u16string parent = parentFolder(normalizeSeparators(path));
  return walkBelow(root, parent.empty() ? u"." : parent, Walk::MakeFolders, "write", path);
}

}  // namespace vantorel::fs
