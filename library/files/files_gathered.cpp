// Files.Gather and Files.Scatter: the gathered file container.
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string_view>

#include "base/errors.h"
#include "base/little_endian.h"
#include "base/text.h"
#include "library/files/files.h"
#include "platform/file_identity.h"
#include "platform/file_replace.h"
#include "platform/input_file.h"
#include "platform/os_error.h"
#include "platform/output_file.h"

namespace tessaly {
namespace {

constexpr std::string_view kMagic = "VELDRANE_XFILE";
constexpr const char* kOutputInSources =
    "Files.Gather() - Output name cannot be in Source Files List.";
constexpr const char* kNotGathered = "Files.Scatter() - Not a valid Gathered File.";
constexpr const char* kMemberIsContainer =
    "Files.Scatter() - Member cannot overwrite the Gathered File.";

// The text after the last "/", "\" or drive colon: what a name written on either system means
// as a file name, so that a member always lands directly in the target folder.
std::string_view FileNamePart(std::string_view name) {
  const size_t cut = name.find_last_of("/\\:");
  return cut == std::string_view::npos ? name : name.substr(cut + 1);
}

std::string Int32Bytes(int32_t value) {
  const auto v = static_cast<uint32_t>(value);
  return {static_cast<char>(v), static_cast<char>(v >> 8), static_cast<char>(v >> 16),
          static_cast<char>(v >> 24)};
}

// The container's small fields read through a buffer, so that they do not each cost a system
// call; members' contents are copied from the file itself (by the system where it can), after
// what the buffer already holds of them.
class ContainerReader {
 public:
  explicit ContainerReader(platform::InputFile& in) : in_(in), buffer_(new char[kSize]) {}

  // Up to `size` bytes; 0 at the end of the file.
  size_t Read(char* into, size_t size) {
    if (begin_ == end_) {
      if (size >= kSize) return in_.Read(into, size);
      begin_ = 0;
      end_ = in_.Read(buffer_.get(), kSize);
    }
    const size_t n = std::min(size, end_ - begin_);
    std::memcpy(into, buffer_.get() + begin_, n);
    begin_ += n;
    return n;
  }

  // Writes the next `size` bytes into `out`.
  void CopyTo(platform::OutputFile& out, uint64_t size) {
    const size_t buffered = static_cast<size_t>(std::min<uint64_t>(size, end_ - begin_));
    if (buffered > 0) out.Write(buffer_.get() + begin_, buffered);
    begin_ += buffered;
    // The buffer is empty now, so the file's position is where the rest begins.
    if (size > buffered) out.CopyFrom(in_, size - buffered);
  }

