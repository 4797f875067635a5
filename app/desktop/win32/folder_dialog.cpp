#include "app/desktop/win32/folder_dialog.h"

#include <shlobj.h>
#include <shobjidl.h>

#include <iterator>

#include "library/widgets/win32/win32_ui.h"

namespace tessaly::app {

namespace {

// Releases a COM interface when it goes.
template <typename T>
class ComPtr {
 public:
  ComPtr() = default;
  ~ComPtr() {
    if (p_) p_->Release();
  }
  ComPtr(const ComPtr&) = delete;
  ComPtr& operator=(const ComPtr&) = delete;
  T* operator->() const { return p_; }
  T** Out() { return &p_; }
  T* Get() const { return p_; }

 private:
  T* p_ = nullptr;
};

}  // namespace

std::optional<std::string> PickFolderDialog(HWND owner, const std::string& title,
                                            const std::string& startFolder) {
  // The dialog is a COM object of the shell. COM starts on this thread when first needed: a start
  // that never picks a folder is spared its cost, and it stays for the thread's life.
  thread_local const HRESULT com =
      CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
  (void)com;
  ComPtr<IFileOpenDialog> dialog;
  if (FAILED(CoCreateInstance(CLSID_FileOpenDialog, nullptr, CLSCTX_INPROC_SERVER,
                              IID_IFileOpenDialog, reinterpret_cast<void**>(dialog.Out()))))
    return std::nullopt;
  // Folders only; and only folders of the file system, which alone have a path to hand back.
  dialog->SetOptions(FOS_PICKFOLDERS | FOS_FORCEFILESYSTEM);
  dialog->SetTitle(win32::Wide(title).c_str());
  // The start folder as the shell names folders: a full path of an existing folder. A path as
  // the viewer's INI may hold it ("/games/save\", a relative one) would make the shell guess.
  ComPtr<IShellItem> start;
  const std::wstring given = win32::Wide(startFolder);
  wchar_t full[MAX_PATH * 4] = {};
  const DWORD length =
      given.empty() ? 0 : GetFullPathNameW(given.c_str(), std::size(full), full, nullptr);
  const DWORD attributes =
      length > 0 && length < std::size(full) ? GetFileAttributesW(full) : INVALID_FILE_ATTRIBUTES;
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) &&
      SUCCEEDED(SHCreateItemFromParsingName(full, nullptr, IID_IShellItem,
                                            reinterpret_cast<void**>(start.Out()))))
    dialog->SetDefaultFolder(start.Get());
  if (FAILED(dialog->Show(owner))) return std::nullopt;  // cancelled, or no dialog
  ComPtr<IShellItem> chosen;
  if (FAILED(dialog->GetResult(chosen.Out()))) return std::nullopt;
  PWSTR path = nullptr;
  if (FAILED(chosen->GetDisplayName(SIGDN_FILESYSPATH, &path))) return std::nullopt;
  std::string result = win32::Narrow(path);
  CoTaskMemFree(path);
  return result;
}

}  // namespace tessaly::app
