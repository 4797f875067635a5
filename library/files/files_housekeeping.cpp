#include <algorithm>
#include <chrono>
#include <cmath>
#include <vector>

#include "base/text.h"
#include "library/files/file_masks.h"
#include "library/files/files.h"
#include "platform/file_removal.h"
#include "platform/file_search.h"
#include "platform/local_clock.h"
#include "platform/paths.h"
#include "platform/temp_file.h"

namespace tessaly {
namespace {

constexpr size_t kShredPiece = 0xFFFE;

bool IsDelimiter(char c) {
  return c == '/' || (platform::PathDelimiter() == '\\' && (c == '\\' || c == ':'));
}

// The first `count` characters of UTF-8 text.
std::string FirstCharacters(const std::string& text, int count) {
  size_t end = 0;
  while (end < text.size() && count > 0) {
    ++end;
    while (end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) ++end;
    --count;
  }
  return text.substr(0, end);
}

TDateTime Today() {
  const std::tm t = platform::ToLocalTime(std::chrono::system_clock::now());
  return EncodeDate({t.tm_year + 1900, t.tm_mon + 1, t.tm_mday});
}

}  // namespace

std::string Files::CreateUnique(const std::string& APath, const std::string& APrefix) {
  const std::string folder = APath.empty() ? platform::TempFolder() : APath;
  const std::string prefix = FirstCharacters(APrefix.empty() ? "Tmp" : APrefix, 3);
  // The prefix names a file, never another folder to put it in.
  if (folder.empty() || std::any_of(prefix.begin(), prefix.end(), IsDelimiter)) return {};
  return platform::CreateUniqueFile(folder, prefix);
}

std::string Files::Find(const std::string& AFileName, const std::string& AStartDir) {
  if (AFileName.empty()) return {};
  std::string base = AStartDir;
  if (base.empty() || !IsDelimiter(base.back())) base += platform::PathDelimiter();
  return platform::FindInTree(base, AFileName);
}

int32_t Files::Purge(const std::vector<std::string>& AFileMasks, uint16_t AOlderThanDays,
                     bool AForceDelete, bool AListOnly, std::vector<std::string>* AList) {
  return Purge(AFileMasks, AOlderThanDays, AForceDelete, AListOnly, AList, Today());
}

int32_t Files::Purge(const std::vector<std::string>& AFileMasks, uint16_t AOlderThanDays,
                     bool AForceDelete, bool AListOnly, std::vector<std::string>* AList,
                     TDateTime AToday) {
  const double today = std::trunc(AToday);
  if (AList) AList->clear();
  int32_t count = 0;
  for (const auto& mask : AFileMasks) {
    file_masks::ForEachFile(mask, [&](const file_masks::MatchedFile& file) {
      // A file whose time cannot be read is not known to be old.
      if (!file.hasWriteTime) return;
      const double age = std::trunc(today - file.writeTime) + 1;
      if (age <= AOlderThanDays) return;
      ++count;
      if (AList) AList->push_back(file.path);
      if (AListOnly) return;
      const auto path = text::Utf8ToPath(file.path);
      if (AForceDelete) platform::ResetFileAttributes(path);
      if (!platform::RemoveFile(path)) {
        --count;
        if (AList) AList->pop_back();
      }
    });
  }
  return count;
}

bool Files::Shred(const std::string& AFileName) {
  const auto file = platform::FileToShred::Open(text::Utf8ToPath(AFileName));
  if (!file) return false;
  const std::vector<char> zeros(kShredPiece, 0);
  for (uint64_t left = file->Size(); left > 0;) {
    const size_t piece = static_cast<size_t>(std::min<uint64_t>(left, kShredPiece));
    if (!file->Write(zeros.data(), piece)) return false;
    left -= piece;
  }
  // Zeros left in the cache alone would leave the old data on the disk.
  return file->Flush() && file->CloseAndDelete();
}

}  // namespace tessaly
