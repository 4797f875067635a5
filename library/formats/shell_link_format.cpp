/*
 * Turns the bytes of a shell link into its target, arguments, working folder and icon location.
 * ParseShellLink checks the header, then walks the sections in file order with one running offset,
 * `at`; a section is found only by measuring the ones before it, so even content that is dropped
 * has to be stepped over. The candidate targets from the item list, the link information and the
 * environment block are gathered apart and ranked at the end. Reads go through Bytes, which
 * answers a bad offset with an empty value, so helpers may hand it offsets straight from the file.
 */
#include "library/formats/shell_link_format.h"

#include <array>
#include <string_view>
#include <vector>

#include "base/little_endian.h"
#include "base/text.h"

namespace tessaly::lnk {
namespace {

constexpr uint32_t kHeaderSize = 0x4C;
constexpr std::array<uint8_t, 16> kLinkClsid = {0x01, 0x14, 0x02, 0x00, 0x00, 0x00, 0x00, 0x00,
                                                0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46};
// {20D04FE0-3AEA-1069-A2D8-08002B30309D}, the computer's folder: the root of drive paths.
constexpr std::array<uint8_t, 16> kMyComputer = {0xE0, 0x4F, 0xD0, 0x20, 0xEA, 0x3A, 0x69, 0x10,
                                                 0xA2, 0xD8, 0x08, 0x00, 0x2B, 0x30, 0x30, 0x9D};

enum LinkFlags : uint32_t {
  kHasTargetIdList = 0x1,
  kHasLinkInfo = 0x2,
  kHasName = 0x4,
  kHasRelativePath = 0x8,
  kHasWorkingDir = 0x10,
  kHasArguments = 0x20,
  kHasIconLocation = 0x40,
  kIsUnicode = 0x80,
  kForceNoLinkInfo = 0x100,
};
constexpr uint32_t kEnvironmentBlock = 0xA0000001;

// Bounds-checked little-endian reads over one span.
class Bytes {
 public:
  explicit Bytes(std::span<const uint8_t> b) : b_(b) {}
  size_t size() const { return b_.size(); }
  // Compares `at` first so that the subtraction cannot wrap; testing `at + n` against the size
  // could overflow with large values from the file.
  bool Has(size_t at, size_t n) const { return at <= b_.size() && n <= b_.size() - at; }
  std::optional<uint16_t> U16(size_t at) const {
    if (!Has(at, 2)) return std::nullopt;
    return little_endian::Read16(b_.data() + at);
  }
  std::optional<uint32_t> U32(size_t at) const {
    if (!Has(at, 4)) return std::nullopt;
    return little_endian::Read32(b_.data() + at);
  }
  // A range that does not fit whole gives an empty view, not a shortened one, so later reads on it
  // fail or give empty text. The view borrows the caller's bytes and must not outlive them.
  Bytes Sub(size_t at, size_t n) const {
    if (!Has(at, n)) return Bytes({});
    return Bytes(b_.subspan(at, n));
  }
  bool Equals(size_t at, std::span<const uint8_t> what) const {
    if (!Has(at, what.size())) return false;
    for (size_t i = 0; i < what.size(); ++i) {
      if (b_[at + i] != what[i]) return false;
    }
    return true;
  }
  // An 8-bit text ending in a zero byte (or the end), read as Windows-1252.
  std::string Ansi(size_t at) const {
    std::string raw;
    for (size_t i = at; i < b_.size() && b_[i] != 0; ++i) raw += static_cast<char>(b_[i]);
    return text::Windows1252ToUtf8(raw);
  }
  // A UTF-16 text ending in a zero unit (or the end).
  std::string Wide(size_t at) const {
    std::u16string units;
    // Needs both bytes of a unit, so an odd byte left at the end is ignored.
    for (size_t i = at; i + 1 < b_.size(); i += 2) {
      const char16_t u = little_endian::Read16(b_.data() + i);
      if (u == 0) break;
      units += u;
    }
    return text::Utf16ToUtf8(units);
  }
  // `count` characters, UTF-16 or 8-bit; a zero among them ends the text (some writers count
  // a terminating zero in).
  std::string Counted(size_t at, size_t count, bool unicode) const {
    const Bytes part = Sub(at, unicode ? count * 2 : count);
    return unicode ? part.Wide(0) : part.Ansi(0);
  }

