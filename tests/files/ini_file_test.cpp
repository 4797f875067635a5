/*
 * Runs TIniFile against files in temporary folders and compares both the values it returns and the
 * exact bytes left on disk. Two tables, one for reads and one for edits, each feed a single
 * parameterised body, while separate tests cover size limits, concurrent writers, refused writes
 * and rejected names. Where a write cannot be done, WriteString throws Error but DeleteKey returns
 * quietly, so the failure tests also check that the file did not change. The last test leaves
 * TIniFile out and passes bytes straight through IniDocument.
 */
#include "library/files/ini_file.h"

#include <gtest/gtest.h>

#ifdef _WIN32
#include <windows.h>
#endif

#include <thread>
#include <vector>

#include "base/errors.h"
#include "tests/support/temp_dir.h"
#include "tests/support/viewer_ini.h"

namespace tessaly {
namespace {

using testing::kViewerIni;

using testing::ReadFileBytes;
using testing::TempDir;

// A viewer's INI file as Windows writes it: CRLF, comments, several sections.

// ---- reading --------------------------------------------------------------------------------

struct ReadCase {
  // GoogleTest appends this to the test's name, so it must be unique within the table and made of
  // letters and digits.
  std::string name;
  // Written to disk as it stands, so a case picks its own encoding and line ends. Content with
  // zero bytes needs an explicit length, or the string would end at the first zero.
  std::string content;
  std::string section, key;
  std::string expected;  // "<default>" when the default comes back
};
// GoogleTest finds this overload through the argument's namespace, so it has to stay beside
// ReadCase. A failing case is then shown by its name instead of a dump of its bytes.
void PrintTo(const ReadCase& c, std::ostream* os) {
  *os << c.name;
}

class IniRead : public ::testing::TestWithParam<ReadCase> {};

// The default is a text that no case holds as a value, which keeps a key with an empty value
// (result "") apart from a key that was not found.
TEST_P(IniRead, FindsTheValueOrGivesTheDefault) {
  const auto& c = GetParam();
  TempDir dir;
  TIniFile ini(dir.WriteFile("Tessaly.ini", c.content).string());
  EXPECT_EQ(ini.ReadString(c.section, c.key, "<default>"), c.expected);
}

// Two cases rest on counted units. Utf16File is 20 bytes: the mark FF FE and nine two-byte units,
// low byte first, so 16 04 is U+0416. In SurrogatePairAtTheCutDroppedWhole the emoji takes units
// 2047 and 2048 after 2046 letters; the limit of 2047 would split the pair, so both halves go and
// 2046 letters remain.
INSTANTIATE_TEST_SUITE_P(
    TIniFile, IniRead,
    ::testing::Values(
        ReadCase{"CrlfFile", kViewerIni, "PATHS", "GD Save Path", "D:\\Games\\Save"},
        ReadCase{"BlanksAroundNameAndValue", kViewerIni, "PATHS", "Notes Path", "C:\\Notes"},
        ReadCase{"SectionAndKeyIgnoreCase", kViewerIni, "paths", "gd SAVE path", "D:\\Games\\Save"},
        ReadCase{"KeyOfAnotherSection", kViewerIni, "FORM", "GD Save Path", "<default>"},
        ReadCase{"MissingSection", kViewerIni, "NOPE", "Left", "<default>"},
        ReadCase{"MissingKey", kViewerIni, "FORM", "Width", "<default>"},
        ReadCase{"LfFile", "[A]\nk=v\n", "A", "k", "v"},
        ReadCase{"UnterminatedLastLine", "[A]\nk=last", "A", "k", "last"},
        ReadCase{"Utf8ByteOrderMarkOnTheFirstSection",
                 "\xEF\xBB\xBF[PATHS]\r\nGD Save Path=E:\\\r\n", "PATHS", "GD Save Path", "E:\\"},
        ReadCase{"Windows1252Text", "[PATHS]\r\nGD Save Path=C:\\Ren\xE9\x65 \x80\x9C\r\n", "PATHS",
                 "GD Save Path", "C:\\Ren\u00e9e \u20ac\u0153"},
        // Not UTF-8: a surrogate's code and an overlong form are bytes of Windows-1252.
        ReadCase{"EncodedSurrogateIsWindows1252", "[P]\r\np=\xED\xA0\x80\r\n", "P", "p",
                 "\u00ed\u00a0\u20ac"},
        ReadCase{"OverlongFormIsWindows1252", "[P]\r\np=\xC0\xAF\r\n", "P", "p", "\u00c0\u00af"},
        ReadCase{"Utf8Text", "[PATHS]\r\nGD Save Path=C:\\Ren\xC3\xA9\x65\r\n", "PATHS",
                 "GD Save Path", "C:\\Ren\u00e9e"},
        ReadCase{"Utf16File", std::string("\xFF\xFE[\0A\0]\0\r\0\n\0k\0=\0\xE9\0\x16\x04", 20), "A",
                 "k", "\u00e9\u0416"},
        ReadCase{"NonAsciiNamesIgnoreCase", "[\xC3\x89t\xC3\xA9]\nCl\xC3\xA9=1\n",
                 "\xC3\xA9T\xC3\x89", "CL\xC3\x89", "1"},
        ReadCase{"CommentIsNoKey", "[A]\n;k=commented\n", "A", ";k", "<default>"},
        ReadCase{"KeyBeforeAnySection", "k=v\n[A]\n", "A", "k", "<default>"},
        ReadCase{"FirstOfTwoKeys", "[A]\nk=1\nk=2\n", "A", "k", "1"},
        ReadCase{"EqualsInsideTheValue", "[A]\nk=a=b\n", "A", "k", "a=b"},
        ReadCase{"EnclosingQuotesRemoved", "[A]\nk=\" padded \"\n", "A", "k", " padded "},
        ReadCase{"UnbalancedQuoteKept", "[A]\nk=\"abc\n", "A", "k", "\"abc"},
        ReadCase{"LoneCarriageReturnEndsALine", "[A]\ra=1\rb=2\r", "A", "b", "2"},
        ReadCase{"LineBeforeALoneCarriageReturn", "[A]\na=1\rb=2\n", "A", "a", "1"},
        ReadCase{"SurrogatePairAtTheCutDroppedWhole",
                 "[A]\nk=" + std::string(2046, 'y') + "\xF0\x9F\x98\x80z\n", "A", "k",
                 std::string(2046, 'y')},
        ReadCase{"EmptyValueIsNoDefault", "[A]\nk=\n", "A", "k", ""},
        ReadCase{"EmptyFile", "", "A", "k", "<default>"},
        // Only the first section of a name counts; a later one of the same name is not read.
        ReadCase{"KeyOnlyInALaterSectionOfTheSameName", "[A]\nx=1\n[B]\n[a]\nk=2\n", "A", "k",
                 "<default>"},
        ReadCase{"FirstOfTwoSectionsOfTheSameName", "[A]\nk=1\n[A]\nk=2\n", "A", "k", "1"},
        ReadCase{"LineStartingWithEqualsIsAKeyWithNoName", "[A]\n=empty name\n", "A", "",
                 "empty name"}),
    [](const auto& info) { return info.param.name; });

// Reading reports no error: a file missing from an existing folder, a folder in the file's place
// and a path whose folder does not exist all end in the caller's default.
TEST(TIniFile, MissingFileOrFolderGivesTheDefault) {
  TempDir dir;
  EXPECT_EQ(TIniFile((dir / "none.ini").string()).ReadString("PATHS", "GD Save Path", "c:"), "c:");
  EXPECT_EQ(TIniFile(dir.Path().string()).ReadString("PATHS", "GD Save Path", "c:"), "c:");
  EXPECT_EQ(TIniFile("/nonexistent/x.ini").ReadString("A", "k", "d"), "d");
}

TEST(TIniFile, ValuesAreReadUpTo2047Characters) {
  TempDir dir;
  const std::string longValue(3000, 'x');
  // "é" takes two bytes but counts as one character.
  const std::string accented = std::string(2046, 'y') + "\xC3\xA9\xC3\xA9";
  // Both values pass the limit on lines of their own, so cutting the first must not disturb the
  // finding of the second.
  TIniFile ini(
      dir.WriteFile("t.ini", "[A]\nlong=" + longValue + "\nacc=" + accented + "\n").string());
  EXPECT_EQ(ini.ReadString("A", "long", ""), std::string(2047, 'x'));
  // The value has 2046 + 2 = 2048 characters in 2050 bytes. The first accented letter is character
  // 2047 and stays whole, the second is cut; a limit counted in bytes would have split the first
  // one.
  EXPECT_EQ(ini.ReadString("A", "acc", ""), std::string(2046, 'y') + "\xC3\xA9");
}

// A file past 1 MiB is not read (a sparse one of 4 GiB took minutes and all memory before): reads
// give the default, writes are refused saying why, and the file stays as it was.
TEST(TIniFile, FileLargerThanOneMiBIsNotRead) {
  // The limit itself is still accepted: 1 << 20 is 1048576 bytes, and 1048577 is the first size
  // refused.
  const struct {
    const char* name;
    std::uintmax_t size;
    bool read;
  } cases[] = {
      {"exactly 1 MiB", std::uintmax_t{1} << 20, true},
      {"one byte more", (std::uintmax_t{1} << 20) + 1, false},
      {"4 GiB", std::uintmax_t{4} << 30, false},
  };
  for (const auto& c : cases) {
    TempDir dir;
    const auto path = dir.WriteFile("Tessaly.ini", "[PATHS]\r\nGD Save Path=/saves\r\n");
    // Growing the file fills it with zero bytes after the two lines, so the key is still there to
    // be found. A default in the larger cases therefore comes from the size and not from lost
    // content.
    std::filesystem::resize_file(path, c.size);  // sparse: takes no space
    TIniFile ini(path.string());
    EXPECT_EQ(ini.ReadString("PATHS", "GD Save Path", "c:"), c.read ? "/saves" : "c:") << c.name;
    // The file at the limit is checked for reading alone; what follows expects a refusal.
    if (c.read) continue;
    try {
      ini.WriteString("FORM", "Testing Access", "OK");
      // Reached when no exception came; without it a write that was wrongly accepted would pass
      // unnoticed.
      ADD_FAILURE() << c.name << ": no error";
    } catch (const Error& e) {
      EXPECT_EQ(std::string(e.what()), "Unable to write to " + ini.FileName() +
                                           ": the file is larger than 1 MiB, more than an INI "
                                           "file holds")
          << c.name;
    }
    ini.DeleteKey("PATHS", "GD Save Path");  // quietly does nothing
    // Comparing the size avoids loading 4 GiB to look at the content.
    EXPECT_EQ(std::filesystem::file_size(path), c.size) << c.name;
  }
}

// ---- writing and deleting -------------------------------------------------------------------

struct EditCase {
  std::string name;
  std::optional<std::string> before;  // no file at all when empty
  bool write;                         // WriteString when true, DeleteKey when false
  // The value is left empty in the delete cases, where it is not used.
  std::string section, key, value;
  // The whole file as bytes, so a change to a comment, blank line, line end or neighbouring
  // section fails the case too.
  std::string after;
};
void PrintTo(const EditCase& c, std::ostream* os) {
  *os << c.name;
}

class IniEdit : public ::testing::TestWithParam<EditCase> {};

// The file is compared byte for byte after one edit. A written value is also read back, which
// shows that it survives the file's encoding.
TEST_P(IniEdit, ChangesOnlyItsOwnLine) {
  const auto& c = GetParam();
  TempDir dir;
  const auto path = dir / "Tessaly.ini";
  // Without earlier content the path stays free, and the write has to create the file itself.
  if (c.before) dir.WriteFile("Tessaly.ini", *c.before);
  TIniFile ini(path.string());
  if (c.write) {
    ini.WriteString(c.section, c.key, c.value);
  } else {
    ini.DeleteKey(c.section, c.key);
  }
  EXPECT_EQ(ReadFileBytes(path), c.after);
  if (c.write) {
    // The table gives values in UTF-8 whatever the file uses: in Windows1252BytesKept the file
    // stores the single byte FC, and the read must return C3 BC again.
    EXPECT_EQ(ini.ReadString(c.section, c.key, "<default>"), c.value);
  }
}

// The file's encoding decides how new text is stored. Windows-1252 stays as long as it can hold
// the text; U+0416 does not fit, so the whole file turns to UTF-8 and the old E9 becomes C3 A9. In
// Utf16FileStaysUtf16 the new line adds five units of two bytes, taking the file from 12 to 22
// bytes.
INSTANTIATE_TEST_SUITE_P(
    TIniFile, IniEdit,
    ::testing::Values(
        EditCase{"CreatesAMissingFile", std::nullopt, true, "FORM", "Testing Access", "OK",
                 "[FORM]\r\nTesting Access=OK\r\n"},
        EditCase{"NewKeyAfterTheSectionsLastKey", kViewerIni, true, "form", "Width", "300",
                 "; Tessaly settings\r\n[PATHS]\r\nGD Save Path=D:\\Games\\Save\r\n"
                 "Notes Path = C:\\Notes \r\n\r\n; window placement\r\n[FORM]\r\nLeft=10\r\n"
                 "Top=20\r\nWidth=300\r\n\r\n[Other]\r\nKey=Value\r\n"},
        EditCase{"ReplacesAValueKeepingTheKeysSpelling", kViewerIni, true, "paths", "gd save path",
                 "E:\\Saves",
                 "; Tessaly settings\r\n[PATHS]\r\nGD Save Path=E:\\Saves\r\n"
                 "Notes Path = C:\\Notes \r\n\r\n; window placement\r\n[FORM]\r\nLeft=10\r\n"
                 "Top=20\r\n\r\n[Other]\r\nKey=Value\r\n"},
        EditCase{"NewSectionAtTheEnd", kViewerIni, true, "NEW", "k", "v",
                 kViewerIni + "[NEW]\r\nk=v\r\n"},
        EditCase{"NewKeyInAnEmptySection", "[A]\r\n[B]\r\nx=1\r\n", true, "A", "k", "v",
                 "[A]\r\nk=v\r\n[B]\r\nx=1\r\n"},
        EditCase{"LfFileStaysLf", "[A]\nx=1\n", true, "B", "k", "v", "[A]\nx=1\n[B]\nk=v\n"},
        EditCase{"UnterminatedLastLineGetsItsEnd", "[A]\nx=1", true, "A", "k", "v",
                 "[A]\nx=1\nk=v\n"},
        // The start-up check's write into a file whose last line has no end.
        EditCase{"NewSectionAfterAnUnterminatedLastLine", "[PATHS]\r\nGD Save Path=/x", true,
                 "FORM", "Testing Access", "OK",
                 "[PATHS]\r\nGD Save Path=/x\r\n[FORM]\r\nTesting Access=OK\r\n"},
        EditCase{"ByteOrderMarkKept", "\xEF\xBB\xBF[A]\r\nx=1\r\n", true, "A", "x", "2",
                 "\xEF\xBB\xBF[A]\r\nx=2\r\n"},
        EditCase{"Windows1252BytesKept", "[P]\r\np=Ren\xE9\x65\x80\r\n", true, "FORM", "k",
                 "\xC3\xBC", "[P]\r\np=Ren\xE9\x65\x80\r\n[FORM]\r\nk=\xFC\r\n"},
        EditCase{"Windows1252FileBecomesUtf8ForTextItCannotHold", "[P]\r\np=Ren\xE9\x65\r\n", true,
                 "P", "k", "\xD0\x96", "[P]\r\np=Ren\xC3\xA9\x65\r\nk=\xD0\x96\r\n"},
        EditCase{"AsciiFileTakesWindows1252Text", "[P]\r\n", true, "P", "k", "\xC3\xA9",
                 "[P]\r\nk=\xE9\r\n"},
        EditCase{"Utf8FileStaysUtf8", "[P]\r\np=\xC3\xA9\r\n", true, "P", "k", "\xC3\xBC",
                 "[P]\r\np=\xC3\xA9\r\nk=\xC3\xBC\r\n"},
        EditCase{"Utf16FileStaysUtf16", std::string("\xFF\xFE[\0A\0]\0\r\0\n\0", 12), true, "A",
                 "k", "\xC3\xA9", std::string("\xFF\xFE[\0A\0]\0\r\0\n\0k\0=\0\xE9\0\r\0\n\0", 22)},
        EditCase{"DeleteKeepsTheSectionLine", "[FORM]\r\nTesting Access=OK\r\n", false, "form",
                 "TESTING ACCESS", "", "[FORM]\r\n"},
        EditCase{"DeleteTouchesNothingElse", kViewerIni, false, "FORM", "Left", "",
                 "; Tessaly settings\r\n[PATHS]\r\nGD Save Path=D:\\Games\\Save\r\n"
                 "Notes Path = C:\\Notes \r\n\r\n; window placement\r\n[FORM]\r\n"
                 "Top=20\r\n\r\n[Other]\r\nKey=Value\r\n"},
        EditCase{"DeleteOfAMissingKey", kViewerIni, false, "FORM", "Nope", "", kViewerIni},
        EditCase{"WriteGoesToTheFirstSectionOfTheName", "[A]\r\nx=1\r\n[a]\r\nk=old\r\n", true, "A",
                 "k", "new", "[A]\r\nx=1\r\nk=new\r\n[a]\r\nk=old\r\n"},
        EditCase{"DeleteLeavesALaterSectionOfTheNameAlone", "[A]\r\nx=1\r\n[A]\r\nk=2\r\n", false,
                 "A", "k", "", "[A]\r\nx=1\r\n[A]\r\nk=2\r\n"},
        EditCase{"NewKeyGoesAfterAKeyWithNoName", "[A]\r\n=v\r\n\r\n[B]\r\n", true, "A", "k", "1",
                 "[A]\r\n=v\r\nk=1\r\n\r\n[B]\r\n"}),
    [](const auto& info) { return info.param.name; });

TEST(TIniFile, DeleteKeyOnAMissingFileCreatesNothing) {
  TempDir dir;
  TIniFile((dir / "none.ini").string()).DeleteKey("FORM", "Testing Access");
  EXPECT_FALSE(std::filesystem::exists(dir / "none.ini"));
}

// What the start-up's access check does: the file afterwards holds what it held before, plus an
// empty "FORM" section when there was none.
TEST(TIniFile, AccessCheckLeavesTheFileAsItWas) {
  // Deleting the key does not remove the section line that the write had to add, so this content
  // ends up one line longer, while a file that already has the section returns to its exact bytes.
  const std::string withoutForm = "[PATHS]\r\nGD Save Path=D:\\Games\\Save\r\n";
  for (const auto& [before, after] :
       {std::pair{kViewerIni, kViewerIni}, std::pair{withoutForm, withoutForm + "[FORM]\r\n"}}) {
    TempDir dir;
    const auto path = dir.WriteFile("Tessaly.ini", before);
    TIniFile ini(path.string());
    // The write has to come first: it adds the key, and the section if needed, and the delete then
    // takes out just the key's line.
    ini.WriteString("FORM", "Testing Access", "OK");
    ini.DeleteKey("FORM", "Testing Access");
    EXPECT_EQ(ReadFileBytes(path), after);
    EXPECT_EQ(ini.ReadString("PATHS", "GD Save Path", "c:"), "D:\\Games\\Save");
    // No temporary file is left beside it.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 1);
  }
}

// Threads of one process that write the same file, each through its own object, lose nothing.
TEST(TIniFile, WritesFromSeveralThreadsAllArrive) {
  TempDir dir;
  const std::string path = (dir / "shared.ini").string();
  // Six threads make 240 writes and 120 deletes on one file, which leaves 20 keys in each of the
  // six sections.
  constexpr int kThreads = 6, kKeys = 40;
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    // The thread number is captured by value because the loop goes on changing it. The path can be
    // a reference, as the threads are joined before it goes out of scope.
    threads.emplace_back([&, t] {
      // One object per thread means that a lock kept inside an object could not order these
      // writes; whatever protects the read, change and rewrite has to work across objects.
      TIniFile ini(path);
      for (int k = 0; k < kKeys; ++k) {
        ini.WriteString("S" + std::to_string(t), "K" + std::to_string(k), std::to_string(k));
        // Odd keys go again at once, so deletes also compete with the other threads' writes.
        if (k % 2) ini.DeleteKey("S" + std::to_string(t), "K" + std::to_string(k));
      }
    });
  }
  // Reading before the last thread has ended would see a half-finished file, and destroying a
  // thread that was not joined would end the program.
  for (auto& thread : threads) thread.join();
  TIniFile ini(path);
  for (int t = 0; t < kThreads; ++t) {
    for (int k = 0; k < kKeys; ++k) {
      // Odd keys must give the default "-", even keys their own number: K7 reads "-" and K8 reads
      // "8". An update lost between threads would show up as a missing even key or a surviving odd
      // one.
      EXPECT_EQ(ini.ReadString("S" + std::to_string(t), "K" + std::to_string(k), "-"),
                k % 2 ? "-" : std::to_string(k))
          << t << "/" << k;
    }
  }
}

// ---- write failures -------------------------------------------------------------------------

void ExpectWriteRefused(TIniFile& ini) {
  try {
    ini.WriteString("FORM", "Testing Access", "OK");
    ADD_FAILURE() << "no error";
  } catch (const Error& e) {
    // The whole message is compared, so a refusal that adds a reason, as the one for size does,
    // would not pass here.
    EXPECT_EQ(std::string(e.what()), "Unable to write to " + ini.FileName());
  }
}

TEST(TIniFile, ReadOnlyFileRefusesWritesEvenForRoot) {
  TempDir dir;
  const auto path = dir.WriteFile("Tessaly.ini", kViewerIni);
  // No write permission for anyone is the read-only attribute: it stops root as well.
  std::filesystem::permissions(path, std::filesystem::perms::owner_read |
                                         std::filesystem::perms::group_read |
                                         std::filesystem::perms::others_read);
  // The object is made after the permissions change, and making it must succeed: the refusal
  // belongs to the write.
  TIniFile ini(path.string());
  EXPECT_EQ(ini.FileName(), path.string());
  ExpectWriteRefused(ini);
  ini.DeleteKey("FORM", "Left");  // quietly does nothing
  EXPECT_EQ(ReadFileBytes(path), kViewerIni);
}

#ifdef _WIN32
// Another program holds the file open for reading only: the temporary copy is written, but it
// cannot take the file's place. The copy does not stay behind. (Wine's ReplaceFileW leaves a
// backup of its own, rf*.tmp, which is not the writer's to remove.)
TEST(TIniFile, RewriteThatCannotReplaceTheFileLeavesNoTemporaryFile) {
  TempDir dir;
  const auto path = dir.WriteFile("Tessaly.ini", kViewerIni);
  // Sharing for reading alone lets the writer read the content, but nobody may write, delete or
  // replace the file while this handle is open.
  const HANDLE holder = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(holder, INVALID_HANDLE_VALUE);
  TIniFile ini(path.string());
  EXPECT_THROW(ini.WriteString("FORM", "Testing Access", "OK"), Error);
  // Closed before the checks, since an open handle that does not share deletion would also stop
  // the temporary folder from being removed.
  CloseHandle(holder);
  EXPECT_EQ(ReadFileBytes(path), kViewerIni);
  std::vector<std::string> left;
  for (const auto& entry : std::filesystem::directory_iterator(dir.Path())) {
    const std::string name = entry.path().filename().string();
    const bool winesBackup = name.starts_with("rf") && name.ends_with(".tmp");
    if (name != "Tessaly.ini" && !winesBackup) left.push_back(name);
  }
  // The message is built only when the check fails, that is when the list has an entry, so front()
  // is not called on an empty list.
  EXPECT_TRUE(left.empty()) << left.front();
}
#endif

// In both halves the write is refused and the disk stays as it was: the folder is not replaced by
// a file, and a missing parent folder is not created.
TEST(TIniFile, PathThatIsADirectoryOrHasNoFolder) {
  TempDir dir;
  const auto folder = dir.MakeDir("Tessaly.ini");
  TIniFile asDirectory(folder.string());
  ExpectWriteRefused(asDirectory);
  asDirectory.DeleteKey("FORM", "Testing Access");
  EXPECT_TRUE(std::filesystem::is_directory(folder));

  TIniFile noFolder((dir / "missing" / "Tessaly.ini").string());
  ExpectWriteRefused(noFolder);
  EXPECT_FALSE(std::filesystem::exists(dir / "missing"));
}

TEST(TIniFile, NamesAndValuesThatWouldBreakTheFileAreRefused) {
  TempDir dir;
  const auto path = dir.WriteFile("Tessaly.ini", kViewerIni);
  TIniFile ini(path.string());
  // Each entry holds section, key and value, in that order. Written as they are, several would
  // read back as something else: key "a=b" with value "v" gives the line a=b=v, which is key "a"
  // with value "b=v", and ";k" would turn into a comment.
  const std::tuple<std::string, std::string, std::string> bad[] = {
      {"FORM", "k", "OK\r\n[PATHS]\r\nGD Save Path=/elsewhere"},
      {"FORM", "k", "line\nbreak"},
      {"FORM", "a=b", "v"},
      {"FORM", "[k]", "v"},
      {"FORM", ";k", "v"},
      {"FORM", "  ", "v"},
      {"FO]RM", "k", "v"},
      {"", "k", "v"},
      {"FORM\n", "k", "v"},
      {"FORM", std::string("k\0x", 3), "v"},
  };
  for (const auto& [section, key, value] : bad) {
    EXPECT_THROW(ini.WriteString(section, key, value), Error) << section << "/" << key;
  }
  // One comparison after the loop covers all ten attempts, because a change made by any of them
  // would still be in the file.
  EXPECT_EQ(ReadFileBytes(path), kViewerIni);
}

// ---- the document on its own ----------------------------------------------------------------

TEST(IniDocument, ReadingAndWritingBackChangesNoByte) {
  // Mixed line ends have to be kept line by line, and the UTF-8 mark over a byte that is not UTF-8
  // must not force a conversion.
  const std::string files[] = {
      kViewerIni,
      "",
      "no line end",
      "[A]\rold mac\r\n\n\r\r\n",
      "\xEF\xBB\xBF[A]\nk=v",
      "\xEF\xBB\xBF[A]\nk=\xE9",              // a byte order mark over Windows-1252 text
      "[A]\nk=\x81\x8D\x8F\x90\x9D\xA0\xFF",  // the unassigned Windows-1252 bytes
      "[A]\nk=\xC3\xA9\xF0\x9F\x98\x80",
      std::string("\xFF\xFE[\0A\0]\0\n\0", 10),
  };
  for (const auto& bytes : files) {
    // Nothing is edited in between, so this holds only if parsing keeps whatever it does not
    // understand.
    EXPECT_EQ(IniDocument::Parse(bytes).Serialize(), bytes) << bytes;
  }
}

}  // namespace
}  // namespace tessaly
