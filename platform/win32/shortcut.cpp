// Shell links through the shell's own link object (IShellLinkW, saved and loaded through
// IPersistFile).
#include "platform/shortcut.h"

#include <windows.h>
// The shell's headers need windows.h first.
#include <objbase.h>
#include <objidl.h>
#include <shlguid.h>
#include <shobjidl.h>

#include <cwchar>
#include <cwctype>
#include <string_view>
#include <vector>

#include "base/errors.h"
#include "platform/win32/system_message.h"
#include "platform/win32/wide.h"

namespace tessaly::platform {
namespace {

// COM for the length of a call, on a thread that has not set it up itself.
class ComScope {
 public:
  ComScope() : hr_(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)) {}
  ~ComScope() {
    if (SUCCEEDED(hr_)) CoUninitialize();
  }
  ComScope(const ComScope&) = delete;
  ComScope& operator=(const ComScope&) = delete;

 private:
  HRESULT hr_;
};

template <typename T>
class ComPtr {
 public:
  ComPtr() = default;
  ComPtr(const ComPtr&) = delete;
  ComPtr& operator=(const ComPtr&) = delete;
  ~ComPtr() {
    if (p_) p_->Release();
  }
  T** Out() { return &p_; }
  T* operator->() const { return p_; }
  explicit operator bool() const { return p_ != nullptr; }

 private:
  T* p_ = nullptr;
};

std::string SystemMessage(HRESULT hr) {
  std::string text =
      win32::SystemMessage(static_cast<DWORD>(hr), win32::MessageEnd::kWithoutSpaces);
  if (text.empty()) {
    char code[16];
    wsprintfA(code, "%08X", static_cast<unsigned>(hr));
    return std::string("OLE error ") + code;
  }
  return text;
}

// A drive's or a share's path. Wine's shell reads a link whose item list it cut at MAX_PATH
// into a few stray characters, which name no target.
bool IsFullPath(std::wstring_view path) {
  const bool onDrive = path.size() >= 3 && iswalpha(path[0]) && path[1] == L':' &&
                       (path[2] == L'\\' || path[2] == L'/');
  return onDrive || path.starts_with(L"\\\\");
}

// A new link object; failing to make one is the only failure callers hear of.
void CreateLink(ComPtr<IShellLinkW>& link) {
  const HRESULT hr = CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER,
                                      IID_IShellLinkW, reinterpret_cast<void**>(link.Out()));
  if (FAILED(hr)) throw Error(SystemMessage(hr));
}

}  // namespace

void WriteShortcut(const std::string& base, const std::string& program,
                   const std::string& arguments, const std::string& workingFolder) {
  const ComScope com;
  ComPtr<IShellLinkW> link;
  CreateLink(link);
  const std::wstring wideProgram = win32::Widen(program);
  link->SetArguments(win32::Widen(arguments).c_str());
  link->SetIconLocation(wideProgram.c_str(), 0);
  link->SetPath(wideProgram.c_str());
  link->SetWorkingDirectory(win32::Widen(workingFolder).c_str());
  ComPtr<IPersistFile> file;
  if (SUCCEEDED(link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(file.Out())))) {
    file->Save(win32::Widen(base + ".lnk").c_str(), FALSE);
  }
}

std::string ShortcutTarget(const std::string& base) {
  const ComScope com;
  ComPtr<IShellLinkW> link;
  CreateLink(link);
  ComPtr<IPersistFile> file;
  if (FAILED(link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(file.Out()))) ||
      FAILED(file->Load(win32::Widen(base + ".lnk").c_str(), STGM_READ))) {
    return {};
  }
  link->Resolve(nullptr, SLR_ANY_MATCH);
  // Room for the longest path Windows has: a MAX_PATH buffer cuts a longer target into a path
  // that names nothing, where the reader elsewhere gives it whole.
  constexpr int kLongestPath = 32768;
  std::vector<wchar_t> path(kLongestPath, L'\0');
  // S_FALSE says the link holds no path, whatever the buffer was left holding.
  if (link->GetPath(path.data(), kLongestPath, nullptr, SLGP_UNCPRIORITY) != S_OK) return {};
  const std::wstring_view target(path.data(), wcsnlen(path.data(), path.size()));
  return IsFullPath(target) ? win32::Narrow(target) : std::string();
}

std::optional<std::string> ShellLinkBytes(const std::string&) {
  return std::nullopt;  // the shell reads its links itself (ShortcutTarget)
}

}  // namespace tessaly::platform
