#pragma once

#include <filesystem>
#include <functional>

#include "platform/file_output.h"
#include "platform/file_rewrite.h"
#include "platform/input_file.h"

namespace tessaly::testing {

// Every call of the platform layer that opens a file by name.
struct FileCall {
  const char* name;
  std::function<void(const std::filesystem::path&)> call;
};

inline const FileCall kFileCalls[] = {
    {"WriteNewFile", [](const std::filesystem::path& p) { platform::WriteNewFile(p, "TEST\r\n"); }},
    {"AppendToExistingFile",
     [](const std::filesystem::path& p) { platform::AppendToExistingFile(p, "line\r\n"); }},
    {"AppendLineToExistingFile",
     [](const std::filesystem::path& p) { platform::AppendLineToExistingFile(p, "line\r\n"); }},
    {"CreateFileIfMissing",
     [](const std::filesystem::path& p) { platform::CreateFileIfMissing(p); }},
    {"RewriteFile", [](const std::filesystem::path& p) { platform::RewriteFile(p, "[FORM]\r\n"); }},
    {"InputFile",
     [](const std::filesystem::path& p) {
       platform::InputFile(p, platform::InputFile::Access::kRead);
     }},
    {"InputFile for writing",
     [](const std::filesystem::path& p) {
       platform::InputFile(p, platform::InputFile::Access::kReadRequireWrite);
     }},
};

}  // namespace tessaly::testing