 private:
  // Small: what it reads beyond a record's fields is copied through the program.
  static constexpr size_t kSize = 4096;
  platform::InputFile& in_;
  std::unique_ptr<char[]> buffer_;
  size_t begin_ = 0, end_ = 0;
};

bool NamesOutput(const std::string& entry, const std::string& output) {
  return text::SameIgnoringCase(entry, output) ||
         platform::SameFile(text::Utf8ToPath(entry), text::Utf8ToPath(output));
}

// A name Windows can create as it is: none of its reserved characters or controls, no blank or
// full stop at the end (Windows drops them), not a device name such as CON or COM1.txt.
bool WindowsCanHold(std::string_view name) {
  if (name.empty() || name.back() == ' ' || name.back() == '.') return false;
  for (char c : name) {
    if (static_cast<unsigned char>(c) < 0x20 ||
        std::string_view("<>:\"/\\|?*").find(c) != std::string_view::npos)
      return false;
  }
  const std::string stem = text::UpperAscii(name.substr(0, name.find('.')));
  static constexpr std::string_view kDevices[] = {"CON", "PRN", "AUX", "NUL"};
  for (const auto device : kDevices)
    if (stem == device) return false;
  return !(stem.size() == 4 && (stem.starts_with("COM") || stem.starts_with("LPT")) &&
           stem[3] >= '1' && stem[3] <= '9');
}

// The stored names of the entries, in order; empty for a blank entry. The name is the entry's
// last part as this system splits paths (on POSIX only "/" separates folders, so "12:30.txt"
// is one name). Nothing when a name has no Windows-1252 form or Windows cannot hold it.
std::optional<std::vector<std::optional<std::string>>> StoredNames(
    const std::vector<std::string>& entries) {
  std::vector<std::optional<std::string>> names;
  for (const auto& entry : entries) {
    if (text::TrimControls(entry).empty()) {
      names.emplace_back();
      continue;
    }
    const std::string name = text::PathToUtf8(text::Utf8ToPath(entry).filename());
    auto stored = text::Utf8ToWindows1252(name);
    if (!stored || !WindowsCanHold(name)) return std::nullopt;
    names.push_back(std::move(stored));
  }
  return names;
}

void WriteMember(platform::OutputFile& out, const std::string& entry, const std::string& name) {
  platform::InputFile source(text::Utf8ToPath(entry),
                             platform::InputFile::Access::kReadRequireWrite);
  const uint64_t size = source.Size();
  // The size field is 32-bit signed: such a file cannot be a member.
  if (size > static_cast<uint64_t>(INT32_MAX)) throw std::length_error("member of 2 GiB or more");
  const std::string header =
      Int32Bytes(static_cast<int32_t>(name.size())) + name + Int32Bytes(static_cast<int32_t>(size));
  out.Write(header.data(), header.size());
  // Exactly the stated size goes in, even if the file grows meanwhile; one that shrinks fails.
  out.CopyFrom(source, size);
}

// Reads exactly `size` bytes or throws the read-beyond-end error.
void ReadExactly(ContainerReader& in, void* into, size_t size) {
  auto* bytes = static_cast<char*>(into);
  while (size > 0) {
    const size_t got = in.Read(bytes, size);
    if (got == 0) platform::ThrowReadBeyondEnd();
    bytes += got;
    size -= got;
  }
}

// Reads a little-endian 32-bit field; nothing when the file ends first (after 0 to 3 bytes).
std::optional<int32_t> TakeInt32(ContainerReader& in, uint64_t& position) {
  unsigned char le[4];
  size_t have = 0;
  while (have < 4) {
    const size_t got = in.Read(reinterpret_cast<char*>(le) + have, 4 - have);
    if (got == 0) return std::nullopt;
    have += got;
  }
  position += 4;
  return static_cast<int32_t>(little_endian::Read32(le));
}

int32_t NeedInt32(ContainerReader& in, uint64_t& position) {
  const auto value = TakeInt32(in, position);
  if (!value) platform::ThrowReadBeyondEnd();
  return *value;
}

// A stored length that the rest of the container cannot hold is refused before anything of
// that size is allocated.
void CheckRemaining(int32_t length, uint64_t position, uint64_t containerSize) {
  if (length < 0) throw Error(kNotGathered);
  if (static_cast<uint64_t>(length) > containerSize - std::min(position, containerSize))
    platform::ThrowReadBeyondEnd();
}

// The member's file name on this system, or an Error for a name that names no file.
std::filesystem::path MemberFileName(const std::string& stored) {
  // A NUL anywhere is refused: no system's file name holds one, so the name was never written
  // by Gather.
  if (stored.find('\0') != std::string::npos) throw Error(kNotGathered);
  const std::string_view name = FileNamePart(stored);
  if (name.empty() || name == "." || name == "..") throw Error(kNotGathered);
  return text::Utf8ToPath(text::Windows1252ToUtf8(name));
}

}  // namespace

bool Files::Gather(const std::vector<std::string>& ASourceFiles, const std::string& AOutputFile,
                   bool ADeleteSourceFiles) {
  for (const auto& entry : ASourceFiles)
    if (NamesOutput(entry, AOutputFile)) throw Error(kOutputInSources);
  if (ASourceFiles.empty()) return false;
  const auto names = StoredNames(ASourceFiles);
  if (!names) return false;

  // Written beside the output and put in its place only when complete: a failure leaves
  // whatever was there (a file, a folder, a pipe, a device) as it was.
  try {
    platform::ReplacingOutputFile container(text::Utf8ToPath(AOutputFile));
    platform::OutputFile& out = container.File();
    out.Write(kMagic.data(), kMagic.size());
    for (size_t i = 0; i < ASourceFiles.size(); ++i)
      if ((*names)[i]) WriteMember(out, ASourceFiles[i], *(*names)[i]);
    container.Commit();
  } catch (const std::exception&) {
    return false;
  }

  if (ADeleteSourceFiles) {
    for (const auto& entry : ASourceFiles) {
      std::error_code ignored;
      std::filesystem::remove(text::Utf8ToPath(entry), ignored);
    }
  }
  return true;
}

void Files::Scatter(const std::string& AGatheredFile, const std::string& AOutputDirectory,
                    bool ADeleteGatheredFile) {
  const std::filesystem::path folder = text::Utf8ToPath(AOutputDirectory);
  const std::filesystem::path container = text::Utf8ToPath(AGatheredFile);
  {
    // The one failure a caller meets first, a container that cannot be opened, names the call
    // and the file; the others come from inside the container.
    std::optional<platform::InputFile> opened;
    try {
      opened.emplace(container, platform::InputFile::Access::kReadRequireWrite);
    } catch (const IoError& e) {
      throw IoError(e.OsCode(), "Files.Scatter() - " + AGatheredFile + ": " + e.what());
    }
    platform::InputFile& file = *opened;
    const uint64_t containerSize = file.Size();
    ContainerReader in(file);
    char magic[kMagic.size()];
    ReadExactly(in, magic, sizeof magic);
    if (std::string_view(magic, sizeof magic) != kMagic) throw Error(kNotGathered);
    uint64_t position = kMagic.size();

    std::string stored;
    while (const auto nameLength = TakeInt32(in, position)) {
      CheckRemaining(*nameLength, position, containerSize);
      stored.resize(static_cast<size_t>(*nameLength));
      ReadExactly(in, stored.data(), stored.size());
      position += stored.size();
      const std::filesystem::path target = folder / MemberFileName(stored);

      const int32_t size = NeedInt32(in, position);
      CheckRemaining(size, position, containerSize);
      // Creating the member would truncate the container it is read from.
      if (platform::SameFile(target, container)) throw Error(kMemberIsContainer);
      // Made beside its name and then put there, so a symbolic link already in the folder is
      // replaced instead of written through to a file outside it.
      platform::ReplacingOutputFile member(target);
      in.CopyTo(member.File(), static_cast<uint64_t>(size));
      position += static_cast<uint64_t>(size);
      member.Commit();
    }
  }
  if (ADeleteGatheredFile) {
    std::error_code ignored;
    std::filesystem::remove(container, ignored);
  }
}

}  // namespace tessaly
