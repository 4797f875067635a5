/*
 * Checks on real files how Files makes uniquely named empty files, finds a name below a folder,
 * purges files by age and shreds them. Tests work in a TempDir and look at both the returned value
 * and what is left on disk, since a refusal must also leave the files as they were. The find tests
 * share one tree built in SetUp, while the purge tests write files with chosen dates and mostly
 * pass kToday, so that their results do not depend on the clock. Where the systems differ,
 * PerSystem holds the POSIX value first and the Windows value second.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "base/text.h"
#include "library/files/files.h"
#include "tests/support/date_times.h"
#include "tests/support/environment.h"
#include "tests/support/file_permissions.h"
#include "tests/support/system.h"
#include "tests/support/temp_dir.h"

namespace tessaly {
namespace {

using testing::At;

namespace fs = std::filesystem;
using testing::TempDir;

// Adds the separator without looking for one already there, so pass a folder that does not end in
// one. Expected names are made by appending to the result.
std::string Slash(const fs::path& folder) {
  return folder.string() + static_cast<char>(fs::path::preferred_separator);
}

// Makes a folder the current directory for the length of a scope. The old directory is saved in
// the initializer list, before the body changes it. Declare it after the TempDir it enters, so
// that the folder is left before it is removed: Windows does not delete a current directory. The
// setting belongs to the whole process, so other threads see it too.
class InFolder {
 public:
  explicit InFolder(const fs::path& folder) : old_(fs::current_path()) { fs::current_path(folder); }
  ~InFolder() { fs::current_path(old_); }

 private:
  fs::path old_;
};

// ---- unique files --------------------------------------------------------------------------

// Prefix, three characters at most, then the number in hexadecimal and ".TMP".
bool HasUniqueForm(const std::string& name, const std::string& prefix) {
  // The 5 stands for one digit and the four characters of the extension; checking it first keeps
  // the subtractions below from wrapping. For "Rep1A.TMP" with prefix "Rep", 9 - 3 - 4 leaves the
  // two digits "1A".
  if (name.rfind(prefix, 0) != 0 || name.size() < prefix.size() + 5) return false;
  const std::string number = name.substr(prefix.size(), name.size() - prefix.size() - 4);
  const std::string extension = name.substr(name.size() - 4);
  return number.size() >= 1 && number.size() <= 4 &&
         number.find_first_not_of("0123456789ABCDEFabcdef") == std::string::npos &&
         (extension == ".TMP" || extension == ".tmp");
}

TEST(CreateUnique, MakesANewEmptyFileNamedAfterThePrefix) {
  TempDir dir;
  // The limit of three counts characters, not bytes: the accented prefix keeps three characters,
  // which are five bytes in UTF-8. An empty prefix is replaced by "Tmp", and a shorter one is not
  // padded.
  const struct {
    std::string prefix;
    std::string namePrefix;
  } cases[] = {
      {"", "Tmp"}, {"Report", "Rep"}, {"ab", "ab"}, {"\xC3\xA9t\xC3\xA9s", "\xC3\xA9t\xC3\xA9"}};
  for (const auto& c : cases) {
    const std::string made = Files::CreateUnique(dir.Path().string(), c.prefix);
    ASSERT_FALSE(made.empty()) << c.prefix;
    const fs::path path = text::Utf8ToPath(made);
    EXPECT_EQ(path.parent_path(), dir.Path()) << made;
    EXPECT_TRUE(HasUniqueForm(text::PathToUtf8(path.filename()), c.namePrefix)) << made;
    EXPECT_TRUE(fs::is_regular_file(path)) << made;
    EXPECT_EQ(fs::file_size(path), 0u) << made;
  }
}

TEST(CreateUnique, NeverGivesANameTwice) {
  TempDir dir;
  std::set<std::string> names;
  for (int i = 0; i < 200; ++i) {
    const std::string made = Files::CreateUnique(Slash(dir.Path()), "");
    ASSERT_FALSE(made.empty());
    EXPECT_TRUE(names.insert(made).second) << made;
  }
  // The files stay in place, so 200 entries show that no call reused a file. This also catches
  // names differing only in case, which the set takes as two but Windows as one.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.Path()), fs::directory_iterator()), 200);
}

TEST(CreateUnique, EmptyFolderIsTheTemporaryFolder) {
  TempDir dir;
  const testing::PerSystem<std::string> variable{"TMPDIR", "TMP"};
  const testing::ScopedEnvironment temp(variable.Here(), Slash(dir.Path()));
  const std::string made = Files::CreateUnique("", "");
  ASSERT_FALSE(made.empty());
  // Compares the folders themselves, not their spelling, because the system may name the temporary
  // folder in another way than the variable does.
  EXPECT_TRUE(fs::equivalent(text::Utf8ToPath(made).parent_path(), dir.Path())) << made;
  EXPECT_TRUE(HasUniqueForm(text::PathToUtf8(text::Utf8ToPath(made).filename()), "Tmp")) << made;
}

TEST(CreateUnique, FailsWithoutAFolderOrWithAPrefixThatNamesOne) {
  TempDir dir;
  EXPECT_EQ(Files::CreateUnique((dir / "missing").string(), "x"), "");
  // A delimiter in the prefix would put the file into another folder.
  dir.MakeDir("sub");
  // Both prefixes are exactly three characters long, so shortening does not remove the delimiter.
  // Here the file would land beside "sub", which the final count of one entry rules out.
  EXPECT_EQ(Files::CreateUnique((dir / "sub").string(), "../"), "");
  EXPECT_EQ(Files::CreateUnique(dir.Path().string(), "a/b"), "");
  EXPECT_TRUE(fs::is_empty(dir.Path() / "sub"));
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.Path()), fs::directory_iterator()), 1);
}

// ---- find ----------------------------------------------------------------------------------

class FindTest : public ::testing::Test {
 protected:
  // Names repeat at different depths to show which match wins: both.txt in start and sub,
  // twice.dat in sub and deeper. The file in .cache shows that folders with a leading dot are
  // searched too.
  void SetUp() override {
    dir_.WriteFile("start/top.txt", "");
    dir_.WriteFile("start/both.txt", "");
    dir_.WriteFile("start/sub/both.txt", "");
    dir_.WriteFile("start/sub/twice.dat", "");
    dir_.WriteFile("start/sub/deeper/twice.dat", "");
    dir_.WriteFile("start/sub/deeper/bottom/target.bin", "");
    dir_.WriteFile("start/.cache/hidden.cfg", "");
    // Written out of order, so that the first of several matches is the first by name.
    for (const char* name : {"m5", "m2", "m9", "m0", "m7", "m3", "m8", "m1", "m6", "m4"})
      dir_.WriteFile(std::string("start/sub/many/") + name + ".tmp", "");
    start_ = Slash(dir_ / "start");
  }
  TempDir dir_;
  std::string start_;
};

TEST_F(FindTest, FilesOfAFolderComeBeforeItsSubfolders) {
  const char d = static_cast<char>(fs::path::preferred_separator);
  const std::string sub = start_ + "sub" + d;
  // Only the TARGET.BIN row differs between the systems. An empty name finds nothing, and no match
  // is an empty string, not an error.
  const struct {
    std::string name;
    testing::PerSystem<std::string> found;
  } cases[] = {
      {"top.txt", {start_ + "top.txt", start_ + "top.txt"}},
      {"both.txt", {start_ + "both.txt", start_ + "both.txt"}},
      {"twice.dat", {sub + "twice.dat", sub + "twice.dat"}},
      {"target.bin",
       {sub + "deeper" + d + "bottom" + d + "target.bin",
        sub + "deeper" + d + "bottom" + d + "target.bin"}},
      {"tar*.b?n",
       {sub + "deeper" + d + "bottom" + d + "target.bin",
        sub + "deeper" + d + "bottom" + d + "target.bin"}},
      {"hidden.cfg", {start_ + ".cache" + d + "hidden.cfg", start_ + ".cache" + d + "hidden.cfg"}},
      // The name as stored on disk; Windows matches without regard to case.
      {"TARGET.BIN", {"", sub + "deeper" + d + "bottom" + d + "target.bin"}},
      {"deeper", {sub + "deeper", sub + "deeper"}},  // a folder is an entry like any other
      {"m?.tmp", {sub + "many" + d + "m0.tmp", sub + "many" + d + "m0.tmp"}},
      {"missing.txt", {"", ""}},
      {"", {"", ""}},
  };
  for (const auto& c : cases) EXPECT_EQ(Files::Find(c.name, start_), c.found.Here()) << c.name;
  // The delimiter after the start folder is added when missing.
  EXPECT_EQ(Files::Find("top.txt", (dir_ / "start").string()), start_ + "top.txt");
  EXPECT_EQ(Files::Find("top.txt", (dir_ / "missing").string()), "");
}

TEST_F(FindTest, EmptyStartFolderIsTheRootFolder) {
  // The root of the current drive; the temporary folder's drive here. Wine's drive C holds a
  // folder "windows" in small letters.
  const InFolder inside(dir_.Path());
  // Both names are entries of the root itself, so the search ends there before going down the
  // whole disk.
  const testing::PerSystem<std::string> name{"tmp", "Windows"};
  const testing::PerSystem<std::string> found{"/tmp", "\\Windows", "\\windows"};
  EXPECT_EQ(Files::Find(name.Here(), ""), found.Here());
}

// ---- purge ---------------------------------------------------------------------------------

// Ages count from today's date, given here instead of read from the clock. Encoded while the
// program's statics are set up, before any of the library's own may be.
const TDateTime kToday = At(2024, 3, 15, 9, 41, 7);

// Gives each purge test its own folder and a way to write files of a chosen age.
class PurgeTest : public ::testing::Test {
 protected:
  // Sets all three times alike, so the age is the same whichever of them is read. The check is an
  // EXPECT because ASSERT cannot be used in a function that returns a value.
  fs::path WriteAged(const std::string& name, TDateTime written) {
    const auto path = dir_.WriteFile(name, "old data");
    EXPECT_TRUE(Files::SetDateTimes(path.string(), written, written, written));
    return path;
  }
  TempDir dir_;
};

// The rows fit an age counted from midnight of kToday, with the fraction dropped toward zero, and
// a purge when it reaches olderThanDays. Yesterday 10:00 is 14 hours, 0.58 days, so 0; today
// 23:59:58 is just above -1, so also 0; tomorrow 00:00:00 is exactly -1 and stays. The 9:41:07 in
// kToday must not count: it would make yesterday 00:00:02 more than a day old.
TEST_F(PurgeTest, AgeInWholeDaysAgainstOlderThanDays) {
  const struct {
    const char* what;
    TDateTime written;
    uint16_t olderThanDays;
    bool purged;
  } cases[] = {
      {"today, with 0", At(2024, 3, 15, 23, 59, 58), 0, true},
      {"tomorrow, with 0", At(2024, 3, 16, 0, 0, 0), 0, false},
      {"yesterday 10:00, with 1", At(2024, 3, 14, 10, 0, 0), 1, false},
      {"yesterday 00:00:00, with 1", At(2024, 3, 14, 0, 0, 0), 1, true},
      // Read to the even second: 00:00:01 counts as 00:00:00.
      {"yesterday 00:00:01, with 1", At(2024, 3, 14, 0, 0, 1), 1, true},
      {"yesterday 00:00:02, with 1", At(2024, 3, 14, 0, 0, 2), 1, false},
      {"two days ago 23:59:58, with 1", At(2024, 3, 13, 23, 59, 58), 1, true},
      {"ten days ago, with 10", At(2024, 3, 5, 0, 0, 0), 10, true},
      {"ten days ago 12:00, with 10", At(2024, 3, 5, 12, 0, 0), 10, false},
      {"1970, with 65535", At(1970, 1, 1, 12, 0, 0), 65535, false},
      {"1975, with 1000", At(1975, 1, 1, 12, 0, 0), 1000, true},
  };
  for (const auto& c : cases) {
    const auto path = WriteAged("aged.log", c.written);
    const std::string mask = Slash(dir_.Path()) + "*.log";
    // The stale entry must vanish even when nothing matches: Purge replaces the list, it does not
    // add to it.
    std::vector<std::string> list{"stale entry"};
    EXPECT_EQ(Files::Purge({mask}, c.olderThanDays, false, true, &list, kToday), c.purged ? 1 : 0)
        << c.what;
    EXPECT_EQ(list, c.purged ? std::vector<std::string>{path.string()} : std::vector<std::string>{})
        << c.what;
    EXPECT_TRUE(fs::exists(path)) << "list only deleted " << c.what;
    // The same call without list only must give the same count, now with the file gone. It runs
    // second because it removes what the first call only lists.
    EXPECT_EQ(Files::Purge({mask}, c.olderThanDays, false, false, nullptr, kToday),
              c.purged ? 1 : 0)
        << c.what;
    EXPECT_EQ(fs::exists(path), !c.purged) << c.what;
    fs::remove(path);
  }
}

TEST_F(PurgeTest, DeletesMatchingFilesOfEveryMaskAndListsThem) {
  const TDateTime old = At(2023, 1, 1);
  const auto a = WriteAged("logs/a.log", old);
  const auto b = WriteAged("logs/b.log", old);
  const auto fresh = WriteAged("logs/fresh.log", kToday);
  const auto text = WriteAged("logs/notes.txt", old);
  const auto bak = WriteAged("other/x.bak", old);
  dir_.MakeDir("logs/folder.log");
  const std::string logs = Slash(dir_ / "logs");
  const std::string other = Slash(dir_ / "other");

  std::vector<std::string> list;
  EXPECT_EQ(Files::Purge({logs + "*.log", other + "*.bak", logs + "*.none"}, 30, false, false,
                         &list, kToday),
            3);
  std::vector<std::string> expected{logs + "a.log", logs + "b.log", other + "x.bak"};
  // The order in which a folder lists its files is not fixed, so both sides are compared sorted.
  std::sort(list.begin(), list.end());
  EXPECT_EQ(list, expected);
  EXPECT_FALSE(fs::exists(a) || fs::exists(b) || fs::exists(bak));
  EXPECT_TRUE(fs::exists(fresh) && fs::exists(text) && fs::is_directory(dir_ / "logs/folder.log"));

  EXPECT_EQ(Files::Purge({}, 0, false, false, &list, kToday), 0);
  EXPECT_TRUE(list.empty());
}

TEST_F(PurgeTest, AMaskWithoutAFolderWorksInTheCurrentDirectory) {
  const auto path = WriteAged("old.log", At(2020, 1, 1));
  // Entered only after the file is written. The listed name then has no folder, just as the mask
  // has none.
  const InFolder inside(dir_.Path());
  std::vector<std::string> list;
  EXPECT_EQ(Files::Purge({"*.log"}, 7, false, false, &list, kToday), 1);
  EXPECT_EQ(list, std::vector<std::string>{"old.log"});
  EXPECT_FALSE(fs::exists(path));
}

TEST_F(PurgeTest, ReadOnlyFilesGoOnlyWhenForced) {
  const TDateTime old = At(2020, 1, 1);
  const auto readOnly = WriteAged("locked.log", old);
  const auto plain = WriteAged("plain.log", old);
  // On POSIX, deleting needs write permission on the folder, not on the file, so the system would
  // let this file go; the refusal expected below has to come from Purge itself.
  testing::RemoveWritePermissions(readOnly);
  const std::string folder = Slash(dir_.Path());
  const std::string mask = folder + "*.log";

  // The failed deletion is taken back from the count and the list; the others still go.
  std::vector<std::string> list;
  EXPECT_EQ(Files::Purge({mask}, 1, false, false, &list, kToday), 1);
  EXPECT_EQ(list, std::vector<std::string>{folder + "plain.log"});
  EXPECT_TRUE(fs::exists(readOnly));
  EXPECT_FALSE(fs::exists(plain));
  EXPECT_EQ(Files::Purge({mask}, 1, false, false, nullptr, kToday), 0);
  EXPECT_TRUE(fs::exists(readOnly));

  EXPECT_EQ(Files::Purge({mask}, 1, true, false, &list, kToday), 1);
  EXPECT_EQ(list, std::vector<std::string>{folder + "locked.log"});
  EXPECT_FALSE(fs::exists(readOnly));
}

TEST_F(PurgeTest, WithoutTodayTheClockGivesIt) {
  const auto path = dir_.WriteFile("now.log", "x");  // written now, before tomorrow
  std::vector<std::string> list;
  // A full path without wildcards serves as a mask for one file. The result holds even if midnight
  // passes after the write: two seconds before the new date is still an age of 0 days.
  EXPECT_EQ(Files::Purge({path.string()}, 0, false, true, &list), 1);
  EXPECT_EQ(Files::Purge({path.string()}, 1, false, true, &list), 0);
  EXPECT_TRUE(fs::exists(path));
}

// ---- shred ---------------------------------------------------------------------------------

TEST(Shred, OverwritesAndDeletesFilesOfAnySize) {
  TempDir dir;
  // An empty file has nothing to overwrite but must still go. 65534 and 65535 lie on both sides of
  // a block's end, and 200000 takes three blocks of 65534 and a rest of 3398.
  for (const size_t size : {size_t{0}, size_t{1}, size_t{65534}, size_t{65535}, size_t{200000}}) {
    const auto path = dir.WriteFile("secret.bin", std::string(size, 'S'));
    EXPECT_TRUE(Files::Shred(path.string())) << size;
    EXPECT_FALSE(fs::exists(path)) << size;
  }
  const auto readOnly = dir.WriteFile("read-only.bin", "secret");
  testing::RemoveWritePermissions(readOnly);
  // Unlike Purge, Shred has no force argument: the read-only mark alone does not stop it.
  EXPECT_TRUE(Files::Shred(readOnly.string()));
  EXPECT_FALSE(fs::exists(readOnly));
}

TEST(Shred, RefusesWhatItMustNotOverwrite) {
  TempDir dir;
  EXPECT_FALSE(Files::Shred((dir / "missing.bin").string()));
  EXPECT_FALSE(Files::Shred(dir.MakeDir("folder").string()));
  EXPECT_TRUE(fs::is_directory(dir / "folder"));

  // Another name shares the data: neither name may lose it.
  const auto original = dir.WriteFile("original.txt", "shared data");
  fs::create_hard_link(original, dir / "second-name.txt");
  EXPECT_FALSE(Files::Shred(original.string()));
  EXPECT_FALSE(Files::Shred((dir / "second-name.txt").string()));
  EXPECT_EQ(testing::ReadFileBytes(original), "shared data");
  EXPECT_EQ(testing::ReadFileBytes(dir / "second-name.txt"), "shared data");

  // Held open: its reader must not find zeros under it.
  const auto held = dir.WriteFile("held.txt", "in use");
  {
    // The inner scope closes the stream before the content is read back. The last call then
    // succeeds on the same file, which shows that the open stream was the only reason for the
    // refusal.
    std::ifstream holder(held);
    ASSERT_TRUE(holder.is_open());
    EXPECT_FALSE(Files::Shred(held.string()));
  }
  EXPECT_EQ(testing::ReadFileBytes(held), "in use");
  EXPECT_TRUE(Files::Shred(held.string()));
}

}  // namespace
}  // namespace tessaly
