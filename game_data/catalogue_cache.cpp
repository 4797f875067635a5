#include "game_data/catalogue_cache.h"

#include <cstdint>
#include <cstdio>

#include "base/text.h"
#include "game_data/read_whole_file.h"
#include "base/errors.h"
#include "platform/file_identity.h"
#include "platform/file_replace.h"

namespace tessaly::game_data {
namespace {

namespace fs = std::filesystem;

// Form 2: the checksum takes eight bytes a step. A cache of form 1 is not read (its checksums
// would not match anyway) but built again.
constexpr std::string_view kSignature = "tessaly-debugger item catalogue 2\n";

// FNV-1a over 64-bit words, then the tail bytes: catches a cache cut short or changed by hand;
// not a defence against tampering. Bytewise it was most of a start from the cache.
uint64_t Checksum(std::string_view bytes) {
  constexpr uint64_t kPrime = 1099511628211ull;
  uint64_t hash = 14695981039346656037ull;
  size_t at = 0;
  for (; at + 8 <= bytes.size(); at += 8) {
    uint64_t word = 0;
    for (int i = 0; i < 8; ++i)
      word |= static_cast<uint64_t>(static_cast<unsigned char>(bytes[at + i])) << (8 * i);
    hash = (hash ^ word) * kPrime;
    hash ^= hash >> 29;  // the multiply moves bits only upwards: fold the high ones back
  }
  for (; at < bytes.size(); ++at)
    hash = (hash ^ static_cast<unsigned char>(bytes[at])) * kPrime;
  return hash;
}

std::string Hex(uint64_t value) {
  char buffer[17];
  std::snprintf(buffer, sizeof buffer, "%016llx", static_cast<unsigned long long>(value));
  return buffer;
}

// "<name> <byte count> <checksum>\n" then the bytes.
std::string Section(std::string_view name, std::string_view bytes) {
  return std::string(name) + ' ' + std::to_string(bytes.size()) + ' ' + Hex(Checksum(bytes)) +
         '\n' + std::string(bytes);
}

// Reads a section written by Section() at `at`, moving past it; nullopt when it is not whole.
std::optional<std::string_view> ReadSection(std::string_view text, size_t& at,
                                            std::string_view name) {
  const size_t end = text.find('\n', at);
  if (end == std::string_view::npos) return std::nullopt;
  const std::string_view head = text.substr(at, end - at);
  if (head.substr(0, name.size() + 1) != std::string(name) + ' ') return std::nullopt;
  const std::string_view rest = head.substr(name.size() + 1);
  const size_t space = rest.find(' ');
  if (space == std::string_view::npos || space == 0 || space > 10) return std::nullopt;
  uint64_t size = 0;
  for (const char c : rest.substr(0, space)) {
    if (c < '0' || c > '9') return std::nullopt;
    size = size * 10 + static_cast<uint64_t>(c - '0');
  }
  if (size > text.size() - (end + 1)) return std::nullopt;
  const std::string_view bytes = text.substr(end + 1, static_cast<size_t>(size));
  if (rest.substr(space + 1) != Hex(Checksum(bytes))) return std::nullopt;
  at = end + 1 + static_cast<size_t>(size);
  return bytes;
}

// The cache's folder, made when missing. A symbolic link there is refused rather than followed:
// the cache would land wherever it leads (as root with another account's XDG_CACHE_HOME, a place
// that account picked). So is a folder of another account's, which may be swapped for a link at
// any time. Errors name the folder and the system's reason.
void PrepareCacheFolder(const fs::path& folder) {
  const std::string name = "the folder " + PathText(folder);
  const auto refuse = [&](const std::string& why) { throw IoError(0, name + " " + why); };
  std::error_code ec;
  if (platform::IsSymbolicLink(folder))
    refuse("is a symbolic link; the cache is not written through one");
  fs::create_directories(folder, ec);
  std::error_code looked;
  const fs::file_status status = fs::symlink_status(folder, looked);
  if (fs::exists(status) && !fs::is_directory(status))
    refuse(platform::IsSymbolicLink(folder)
               ? "is a symbolic link; the cache is not written through one"
               : "is not a folder");
  if (ec) throw IoError(ec.value(), name + " cannot be made (" + ec.message() + ")");
  if (platform::OwnedByAnotherAccount(folder))
    refuse("belongs to another account; the cache is not written there");
}

}  // namespace

std::optional<std::string> CatalogueCacheKey(const GameFiles& files) {
  std::string key;
  for (const auto* list : {&files.databases, &files.textArchives}) {
    for (const auto& path : *list) {
      std::error_code ec;
      const auto size = fs::file_size(path, ec);
      if (ec) return std::nullopt;
      const auto time = fs::last_write_time(path, ec);
      if (ec) return std::nullopt;
      key += std::to_string(size) + ' ' + std::to_string(time.time_since_epoch().count()) + ' ' +
             PathText(fs::absolute(path, ec)) + '\n';
    }
  }
  return key;
}

std::optional<std::string> ReadCachedCatalogue(const fs::path& cacheFile, const std::string& key) {
  // Not from a folder the cache would not be written in either: whoever owns it chose its bytes.
  const fs::path folder = cacheFile.parent_path();
  if (platform::IsSymbolicLink(folder) || platform::OwnedByAnotherAccount(folder))
    return std::nullopt;
  std::string text;
  try {
    text = ReadWholeFile(cacheFile);
  } catch (const std::exception&) {
    return std::nullopt;
  }
  if (text.compare(0, kSignature.size(), kSignature) != 0) return std::nullopt;
  size_t at = kSignature.size();
  const auto storedKey = ReadSection(text, at, "key");
  if (!storedKey || *storedKey != key) return std::nullopt;
  const auto catalogue = ReadSection(text, at, "catalogue");
  if (!catalogue || at != text.size()) return std::nullopt;
  return std::string(*catalogue);
}

void WriteCachedCatalogue(const fs::path& cacheFile, const std::string& key,
                          const std::string& catalogue) {
  const fs::path folder = cacheFile.parent_path();
  PrepareCacheFolder(folder);
  const std::string text =
      std::string(kSignature) + Section("key", key) + Section("catalogue", catalogue);
  try {
    platform::ReplacingOutputFile out(cacheFile);
    out.File().Write(text.data(), text.size());
    out.Commit();
  } catch (const IoError& e) {
    throw IoError(e.OsCode(),
                  "cannot write in the folder " + PathText(folder) + " (" + e.what() + ")");
  }
}

}  // namespace tessaly::game_data