 private:
  std::span<const uint8_t> b_;
};

std::string JoinPath(const std::string& base, const std::string& suffix) {
  if (suffix.empty()) return base;
  if (base.empty() || base.back() == '\\') return base + suffix;
  return base + "\\" + suffix;
}

// The target named by the link information structure; SLGP_UNCPRIORITY puts a network
// target's UNC path first.
std::string LinkInfoTarget(const Bytes& info) {
  const auto headerSize = info.U32(4), flags = info.U32(8), localOffset = info.U32(16),
             networkOffset = info.U32(20), suffixOffset = info.U32(24);
  if (!headerSize || !flags || !localOffset || !networkOffset || !suffixOffset ||
      *headerSize < 0x1C) {
    return {};
  }
  // The two wide offsets fill bytes 28 to 35, so they exist only in a header of at least 0x24 (36)
  // bytes; in a shorter one those bytes already belong to other data.
  const bool wideOffsets = *headerSize >= 0x24;
  const uint32_t localWide = wideOffsets ? info.U32(28).value_or(0) : 0;
  const uint32_t suffixWide = wideOffsets ? info.U32(32).value_or(0) : 0;
  const std::string suffix = suffixWide      ? info.Wide(suffixWide)
                             : *suffixOffset ? info.Ansi(*suffixOffset)
                                             : std::string();
  if (*flags & 0x2) {
    // Offsets within the network block count from its own start, hence the separate view. Its
    // first field is its length: if that overruns `info`, the view is empty, the read at 8 fails
    // and the local path is tried instead.
    const Bytes network = info.Sub(*networkOffset, info.U32(*networkOffset).value_or(0));
    const auto netNameOffset = network.U32(8);
    if (netNameOffset && *netNameOffset) {
      // The wide name's offset sits at byte 20 (0x14), so it is present only when the 8-bit name
      // starts after that point.
      const uint32_t wideName = *netNameOffset > 0x14 ? network.U32(20).value_or(0) : 0;
      const std::string netName = wideName ? network.Wide(wideName) : network.Ansi(*netNameOffset);
      if (!netName.empty()) return JoinPath(netName, suffix);
    }
  }
  if (*flags & 0x1) {
    const std::string base = localWide ? info.Wide(localWide) : info.Ansi(*localOffset);
    if (!base.empty()) return base + suffix;
  }
  return {};
}

// The long name of a file entry item: the one in its 0xBEEF0004 extension block when there is
// one, else the item's primary name.
std::string FileEntryName(const Bytes& item, uint8_t type) {
  const bool unicode = type & 0x04;
  const std::string primary = unicode ? item.Wide(14) : item.Ansi(14);
  static constexpr uint8_t kSignature[] = {0x04, 0x00, 0xEF, 0xBE};
  // `at` is where the signature would lie, four bytes into a block that opens with its size and
  // version. Starting at 18 keeps `at - 4` from reaching back before the primary name at 14. A
  // match that leads to no usable name does not end the search.
  for (size_t at = 14 + 4; at + 4 <= item.size(); ++at) {
    if (!item.Equals(at, kSignature)) continue;
    const Bytes block = item.Sub(at - 4, item.U16(at - 4).value_or(0));
    const auto version = block.U16(2);
    if (!version) continue;
    // The name moves back as the version adds fields before it: version 3 gives 18 + 2 = 20,
    // version 8 gives 18 + 18 + 2 + 4 = 42, version 9 gives 46.
    size_t offset = 18;
    if (*version >= 7) offset += 18;
    if (*version >= 3) offset += 2;
    if (*version >= 9) offset += 4;
    if (*version >= 8) offset += 4;
    const std::string name = block.Wide(offset);
    if (!name.empty()) return name;
  }
  return primary;
}

// The path the target's item list spells: the computer's folder, a drive, then its folders and
// the file. Items of any other kind leave no path.
std::string IdListTarget(const Bytes& list) {
  std::string path;
  size_t at = 0;
  for (;;) {
    const auto size = list.U16(at);
    if (!size || *size == 0) break;
    // The size counts its own two bytes, so less than 3 leaves no room for a type. The check also
    // makes `at` advance on every round.
    if (*size < 3 || !list.Has(at, *size)) return {};
    const Bytes item = list.Sub(at, *size);
    const uint8_t type = static_cast<uint8_t>(item.U16(2).value_or(0) & 0xFF);
    if (type == 0x1F) {
      if (!path.empty() || !item.Equals(4, kMyComputer)) return {};
    } else if ((type & 0x70) == 0x20) {
      path = item.Ansi(3);
      if (path.size() < 2 || path[1] != ':') return {};
      if (path.back() != '\\') path += '\\';
    } else if ((type & 0x70) == 0x30 && !path.empty()) {
      const std::string name = FileEntryName(item, type);
      if (name.empty()) return {};
      if (path.back() != '\\') path += '\\';
      path += name;
    } else {
      return {};
    }
    at += *size;
  }
  return path.size() > 3 ? path : std::string();
}

}  // namespace

std::optional<ShellLink> ParseShellLink(std::span<const uint8_t> data) {
  const Bytes bytes(data);
  if (bytes.U32(0) != kHeaderSize || !bytes.Equals(4, kLinkClsid)) return std::nullopt;
  const uint32_t flags = bytes.U32(0x14).value_or(0);
  size_t at = kHeaderSize;

  ShellLink link;
  std::string fromIdList, fromLinkInfo, fromEnvironment;
  if (flags & kHasTargetIdList) {
    const auto size = bytes.U16(at);
    if (!size) return link;
    fromIdList = IdListTarget(bytes.Sub(at + 2, *size));
    // This size leaves out its own two bytes, while the link information's size below includes its
    // four.
    at += 2 + *size;
  }
  if (flags & kHasLinkInfo) {
    const auto size = bytes.U32(at);
    if (!size || *size < 4) return link;
    if (!(flags & kForceNoLinkInfo)) fromLinkInfo = LinkInfoTarget(bytes.Sub(at, *size));
    at += *size;
  }
  const bool unicode = flags & kIsUnicode;
  for (const uint32_t field :
       {kHasName, kHasRelativePath, kHasWorkingDir, kHasArguments, kHasIconLocation}) {
    // The strings carry no label, so the order of this loop must be their order in the file.
    if (!(flags & field)) continue;
    const auto count = bytes.U16(at);
    if (!count) break;
    const std::string value = bytes.Counted(at + 2, *count, unicode);
    if (field == kHasWorkingDir) link.working_folder = value;
    if (field == kHasArguments) link.arguments = value;
    if (field == kHasIconLocation) link.icon_location = value;
    // The count is in characters: five take 2 + 10 = 12 bytes as UTF-16 and 2 + 5 = 7 as 8-bit
    // text.
    at += 2 + static_cast<size_t>(*count) * (unicode ? 2 : 1);
  }
  // Extra data blocks, until a terminal block of fewer than four bytes.
  while (const auto size = bytes.U32(at)) {
    if (*size < 8 || !bytes.Has(at, *size)) break;
    // 0x314 (788) bytes are 8 of size and signature, 260 of 8-bit path and 520 of UTF-16 path,
    // which is why the wide text starts at 8 + 260.
    if (bytes.U32(at + 4) == kEnvironmentBlock && *size >= 0x314) {
      const Bytes block = bytes.Sub(at, *size);
      fromEnvironment = block.Wide(8 + 260);
      if (fromEnvironment.empty()) fromEnvironment = block.Ansi(8);
    }
    at += *size;
  }
  link.target = !fromLinkInfo.empty() ? fromLinkInfo
                : !fromIdList.empty() ? fromIdList
                                      : fromEnvironment;
  return link;
}

}  // namespace tessaly::lnk
