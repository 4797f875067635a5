// The shell link reader: links written by the Windows shell object (under Wine, committed in
// tests/data) and links built here for the parts of the format those do not use.
#include "library/formats/shell_link_format.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "base/text.h"
#include "tests/support/little_endian.h"
#include "tests/support/temp_dir.h"

namespace tessaly {
namespace {

using testing::Bytes;
using testing::Put16;
using testing::Put32;

Bytes Fixture(const std::string& name) {
  const std::string bytes = testing::ReadFileBytes(std::string(TESSALY_TEST_DATA_DIR) + "/" + name);
  return Bytes(bytes.begin(), bytes.end());
}

std::optional<lnk::ShellLink> Parse(const Bytes& b) {
  return lnk::ParseShellLink(std::span(b.data(), b.size()));
}

TEST(ShellLink, ReadsLinksTheShellWrote) {
  const struct {
    const char* file;
    std::string target, arguments, folder;
  } cases[] = {
      {"link_notepad.lnk", "C:\\windows\\notepad.exe", "/p \"my notes.txt\"", "C:\\windows\\"},
      {"link_unicode.lnk",
       "C:\\users\\Public\\\xC3\x9C"
       "bersicht \xE2\x82\xAC.txt",
       "", "C:\\users\\Public\\"},
      {"link_missing.lnk", "C:\\nowhere\\missing.exe", "", "C:\\nowhere\\"},
  };
  for (const auto& c : cases) {
    const auto link = Parse(Fixture(c.file));
    ASSERT_TRUE(link) << c.file;
    EXPECT_EQ(link->target, c.target) << c.file;
    EXPECT_EQ(link->arguments, c.arguments) << c.file;
    EXPECT_EQ(link->working_folder, c.folder) << c.file;
  }
}

// Every shorter piece of a real link: never a read out of bounds (the sanitizer build watches),
// and never a target other than the whole link's.
TEST(ShellLink, ACutLinkGivesItsTargetOrNone) {
  for (const char* file : {"link_notepad.lnk", "link_unicode.lnk"}) {
    const Bytes whole = Fixture(file);
    const std::string target = Parse(whole)->target;
    for (size_t n = 0; n < whole.size(); ++n) {
      const auto link = Parse(Bytes(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(n)));
      if (n < 20) {
        EXPECT_FALSE(link) << file << " cut at " << n;
      } else if (link && !link->target.empty()) {
        EXPECT_EQ(link->target, target) << file << " cut at " << n;
      }
    }
  }
}

void PutAnsi(Bytes& b, const std::string& s) {
  b.insert(b.end(), s.begin(), s.end()), b.push_back(0);
}
void PutWide(Bytes& b, const std::string& utf8) {
  for (const char16_t u : text::Utf8ToUtf16(utf8)) Put16(b, u);
  Put16(b, 0);
}

// The parts of a link, put together as the format lays them out.
struct LinkParts {
  uint32_t flags = 0;
  std::vector<Bytes> items;  // the target's item list
  Bytes info;                // link information
  Bytes extra;               // extra data blocks
  Bytes Build() const {
    Bytes b;
    Put32(b, 0x4C);
    for (const uint8_t x : {0x01, 0x14, 0x02, 0x00, 0x00, 0x00, 0x00, 0x00, 0xC0, 0x00, 0x00, 0x00,
                            0x00, 0x00, 0x00, 0x46}) {
      b.push_back(x);
    }
    Put32(b, flags | (items.empty() ? 0 : 0x1) | (info.empty() ? 0 : 0x2));
    b.resize(0x4C, 0);
    if (!items.empty()) {
      Bytes list;
      for (const auto& item : items) {
        Put16(list, static_cast<uint32_t>(item.size() + 2));
        list.insert(list.end(), item.begin(), item.end());
      }
      Put16(list, 0);
      Put16(b, static_cast<uint32_t>(list.size()));
      b.insert(b.end(), list.begin(), list.end());
    }
    b.insert(b.end(), info.begin(), info.end());
    b.insert(b.end(), extra.begin(), extra.end());
    Put32(b, 0);
    return b;
  }
};

Bytes MyComputerItem() {
  return {0x1F, 0x50, 0xE0, 0x4F, 0xD0, 0x20, 0xEA, 0x3A, 0x69,
          0x10, 0xA2, 0xD8, 0x08, 0x00, 0x2B, 0x30, 0x30, 0x9D};
}
Bytes DriveItem(const std::string& drive) {
  Bytes item{0x2F};
  PutAnsi(item, drive);
  item.resize(23, 0);
  return item;
}
// A file entry with its 8.3 name and, in a version 9 extension block, its long name.
Bytes FileItem(uint8_t type, const std::string& shortName, const std::string& longName) {
  Bytes item{type, 0};
  Put32(item, 0), Put32(item, 0), Put16(item, 0x20);
  PutAnsi(item, shortName);
  if (item.size() % 2) item.push_back(0);
  if (longName.empty()) return item;
  Bytes block;
  Put16(block, 0), Put16(block, 9), Put32(block, 0xBEEF0004);
  block.resize(46, 0);
  PutWide(block, longName);
  Put16(block, 0);
  block[0] = static_cast<uint8_t>(block.size());
  item.insert(item.end(), block.begin(), block.end());
  return item;
}

// Link information with a local base path, a network share and a common suffix; a zero
// offset leaves a part out. With `wide` the texts are (also) given in UTF-16.
Bytes LinkInfo(const std::string& local, const std::string& share, const std::string& suffix,
               bool wide = false, uint32_t badOffset = 0) {
  const uint32_t headerSize = wide ? 0x24 : 0x1C;
  Bytes strings, network;
  const auto at = [&] { return static_cast<uint32_t>(headerSize + strings.size()); };
  uint32_t localAt = 0, networkAt = 0, suffixAt = 0, localWideAt = 0, suffixWideAt = 0;
  if (!local.empty()) localAt = at(), PutAnsi(strings, wide ? "?" : local);
  if (!share.empty()) {
    networkAt = at();
    Put32(network, 0), Put32(network, 0), Put32(network, 0x14), Put32(network, 0),
        Put32(network, 0);
    PutAnsi(network, share);
    network[0] = static_cast<uint8_t>(network.size());
    strings.insert(strings.end(), network.begin(), network.end());
  }
  suffixAt = at(), PutAnsi(strings, wide ? "?" : suffix);
  if (wide) {
    localWideAt = at(), PutWide(strings, local);
    suffixWideAt = at(), PutWide(strings, suffix);
  }
  Bytes b;
  Put32(b, static_cast<uint32_t>(headerSize + strings.size()));
  Put32(b, headerSize);
  Put32(b, (local.empty() ? 0 : 1) | (share.empty() ? 0 : 2));
  Put32(b, 0);
  Put32(b, badOffset ? badOffset : localAt);
  Put32(b, networkAt), Put32(b, suffixAt);
  if (wide) Put32(b, localWideAt), Put32(b, suffixWideAt);
  b.insert(b.end(), strings.begin(), strings.end());
  return b;
}

Bytes EnvironmentBlock(const std::string& target) {
  Bytes b;
  Put32(b, 0x314), Put32(b, 0xA0000001);
  b.resize(8 + 260, 0);
  PutWide(b, target);
  b.resize(0x314, 0);
  return b;
}

TEST(ShellLink, PicksTheTargetAsTheShellDoes) {
  const std::vector<Bytes> docs = {MyComputerItem(), DriveItem("D:\\"), FileItem(0x31, "games", ""),
                                   FileItem(0x32, "LONGNA~1.EXE", "Long name.exe")};
  const struct {
    const char* what;
    LinkParts parts;
    std::string target;
  } cases[] = {
      {"a network share before the local path",
       {0, {}, LinkInfo("Z:\\", "\\\\server\\share", "tools\\app.exe"), {}},
       "\\\\server\\share\\tools\\app.exe"},
      {"the local path and suffix",
       {0, {}, LinkInfo("C:\\data\\", "", "a.txt"), {}},
       "C:\\data\\a.txt"},
      {"UTF-16 texts before 8-bit ones",
       {0,
        {},
        LinkInfo("C:\\Donn\xC3\xA9"
                 "es\\",
                 "", "\xC3\xA9t\xC3\xA9.txt", true),
        {}},
       "C:\\Donn\xC3\xA9"
       "es\\\xC3\xA9t\xC3\xA9.txt"},
      {"the item list with long names", {0, docs, {}, {}}, "D:\\games\\Long name.exe"},
      {"the item list when link information is to be ignored",
       {0x100, docs, LinkInfo("C:\\other.exe", "", ""), {}},
       "D:\\games\\Long name.exe"},
      {"the item list when link information points outside itself",
       {0, docs, LinkInfo("C:\\other.exe", "", "", false, 0x7FFFFFFF), {}},
       "D:\\games\\Long name.exe"},
      {"the environment block last",
       {0, {}, {}, EnvironmentBlock("%windir%\\notepad.exe")},
       "%windir%\\notepad.exe"},
      {"no path from items of another kind",
       {0, {{0x1F, 0x50, 1, 2, 3}, DriveItem("C:\\")}, {}, {}},
       ""},
      {"no path from an item longer than its list",
       {0, {MyComputerItem(), Bytes{0x2F, 'C', ':'}}, {}, {}},
       ""},
  };
  for (const auto& c : cases) {
    Bytes b = c.parts.Build();
    if (std::string(c.what).find("longer than") != std::string::npos) b[0x4C + 2 + 20] = 0xF0;
    const auto link = Parse(b);
    ASSERT_TRUE(link) << c.what;
    EXPECT_EQ(link->target, c.target) << c.what;
  }
}

TEST(ShellLink, OnlyALinkHeaderMakesALink) {
  Bytes notALink = Fixture("link_notepad.lnk");
  notALink[4] ^= 1;
  EXPECT_FALSE(Parse(notALink));
  Bytes wrongSize = Fixture("link_notepad.lnk");
  wrongSize[0] = 0x4D;
  EXPECT_FALSE(Parse(wrongSize));
  EXPECT_FALSE(Parse(Bytes{}));
}

}  // namespace
}  // namespace tessaly
