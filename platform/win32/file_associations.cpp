// Associations in the registry under HKEY_CLASSES_ROOT: the extension's key names the file type,
// the type's key holds its description, "DefaultIcon" and the "Shell\Open\Command" line.
#include "platform/file_associations.h"

#include <windows.h>
// shlobj.h needs windows.h first.
#include <shlobj.h>

#include "base/errors.h"
#include "base/text.h"
#include "platform/win32/system_message.h"
#include "platform/win32/wide.h"

namespace tessaly::platform {
namespace {

constexpr size_t kMaxTypeNameLength = 260;

// An open registry key, closed when it goes.
class Key {
 public:
  Key() = default;
  explicit Key(HKEY key) : key_(key) {}
  Key(const Key&) = delete;
  Key& operator=(const Key&) = delete;
  ~Key() {
    if (key_) RegCloseKey(key_);
  }
  HKEY Get() const { return key_; }
  explicit operator bool() const { return key_ != nullptr; }

  static Key OpenReadOnly(const std::wstring& path) {
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_CLASSES_ROOT, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) {
      return Key();
    }
    return Key(key);
  }

  static Key Create(const std::wstring& path) {
    HKEY key = nullptr;
    const LONG rc = RegCreateKeyExW(HKEY_CLASSES_ROOT, path.c_str(), 0, nullptr, 0,
                                    KEY_READ | KEY_WRITE, nullptr, &key, nullptr);
    if (rc != ERROR_SUCCESS) Fail(rc, "Failed to create key", path);
    return Key(key);
  }

  // The default value as text; empty when there is none.
  std::wstring DefaultValue() const {
    DWORD type = 0, size = 0;
    if (RegQueryValueExW(key_, nullptr, nullptr, &type, nullptr, &size) != ERROR_SUCCESS ||
        (type != REG_SZ && type != REG_EXPAND_SZ)) {
      return {};
    }
    std::wstring value(size / sizeof(wchar_t) + 1, L'\0');
    size = static_cast<DWORD>(value.size() * sizeof(wchar_t));
    if (RegQueryValueExW(key_, nullptr, nullptr, &type, reinterpret_cast<BYTE*>(value.data()),
                         &size) != ERROR_SUCCESS) {
      return {};
    }
    value.resize(wcsnlen(value.c_str(), size / sizeof(wchar_t)));
    return value;
  }

  void SetDefaultValue(const std::wstring& path, const std::wstring& value) const {
    const LONG rc =
        RegSetValueExW(key_, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                       static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t)));
    if (rc != ERROR_SUCCESS) Fail(rc, "Failed to set data for", path);
  }

 private:
  [[noreturn]] static void Fail(LONG rc, const char* what, const std::wstring& path) {
    throw Error(std::string(what) + " '" + win32::Narrow(path) + "': " +
                win32::SystemMessage(static_cast<DWORD>(rc), win32::MessageEnd::kWithoutSpaces));
  }

  HKEY key_ = nullptr;
};

void WriteDefault(const std::wstring& path, const std::wstring& value) {
  Key::Create(path).SetDefaultValue(path, value);
}

}  // namespace

std::optional<FileType> LookUpFileType(const std::string& extension) {
  const Key ext = Key::OpenReadOnly(win32::Widen(extension));
  if (!ext) return std::nullopt;
  const std::wstring name = ext.DefaultValue();
  FileType type{win32::Narrow(name), std::nullopt};
  if (!name.empty()) {
    if (const Key typeKey = Key::OpenReadOnly(name)) {
      type.description = win32::Narrow(typeKey.DefaultValue());
    }
  }
  return type;
}

std::string OpenCommand(const std::string& extension) {
  std::wstring name;
  if (const Key ext = Key::OpenReadOnly(win32::Widen(extension))) name = ext.DefaultValue();
  if (name.empty()) return {};
  const Key command = Key::OpenReadOnly(name + L"\\Shell\\Open\\Command");
  return command ? win32::Narrow(command.DefaultValue()) : std::string();
}

std::string WriteAssociation(const std::string& extension, const std::string& program,
                             const std::string& description, int32_t iconIndex) {
  const std::wstring ext = win32::Widen(extension);
  std::wstring name;
  {
    const Key key = Key::Create(ext);
    name = key.DefaultValue();
    if (text::TrimControls(win32::Narrow(name)).empty()) {
      name = ext.substr(1) + L"file";
      if (name.size() > kMaxTypeNameLength) name.resize(kMaxTypeNameLength);
      key.SetDefaultValue(ext, name);
    }
  }
  const std::wstring wideProgram = win32::Widen(program);
  WriteDefault(name, description.empty() ? name : win32::Widen(description));
  WriteDefault(name + L"\\DefaultIcon", wideProgram + L"," + std::to_wstring(iconIndex));
  WriteDefault(name + L"\\Shell\\Open", L"&Open");
  WriteDefault(name + L"\\Shell\\Open\\Command", L"\"" + wideProgram + L"\" \"%1\"");
  return win32::Narrow(name);
}

bool RemoveOpenCommand(const std::string& extension) {
  std::wstring name;
  {
    const Key ext = Key::OpenReadOnly(win32::Widen(extension));
    if (!ext) return false;
    name = ext.DefaultValue();
  }
  if (name.empty()) return true;
  HKEY shell = nullptr;
  if (RegOpenKeyExW(HKEY_CLASSES_ROOT, (name + L"\\Shell").c_str(), 0,
                    KEY_READ | KEY_WRITE | DELETE, &shell) == ERROR_SUCCESS) {
    const Key owned(shell);
    const LONG rc = RegDeleteTreeW(shell, L"Open");
    if (rc != ERROR_SUCCESS && rc != ERROR_FILE_NOT_FOUND) {
      throw Error("Failed to delete key '" + win32::Narrow(name) + "\\Shell\\Open'");
    }
  }
  return true;
}

void NotifyAssociationsChanged() {
  SHChangeNotify(SHCNE_ASSOCCHANGED, SHCNF_IDLIST, nullptr, nullptr);
}

}  // namespace tessaly::platform
