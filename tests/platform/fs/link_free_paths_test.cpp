// Writes kept below a root: a symbolic link in the way, to a file or to a folder, is refused by
// name and nothing outside the root changes; missing folders are made; the root may be a link.
#include "platform/fs/link_free_paths.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/fs/deferred_writes.hpp"
#include "platform/fs/files.hpp"
#include "platform/fs/path.hpp"
#include "platform/text/unicode.hpp"
#include "support/temp_home.hpp"
#include "support/test_files.hpp"

namespace vantorel::fs {
namespace {

namespace fsys = std::filesystem;

std::u16string u16(const fsys::path& path) {
  return fromUtf8(path.string());
}

// The names below folder, recursively, so that anything new outside the root shows.
std::vector<std::string> contents(const fsys::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fsys::recursive_directory_iterator(folder)) {
    names.push_back(fsys::relative(entry.path(), folder).string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

class LinkFreePaths : public ::testing::Test {
 protected:
  void SetUp() override {
    fsys::create_directories(outside() / "dir");
    test::writeFile(outside() / "secret.txt", "secret");
    fsys::create_directories(site() / "real");
    fsys::create_symlink(outside() / "secret.txt", site() / "page.asp");
    fsys::create_symlink(outside() / "missing.txt", site() / "gone.asp");
    fsys::create_directory_symlink(outside() / "dir", site() / "css");
    fsys::create_directory_symlink(site(), dir_.path() / "site-link");
    test::writeFile(dir_.path() / "source.txt", "new");
  }
  fsys::path outside() const { return dir_.path() / "outside"; }
  fsys::path site() const { return dir_.path() / "site"; }

  test::TempDir dir_;
};

// The ways a file reaches its target: each must treat a link in the way alike.
using Writer = std::function<Expected<>(const std::u16string& root, const std::u16string& target,
                                        const std::u16string& source)>;

// The text and number of a failure, and the reason callers show alone.
struct Refusal {
  std::string text;
  std::int32_t number = 0;
  std::string reason;
  friend bool operator==(const Refusal&, const Refusal&) = default;
  friend std::ostream& operator<<(std::ostream& out, const Refusal& r) {
    return out << r.text << " [" << r.number << "] reason: " << r.reason;
  }
};

Refusal refusalOf(const Expected<>& result) {
  if (result.ok()) return {"no failure", 0, ""};
  return {toUtf8(result.failure().text), result.failure().number,
          toUtf8(reasonOf(result.failure()))};
}

Refusal refusal(const std::string& action, const fsys::path& path, const std::string& reason,
                std::int32_t number = 0) {
  return {"cannot " + action + " " + path.string() + ": " + reason, number, reason};
}

std::string linkReason(const fsys::path& link) {
  return "\"" + link.string() + "\" is a symbolic link, and links are not followed";
}

TEST_F(LinkFreePaths, ALinkInTheWayIsRefusedByNameAndNothingOutsideChanges) {
  const struct {
    const char* name;
    Writer write;
  } writers[] = {
      {"whole file", [](const auto& root, const auto& target,
                        const auto&) { return writeFileAtomic(target, "new", root); }},
      {"copy", [](const auto& root, const auto& target,
                  const auto& source) { return copyFile(source, target, true, root); }},
      {"deferred",
       [](const auto& root, const auto& target, const auto&) -> Expected<> {
         DeferredWrites writes;
         writes.write(target, std::string("new"), root);
         const std::vector<DeferredWrites::Failure> failures = writes.commit();
         if (failures.empty()) return {};
         // The batch words its failures, and keeps their reasons, as the file layer does.
         return Failure{fromUtf8(failures.front().description), 0,
                        fromUtf8(failures.front().reason)};
       }},
  };
  const struct {
    const char* what;
    fsys::path root;
    fsys::path target;
    fsys::path link;  // empty: the write goes through
  } cases[] = {
      {"a link to a file elsewhere", site(), site() / "page.asp", site() / "page.asp"},
      {"a link to a file not there yet", site(), site() / "gone.asp", site() / "gone.asp"},
      {"a linked folder", site(), site() / "css" / "site.css", site() / "css"},
      {"below a linked folder", site(), site() / "css" / "sub" / "a.css", site() / "css"},
      {"folders still missing", site(), site() / "new" / "deeper" / "a.asp", {}},
      {"a root that is itself a link",
       dir_.path() / "site-link",
       dir_.path() / "site-link" / "real" / "b.asp",
       {}},
  };
  const std::vector<std::string> before = contents(outside());
  for (const auto& w : writers) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(w.name) + ", " + c.what);
      fsys::remove_all(site() / "new");
      fsys::remove(site() / "real" / "b.asp");
      const Expected<> written =
          w.write(u16(c.root), u16(c.target), u16(dir_.path() / "source.txt"));
      if (c.link.empty()) {
        EXPECT_EQ(refusalOf(written), (Refusal{"no failure", 0, ""}));
        EXPECT_EQ(*readFile(u16(c.target)), "new");
        EXPECT_FALSE(fsys::is_symlink(c.target));
      } else {
        EXPECT_EQ(refusalOf(written), refusal("write", c.target, linkReason(c.link)));
        EXPECT_TRUE(fsys::is_symlink(c.link));
      }
      EXPECT_EQ(contents(outside()), before);
      EXPECT_EQ(*readFile(u16(outside() / "secret.txt")), "secret");
    }
  }
}

// A folder copied below the root is refused where it would go into a linked folder, and made
// where it is new; the check alone walks only what exists.
TEST_F(LinkFreePaths, FolderCopiesAndChecks) {
  fsys::create_directories(dir_.path() / "from" / "sub");
  test::writeFile(dir_.path() / "from" / "sub" / "f.txt", "f");
  EXPECT_EQ(
      refusalOf(copyFolder(u16(dir_.path() / "from"), u16(site() / "css" / "copy"), u16(site()))),
      refusal("create the folder", site() / "css" / "copy", linkReason(site() / "css")));
  EXPECT_TRUE(fsys::is_empty(outside() / "dir"));
  EXPECT_EQ(refusalOf(copyFolder(u16(dir_.path() / "from"), u16(site() / "copy"), u16(site()))),
            (Refusal{"no failure", 0, ""}));
  EXPECT_EQ(*readFile(u16(site() / "copy" / "sub" / "f.txt")), "f");

  EXPECT_EQ(refusalOf(refuseLinksBelow(u16(site()), u16(site() / "absent" / "page.asp"))),
            (Refusal{"no failure", 0, ""}));
  EXPECT_EQ(refusalOf(refuseLinksBelow(u16(site()), u16(site() / "page.asp"))),
            refusal("write", site() / "page.asp", linkReason(site() / "page.asp")));
  // Only what lies below the root is written that way.
  EXPECT_EQ(refusalOf(refuseLinksBelow(u16(site()), u16(outside() / "secret.txt"), "back up")),
            refusal("back up", outside() / "secret.txt",
                    "it does not lie in \"" + site().string() + "\""));
  EXPECT_EQ(
      refusalOf(refuseLinksBelow(u16(site()), u16(site() / ".." / "outside"))),
      refusal("write", site() / ".." / "outside", "it climbs out of \"" + site().string() + "\""));
  EXPECT_EQ(refusalOf(makeFoldersBelow(u16(site()), u16(site() / "css" / "made"))),
            refusal("create the folder", site() / "css" / "made", linkReason(site() / "css")));
  // A file where a folder goes: the system's reason, with its errno, after the folder's name.
  test::writeFile(site() / "real" / "file.txt", "f");
  EXPECT_EQ(refusalOf(makeFoldersBelow(u16(site()), u16(site() / "real" / "file.txt" / "made"))),
            refusal("create the folder", site() / "real" / "file.txt" / "made",
                    "the folder \"" + (site() / "real" / "file.txt").string() +
                        "\" cannot be made: Not a directory",
                    ENOTDIR));
  EXPECT_TRUE(fsys::is_empty(outside() / "dir"));
}

}  // namespace
}  // namespace vantorel::fs
