#include "platform/version_resource.h"

#include <windows.h>

#include <cwchar>
#include <vector>

#include "platform/win32/wide.h"

namespace tessaly::platform {

struct VersionResource::Data {
  std::vector<unsigned char> block;  // as GetFileVersionInfoW filled it
};

namespace {

// VerQueryValueW on the block; null when the sub-block is missing or empty.
const void* Query(const VersionResource::Data& data, const std::wstring& subBlock, UINT& length) {
  void* value = nullptr;
  length = 0;
  // VerQueryValueW takes a non-const block although it only reads it.
  auto* block = const_cast<unsigned char*>(data.block.data());
  if (!VerQueryValueW(block, subBlock.c_str(), &value, &length) || value == nullptr) {
    return nullptr;
  }
  return value;
}

}  // namespace

bool SystemReadsVersionResources() {
  return true;
}

std::optional<VersionResource> VersionResource::Load(const std::filesystem::path& file) {
  DWORD ignored = 0;
  const DWORD size = GetFileVersionInfoSizeW(file.c_str(), &ignored);
  if (size == 0) return std::nullopt;
  auto data = std::make_shared<Data>();
  data->block.resize(size);
  if (!GetFileVersionInfoW(file.c_str(), 0, size, data->block.data())) return std::nullopt;
  return VersionResource(std::move(data));
}

std::optional<FileVersionNumbers> VersionResource::FileVersion() const {
  UINT length = 0;
  const auto* fixed = static_cast<const VS_FIXEDFILEINFO*>(Query(*data_, L"\\", length));
  if (fixed == nullptr || length < sizeof(VS_FIXEDFILEINFO) || fixed->dwSignature != 0xFEEF04BD) {
    return std::nullopt;
  }
  return FileVersionNumbers{fixed->dwFileVersionMS, fixed->dwFileVersionLS};
}

std::vector<VersionTranslation> VersionResource::Translations() const {
  UINT length = 0;
  const auto* table =
      static_cast<const WORD*>(Query(*data_, L"\\VarFileInfo\\Translation", length));
  std::vector<VersionTranslation> all;
  if (table == nullptr) return all;
  for (UINT i = 0; i + 1 < length / sizeof(WORD); i += 2) all.push_back({table[i], table[i + 1]});
  return all;
}

std::optional<std::string> VersionResource::Value(const std::string& code,
                                                  const std::string& key) const {
  UINT length = 0;
  const auto* text = static_cast<const wchar_t*>(Query(
      *data_, L"\\StringFileInfo\\" + win32::Widen(code) + L"\\" + win32::Widen(key), length));
  if (text == nullptr) return std::nullopt;
  std::wstring_view value(text, length);
  return win32::Narrow(value.substr(0, value.find(L'\0')));
}

std::optional<std::string> LanguageName(uint16_t language) {
  wchar_t name[256] = {};
  VerLanguageNameW(language, name, static_cast<DWORD>(std::size(name)));
  return win32::Narrow(std::wstring_view(name, wcsnlen(name, std::size(name))));
}

}  // namespace tessaly::platform
