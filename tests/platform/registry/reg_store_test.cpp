/*
 * Tests the file-backed registry store. Each test opens a RegStore on a registry.reg file in its
 * own temporary folder, changes the hive through update callbacks, and checks both the reloaded
 * tree and the exact bytes on disk. Three helpers wrap the Expected results: setText creates a key
 * path and stores one string value, hiveOf reads a snapshot and turns a failure into a test
 * failure, and write asserts that an update succeeded. The cases cover the sealed file format,
 * case-insensitive names, rereading after outside edits, refusal to overwrite unreadable or
 * truncated files, read-only hives, hive folder lookup, and concurrent writers in separate
 * processes and threads.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <optional>
#include <stdexcept>
#include <thread>

#include "platform/registry/reg_error.hpp"
#include "platform/registry/reg_hives.hpp"
#include "platform/registry/reg_store.hpp"
#include "platform/text/unicode.hpp"
#include "support/scoped_env.hpp"
#include "support/temp_home.hpp"
#include "support/test_files.hpp"

namespace vantorel::reg {
namespace {

// Sets an environment variable for one scope.
class RegStoreTest : public ::testing::Test {
 protected:
  // The store file lives in the fixture's own temporary folder, so no two tests share a store;
  // path() gives the same location as UTF-16 for the store API.
  std::filesystem::path file() const { return dir_.path() / "registry.reg"; }
  std::u16string path() const { return fromUtf8(file().string()); }
  // Each call builds a new store over the same file, so a fresh open stands for another reader
  // that sees only what reached disk. The final false makes the store writable, as the
  // machine-hive case shows by passing true.
  RegStore open() const { return RegStore(path(), u"HKEY_CURRENT_USER", false); }

  test::TempDir dir_;
};

Expected<bool> setText(RegKey& root, std::u16string_view path, std::u16string name,
                       std::u16string text) {
  // ensurePath creates any missing keys along the backslash-separated path; its failure is passed
  // on unchanged before any value is set.
  Expected<RegKey*> key = root.ensurePath(path);
  if (!key) return std::move(key).failure();
  return (*key)->setValue({std::move(name), kRegSz, stringData(text)});
}

// The failure's text; "" for a success.
template <class T>
std::string failureOf(const Expected<T>& result) {
  // A success gives "", so EXPECT_EQ against an expected message shows the whole text of any
  // unexpected refusal.
  return result ? "" : toUtf8(result.failure().text);
}

// The hive the store holds now; a failure to read it fails the test.
std::shared_ptr<const RegKey> hiveOf(RegStore& store) {
  Expected<std::shared_ptr<const RegKey>> hive = store.snapshot();
  if (hive) return *hive;
  // After recording the failure, an empty hive is returned so the test can go on; lookups on it
  // give null.
  ADD_FAILURE() << failureOf(hive);
  return std::make_shared<const RegKey>();
}
// Lets a temporary such as hiveOf(open()) bind to the named-reference overload.
std::shared_ptr<const RegKey> hiveOf(RegStore&& store) {
  return hiveOf(store);
}

// The callback reports through Expected<bool>, while update's own result carries no payload, only
// success or a failure text.
void write(RegStore& store, const std::function<Expected<bool>(RegKey&)>& change) {
  const Expected<> written = store.update(change);
  EXPECT_TRUE(written.ok()) << failureOf(written);
}

TEST_F(RegStoreTest, MissingFileIsEmptyAndFirstWriteCreatesIt) {
  RegStore store = open();
  EXPECT_EQ(hiveOf(store)->childCount(), 0u);
  // Reading a missing store does not create the file; only the first successful update writes it.
  EXPECT_FALSE(std::filesystem::exists(file()));
  write(store, [](RegKey& root) { return setText(root, u"Software\\App", u"Name", u"x"); });
  // The exact text shows the sealed layout: header, a comment naming the seal, one bracketed
  // section per key with its values, and the closing "; end of store" line that the truncation
  // test depends on.
  EXPECT_EQ(test::readFile(file()),
            "Windows Registry Editor Version 5.00\n"
            "; Written whole: the last line is \"; end of store\".\n"
            "\n[HKEY_CURRENT_USER\\Software\\App]\n"
            "\"Name\"=\"x\"\n\n; end of store\n");
}

TEST_F(RegStoreTest, NamesIgnoreCaseKeepSpellingAndOrder) {
  RegStore store = open();
  write(store, [](RegKey& root) -> Expected<bool> {
    // Soft, SOFT and soft all land in one key spelled "Soft", as first written, and the alpha
    // variants in "alpha". "SECOND" matches "Second", so the fourth call replaces data "2" with
    // "4" but keeps the spelling "Second" and its first place, ahead of "First".
    return setText(root, u"Soft\\Zeta", u"b", u"1") &&
           setText(root, u"SOFT\\alpha", u"Second", u"2") &&
           setText(root, u"soft\\ALPHA", u"First", u"3") &&
           setText(root, u"soft\\Alpha", u"SECOND", u"4") &&
           root.ensurePath(u"Soft\\beta\\deep").ok();
  });
  RegStore reopened = open();
  auto root = hiveOf(reopened);
  const RegKey* soft = root->findPath(u"sOfT");
  ASSERT_NE(soft, nullptr);
  EXPECT_EQ(soft->name(), u"Soft");
  // Children come back sorted ignoring case (alpha, beta, Zeta) even though Zeta was created
  // first, while values keep the order they were added in.
  ASSERT_EQ(soft->childCount(), 3u);
  EXPECT_EQ(soft->child(0).name(), u"alpha");
  EXPECT_EQ(soft->child(1).name(), u"beta");
  EXPECT_EQ(soft->child(2).name(), u"Zeta");
  const RegKey* alpha = root->findPath(u"soft\\alpha");
  ASSERT_EQ(alpha->values().size(), 2u);
  EXPECT_EQ(alpha->values()[0].name, u"Second");
  EXPECT_EQ(textOfStringData(alpha->values()[0].data), u"4");
  EXPECT_EQ(alpha->values()[1].name, u"First");

  // removeChild matches "BETA" against "beta" ignoring case and drops the whole subtree, so "deep"
  // goes with it.
  write(reopened, [](RegKey& root) { return root.findPath(u"soft")->removeChild(u"BETA"); });
  // Each open() builds a new store, so these checks read the file, not the writer's cache.
  EXPECT_EQ(hiveOf(open())->findPath(u"Soft\\beta\\deep"), nullptr);
  EXPECT_EQ(hiveOf(open())->findPath(u"Soft")->childCount(), 2u);
}

TEST_F(RegStoreTest, ReadsSeeChangesMadeBehindTheCache) {
  RegStore store = open();
  write(store, [](RegKey& root) { return setText(root, u"K", u"v", u"aaaa"); });
  ASSERT_NE(hiveOf(store)->findPath(u"K"), nullptr);

  // Same size, same modification time, same inode: only the change time tells.
  struct stat before;
  // The times are saved so that, after the edit, the access and modification times can be put back
  // exactly.
  ASSERT_EQ(::stat(file().c_str(), &before), 0);
  std::string text = test::readFile(file());
  // Swapping "aaaa" for "bbbb" leaves the file size unchanged.
  text.replace(text.find("aaaa"), 4, "bbbb");
  test::writeFile(file(), text);
  struct timespec times[2] = {before.st_atim, before.st_mtim};
  // Restoring the times still moves the change time, which the kernel updates on any write or time
  // change.
  ASSERT_EQ(::utimensat(AT_FDCWD, file().c_str(), times, 0), 0);
  // This store already cached the hive holding "aaaa"; it must notice the edit and return "bbbb".
  EXPECT_EQ(textOfStringData(hiveOf(store)->findPath(u"K")->values()[0].data), u"bbbb");

  // A writer holding an older copy keeps what another writer added.
  RegStore other = open();
  // The second store adds "w". The first store's cached copy, which holds only "v", is now behind
  // the file.
  write(other, [](RegKey& root) { return setText(root, u"K", u"w", u"from other"); });
  write(store, [](RegKey& root) { return setText(root, u"K", u"x", u"from store"); });
  // Three values (v, w and x) show that the stale writer built its change on the file as it stood,
  // not on its cached copy.
  EXPECT_EQ(hiveOf(open())->findPath(u"K")->values().size(), 3u);
}

TEST_F(RegStoreTest, UnparsableFileIsReportedAndNeverReplaced) {
  const std::string broken =
      "Windows Registry Editor Version 5.00\n\n[HKEY_CURRENT_USER\\K]\n\"a\"=dword:xyz\n";
  test::writeFile(file(), broken);
  RegStore store = open();
  const std::string refusal =
      file().string() + ":4:11: the registry store cannot be read: expected hex digits for a dword";
  EXPECT_EQ(failureOf(store.snapshot()), refusal);
  // The update fails with the same text, and the callback's change never reaches disk.
  EXPECT_EQ(failureOf(store.update([](RegKey& root) { return setText(root, u"K", u"b", u"x"); })),
            refusal);
  EXPECT_EQ(test::readFile(file()), broken);
}

TEST_F(RegStoreTest, ReadOnlyStoreAndUnstorableNamesRefuseWrites) {
  // True marks this store read only. Even an update whose callback changes nothing is refused, and
  // no file is created.
  RegStore machine(path(), u"HKEY_LOCAL_MACHINE", true);
  EXPECT_EQ(failureOf(machine.update([](RegKey&) { return true; })),
            "The registry store '" + file().string() + "' is read only");
  EXPECT_FALSE(std::filesystem::exists(file()));

  RegStore store = open();
  write(store, [](RegKey& root) { return setText(root, u"K", u"ok", u"1"); });
  const std::string before = test::readFile(file());
  // A value name holding a line feed cannot be written as one line of text. The update is refused
  // and the file keeps its former bytes.
  EXPECT_EQ(failureOf(store.update(
                [](RegKey& root) { return setText(root, u"K", u"line\nbreak", u""); })),
            "The registry value name 'line\nbreak' holds a character a value name cannot have");
  // The message quotes only the offending path element "a\rb", not the whole path.
  EXPECT_EQ(
      failureOf(store.update([](RegKey& root) { return setText(root, u"K\\a\rb", u"x", u""); })),
      "The registry key name 'a\rb' holds a character a key name cannot have");
  EXPECT_EQ(test::readFile(file()), before);
}

TEST_F(RegStoreTest, HivesFollowTheConfiguredFolders) {
  // VANTOREL_HOME decides where the two user hives live, and VANTOREL_DATA_DIR where the machine
  // hive lives.
  test::ScopedEnv home("VANTOREL_HOME", (dir_.path() / "home").string());
  test::ScopedEnv data("VANTOREL_DATA_DIR", (dir_.path() / "data").string());
  EXPECT_EQ(hiveStorePath(RegHive::CurrentUser),
            fromUtf8((dir_.path() / "home/registry.reg").string()));
  EXPECT_EQ(hiveStorePath(RegHive::ClassesRoot),
            fromUtf8((dir_.path() / "home/classes.reg").string()));
  EXPECT_EQ(hiveStorePath(RegHive::LocalMachine),
            fromUtf8((dir_.path() / "data/machine.reg").string()));
  EXPECT_TRUE(hiveStore(RegHive::LocalMachine)->readOnly());
  EXPECT_FALSE(hiveStore(RegHive::CurrentUser)->readOnly());
  // Two calls for one hive give equal results, so a hive maps to one shared store object.
  EXPECT_EQ(hiveStore(RegHive::CurrentUser), hiveStore(RegHive::CurrentUser));
  // Short names and any letter case are accepted. A hive with no store, such as HKEY_USERS, gives
  // an empty result.
  EXPECT_EQ(hiveFromName(u"hkcr"), RegHive::ClassesRoot);
  EXPECT_EQ(hiveFromName(u"Hkey_Local_Machine"), RegHive::LocalMachine);
  EXPECT_FALSE(hiveFromName(u"HKEY_USERS"));
}

// Makes 200 separate updates through its own store, each a whole read-modify-write; for example,
// prefix 'a' and i = 7 store "a7" as dword 7.
void writeMany(const std::u16string& path, char16_t prefix) {
  RegStore store(path, u"HKEY_CURRENT_USER", false);
  for (int i = 0; i < 200; ++i) {
    std::u16string name = std::u16string(1, prefix) + fromUtf8(std::to_string(i));
    const Expected<> written = store.update([&](RegKey& root) -> Expected<bool> {
      Expected<RegKey*> shared = root.ensurePath(u"Shared");
      if (!shared) return std::move(shared).failure();
      return (*shared)->setValue({name, kRegDword, dwordData(static_cast<std::uint32_t>(i))});
    });
    // A child process reports through its exit status.
    if (!written) throw std::runtime_error(failureOf(written));
  }
}

// Two writers of 200 values each give 400 values. Each value is checked by name and data, so a
// lost or crossed update shows up.
void expectAllWritten(RegStore& store) {
  const RegKey* shared = hiveOf(store)->findPath(u"Shared");
  ASSERT_NE(shared, nullptr);
  EXPECT_EQ(shared->values().size(), 400u);
  for (char16_t prefix : {u'a', u'b'}) {
    for (int i = 0; i < 200; ++i) {
      const RegValue* value =
          shared->findValue(std::u16string(1, prefix) + fromUtf8(std::to_string(i)));
      ASSERT_NE(value, nullptr);
      EXPECT_EQ(dwordOf(value->data), static_cast<std::uint32_t>(i));
    }
  }
}

TEST_F(RegStoreTest, ConcurrentProcessesLoseNoValue) {
  std::vector<pid_t> children;
  for (char16_t prefix : {u'a', u'b'}) {
    // Each child process writes one prefix and leaves through _exit, so it never goes back into
    // the test framework copied by fork; status 1 means an update threw.
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      int status = 0;
      try {
        writeMany(path(), prefix);
      } catch (...) {
        status = 1;
      }
      _exit(status);
    }
    children.push_back(pid);
  }
  for (pid_t pid : children) {
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    // WIFEXITED rules out a child killed by a signal before the exit code is read.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  RegStore store = open();
  expectAllWritten(store);
}

TEST_F(RegStoreTest, ConcurrentThreadsWithTheirOwnStoresLoseNoValue) {
  // Each thread opens its own RegStore, so no shared in-memory object orders their writes; the
  // file is all they share.
  std::thread a([&] { writeMany(path(), u'a'); });
  std::thread b([&] { writeMany(path(), u'b'); });
  a.join();
  b.join();
  RegStore store = open();
  expectAllWritten(store);
}

// A store that lost its tail (a crash, a full disk, a copy cut short) is damaged, wherever the
// cut fell, even where what is left still parses; it is never taken as a smaller store.
TEST_F(RegStoreTest, AStoreCutShortIsDamagedNotSmaller) {
  {
    RegStore store = open();
    write(store, [](RegKey& root) -> Expected<bool> {
      return setText(root, u"Software\\A", u"One", u"1") &&
             setText(root, u"Software\\B", u"Two", u"2") &&
             setText(root, u"Software\\C", u"Three", u"3");
    });
  }
  // The whole sealed file holds three keys and ends with the closing line and its line break.
  const std::string whole = test::readFile(file());
  EXPECT_EQ(hiveOf(open())->findPath(u"Software")->childCount(), 3u);
  // Every cut at a line boundary, and at every byte, of the whole file.
  for (std::size_t cut = 0; cut < whole.size(); ++cut) {
    // A cut that only drops the final line break leaves the store whole.
    if (cut == whole.size() - 1) continue;
    // Cut 0 leaves an empty file; every other cut leaves a prefix that may still parse as ordinary
    // .reg text.
    test::writeFile(file(), whole.substr(0, cut));
    RegStore store = open();
    // A fresh store per cut, so nothing cached from the whole file can mask the damage.
    const std::string refusal = failureOf(store.snapshot());
    // "FILE:LINE:COLUMN: the registry store cannot be read: ..."
    const std::string head = file().string() + ":";
    const std::size_t reason = refusal.find(": the registry store cannot be read: ");
    // place is the text between "FILE:" and the reason, for example "4:1". It stays empty when the
    // refusal lacks that shape.
    const std::string place =
        refusal.starts_with(head) && reason != std::string::npos && reason > head.size()
            ? refusal.substr(head.size(), reason - head.size())
            : std::string();
    // Only digits and at least one colon: a line:column pair.
    EXPECT_TRUE(place.find(':') != std::string::npos &&
                place.find_first_not_of("0123456789:") == std::string::npos)
        << "cut at byte " << cut << ": " << refusal;
    // A write refuses to replace it, so nothing more is lost.
    EXPECT_EQ(failureOf(store.update([](RegKey& root) { return setText(root, u"K", u"v", u"x"); })),
              refusal)
        << cut;
    // The damaged file is left byte for byte as it was cut.
    EXPECT_EQ(test::readFile(file()), whole.substr(0, cut)) << cut;
  }
  test::writeFile(file(), whole.substr(0, whole.size() - 1));
  // Without its final line break the sealed text still reads as all three keys.
  EXPECT_EQ(hiveOf(open())->findPath(u"Software")->childCount(), 3u);
  // A store written by hand carries no seal and is read as it stands; an empty file never is.
  test::writeFile(file(),
                  "Windows Registry Editor Version 5.00\n\n[HKEY_CURRENT_USER\\K]\n\"v\"=\"1\"\n");
  // Text with no seal line is taken as written by hand and read as it stands.
  EXPECT_NE(hiveOf(open())->findPath(u"K"), nullptr);
  // An empty or whitespace-only file is refused at 1:1 as lost content, never read as an empty
  // store.
  for (const char* empty : {"", "\n", "  \r\n\n"}) {
    test::writeFile(file(), empty);
    EXPECT_EQ(
        failureOf(open().snapshot()),
        file().string() +
            ":1:1: the registry store cannot be read: the store is empty, which no write leaves "
            "it: it lost its content");
  }
}

}  // namespace
}  // namespace vantorel::reg
