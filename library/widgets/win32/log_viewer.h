#pragma once

#include <windows.h>
// After windows.h, which they need.
#include <commctrl.h>
#include <commdlg.h>

#include <string>
#include <vector>

#include "library/logging/log_writer.h"
#include "library/widgets/log_search.h"
#include "library/widgets/win32/png_bitmap.h"
#include "library/widgets/win32/win32_ui.h"

namespace tessaly {

// A read-only window showing a log's lines, with copy, find and word wrap. Top-level with no
// owner window. A log writer makes one on first need and shows it modally (ShowModal); a program
// with its own message loop can also show it (Show) and hand it its messages
// (PreTranslateMessage).
class TLogViewer : public LogViewerWindow {
 public:
  // The command identifiers of the menu items and tool buttons (WM_COMMAND).
  enum Command : WORD {
    idExit1 = 101,
    idCopy1,
    idFind1,
    idWordWrap1,
    idbtnCopy,
    idFindBtn,
    idWordWrap2,
  };

  TLogViewer();
  ~TLogViewer() override;
  TLogViewer(const TLogViewer&) = delete;
  TLogViewer& operator=(const TLogViewer&) = delete;

  // LogViewerWindow: fills the pane, shows the window modally (the thread's other windows
  // disabled) and returns once it is closed.
  void ShowModal(const std::string& caption, const std::vector<std::string>& lines) override;
  // Replaces the pane's lines.
  void SetLines(const std::vector<std::string>& lines);
  // Shows the window, centred on the screen the first time.
  void Show();
  // The find dialog's and the shortcuts' part of a message loop; true when the message was
  // taken and must not be translated and dispatched.
  bool PreTranslateMessage(MSG& msg);

  HWND Handle() const { return form_; }
  // The memo's top-left corner in screen coordinates.
  POINT MemoScreenOrigin() const;
  // True while the caret placement after showing is still to come.
  bool BootstrapActive() const { return bootstrapActive_; }
  // The accelerator table of the menu's shortcuts.
  HACCEL Accelerators() const { return accelerators_; }

  HMENU MainMenu1 = nullptr;
  HMENU File1 = nullptr;
  HMENU Edit1 = nullptr;
  HMENU Search1 = nullptr;
  HMENU Font1 = nullptr;
  HWND Toolbar = nullptr;
  HWND Memo = nullptr;
  HWND StatusBar1 = nullptr;
  // The system's find dialog while it is open, else nullptr.
  HWND FindDialog1 = nullptr;

  void Exit1Click();
  void Copy1Click();
  void WordWrap1Click();
  void Find1Click();
  // One press of the find dialog's Find Next: the text and direction come from `request`.
  void FindDialog1Find(const FINDREPLACEW& request);

 private:
  static LRESULT CALLBACK FormProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  static LRESULT CALLBACK MemoProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                                   UINT_PTR id, DWORD_PTR self);
  LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);

  void CreateMenus();
  void CreateToolbar();
  void BuildImages();
  // Hands the images BuildImages made to the tool bar and the menu items.
  void ShowImages();
  void CreateMemo(bool wrap);
  void LayOut();
  void SizeForClient();
  void FormShow();
  void BootstrapTimer();
  // Ctrl+A selects everything; true when the key was consumed.
  bool Memo2KeyDown(WPARAM key);
  void CloseFindDialog();
  void CloseForm();
  std::wstring MemoText() const;
  int ToolbarBandHeight() const;

  HWND form_ = nullptr;
  HWND memoLabel_ = nullptr;  // hidden: names the memo for a screen reader
  HACCEL accelerators_ = nullptr;
  HIMAGELIST ToolbarImages = nullptr;
  std::vector<win32::UniqueBitmap> menuImages_;
  win32::UniqueFont memoFont_;
  UINT dpi_ = 96;

  TLogSearch search_;
  FINDREPLACEW findRequest_{};
  wchar_t findWhat_[256] = {};

  bool bootstrapActive_ = false;
  bool placed_ = false;
  bool modalRunning_ = false;
};

}  // namespace tessaly
