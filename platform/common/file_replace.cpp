#include "platform/file_replace.h"

#include <atomic>
#include <optional>
#include <random>
#include <string>
#include <system_error>

#include "base/errors.h"
#include "platform/input_file.h"

namespace tessaly::platform {
namespace {

// Tries names beside `path` until `make` creates a file under one that was free; `make` throws
// for a name already taken (IoError) and for any other failure alike, so a few tries are made.
template <typename Make>
std::filesystem::path MakeBeside(const std::filesystem::path& path, Make make) {
  constexpr int kTries = 8;
  for (int attempt = 1;; ++attempt) {
    const auto temp = NameBeside(path);
    try {
      make(temp);
      return temp;
    } catch (const IoError&) {
      std::error_code taken;
      if (attempt == kTries ||
          !std::filesystem::exists(std::filesystem::symlink_status(temp, taken)))
        throw;
    }
  }
}

void RemoveQuietly(const std::filesystem::path& path) {
  std::error_code ignored;
  std::filesystem::remove(path, ignored);
}

}  // namespace

std::filesystem::path NameBeside(const std::filesystem::path& path) {
  static std::atomic<unsigned> counter{0};
  static const unsigned salt = std::random_device{}();
  const auto folder = path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
  std::filesystem::path name = ".";
  name += path.filename();
  name += "." + std::to_string(salt) + "." + std::to_string(counter++) + ".tmp";
  return folder / name;
}

void ReplaceWithCopy(const std::filesystem::path& existing, const std::filesystem::path& target) {
  const auto temp = MakeBeside(target, [&](const std::filesystem::path& name) {
    try {
      LinkFile(existing, name);
      return;
    } catch (const IoError&) {
      // No hard links here (FAT, exFAT, some network shares): a copy of the bytes instead.
    }
    InputFile in(existing, InputFile::Access::kRead);
    std::optional<OutputFile> out(std::in_place, name, OutputFile::Creation::kNewOnly);
    try {
      out->CopyFrom(in, in.Size());
      out->Close();
    } catch (...) {
      out.reset();
      RemoveQuietly(name);
      throw;
    }
  });
  try {
    MoveOver(temp, target);
  } catch (...) {
    RemoveQuietly(temp);
    throw;
  }
}

ReplacingOutputFile::ReplacingOutputFile(const std::filesystem::path& path) : path_(path) {
  CheckReplaceable(path_);
  temp_ = MakeBeside(path_, [&](const std::filesystem::path& name) {
    file_.emplace(name, OutputFile::Creation::kNewOnly);
  });
  CopyPermissions(path_, temp_);
}

ReplacingOutputFile::~ReplacingOutputFile() {
  if (committed_) return;
  file_.reset();
  RemoveQuietly(temp_);
}

void ReplacingOutputFile::Commit() {
  file_->Close();
  MoveOver(temp_, path_);
  committed_ = true;
}

}  // namespace tessaly::platform
