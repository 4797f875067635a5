#pragma once

#include <windows.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "library/widgets/integer_edit_model.h"
#include "library/widgets/win32/win32_ui.h"

// The native windows the library's controls are made of on Windows (control_base.h names them).
namespace tessaly::win32 {

// A button's picture: pixels row by row as 0xAARRGGBB, alpha 0 where the button shows through.
// Black pixels are drawn in the button text colour of the system's scheme, so that black-drawn
// pictures, such as the spin arrows, show on any theme.
class Glyph {
 public:
  Glyph() = default;
  Glyph(int width, int height, std::vector<std::uint32_t> pixels);
  // The text of an XPM file; empty when it does not read.
  static Glyph FromXpm(std::string_view xpm);
  // A bitmap whose lower-left pixel gives the colour that shows the button through.
  static Glyph FromBitmap(HBITMAP bitmap);

  int Width() const { return width_; }
  int Height() const { return height_; }
  bool Empty() const { return pixels_.empty(); }
  std::uint32_t Pixel(int x, int y) const;
  // Picture `index` of `count` laid side by side.
  Glyph Part(int count, int index) const;
  // Draws the picture with its top-left corner at (x, y), each pixel `scale` pixels square.
  void Draw(HDC dc, int x, int y, COLORREF textColour, int scale = 1) const;
  // How many times larger the picture is drawn on a button of the given size: the whole factor
  // nearest to how much larger the button is, at least 1. A button scaled with the screen's dots
  // per inch shows it scaled too (twice as large at 192 dpi as at 96).
  int ScaleFor(int width, int height) const;

 private:
  int width_ = 0;
  int height_ = 0;
  std::vector<std::uint32_t> pixels_;
};

// A flat picture button that takes no focus: pressed, it acts at once and, held, again and again
// (after RepeatDelay, every RepeatInterval milliseconds). Its hint shows in a tool tip.
class SpeedButton {
 public:
  SpeedButton(HWND parent, std::string_view hint, int tag);
  ~SpeedButton();
  SpeedButton(const SpeedButton&) = delete;
  SpeedButton& operator=(const SpeedButton&) = delete;

  HWND Handle() const { return window_; }
  HWND ToolTip() const { return tip_; }
  const std::string& Hint() const { return hint_; }
  int Tag() const { return tag_; }
  void SetGlyph(const Glyph& glyph, int numGlyphs);
  const Glyph& GlyphShown() const { return glyph_; }
  void SetBounds(int left, int top, int width, int height);
  void SetRepeat(UINT delayMs, UINT intervalMs);
  std::function<void()> OnClick;

 private:
  static LRESULT CALLBACK Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);
  void Paint();
  bool PointerInside() const;
  void Click();

  HWND window_ = nullptr;
  HWND tip_ = nullptr;
  std::string hint_;
  int tag_ = 0;
  Glyph glyph_;
  int num_glyphs_ = 1;
  bool pressed_ = false;
  POINT pointer_{};  // where the held button last saw the pointer
  UINT repeat_delay_ = 400;
  UINT repeat_interval_ = 100;
};

// A plain window in the colour of buttons that holds speed buttons, laid over a part of another
// window (`over`): its sibling, or owned by it where that is a window of its own. Unlike a child,
// it may cover the other window's border.
class PanelWindow {
 public:
  explicit PanelWindow(HWND over);
  virtual ~PanelWindow();
  PanelWindow(const PanelWindow&) = delete;
  PanelWindow& operator=(const PanelWindow&) = delete;

  HWND Handle() const { return window_; }
  HWND Over() const { return over_; }
  // Place and size in the other window's coordinates (its top-left corner is 0, 0), just above
  // it, shown and enabled as it is.
  void SetBounds(int left, int top, int width, int height);

 protected:
  SpeedButton* AddButton(std::unique_ptr<SpeedButton> button);

 private:
  HWND over_ = nullptr;
  HWND window_ = nullptr;
  std::vector<std::unique_ptr<SpeedButton>> buttons_;
};

// The Win32 edit under the numeric controls: a subclassed EDIT control whose every change of the
// text goes through the rules of a numeric edit model. It hands the model the typed keys, the
// clipboard (Ctrl+V, Shift+Insert and the context menu's Paste all arrive as WM_PASTE or are
// made into it) and the focus changes, shows what the model makes of them, and reports the
// model's events to the control built on it. Without a parent it is a window of its own.
class NumericEditWindow : protected NumericEditView {
 public:
  // The font size a control is created with, in points.
  static constexpr int kFontSize = 9;

  virtual ~NumericEditWindow();
  NumericEditWindow(const NumericEditWindow&) = delete;
  NumericEditWindow& operator=(const NumericEditWindow&) = delete;

  // MessageBeep(MB_ICONWARNING).
  static void DesktopBeep();

  HWND Handle() const { return edit_; }
  // The window's place in its parent's client area, and its size.
  RECT Bounds() const;
  void SetBounds(int left, int top, int width, int height);
  int Width() const;
  int Height() const;
  bool ReadOnly() const;
  void SetReadOnly(bool AReadOnly);

 protected:
  NumericEditWindow(std::unique_ptr<IntegerEditModel> model, HWND parent);

  IntegerEditModel& Model() { return *model_; }
  const IntegerEditModel& Model() const { return *model_; }
  // Runs a step of the rules with the control's current selection and read-only state; an error
  // it raises from a user's action is reported rather than thrown into the message loop.
  void Apply(const std::function<void()>& step);
  // The width of n "0" characters in the control's font.
  int DigitsWidth(int n) const;
  // Courier New (or the system's fixed-pitch font) at `size` points.
  void ApplyFont(bool bold, int size);

  // The model's events, and the edit's size changing.
  virtual void RaiseValueChange(std::int64_t was, std::int64_t now);
  virtual void RaiseValidate(std::int64_t value, bool& ok) = 0;
  virtual void Resized() {}

  // NumericEditView (the beep is the control's).
  void ShowText(const std::string& text, int selStart, int selLength) override;
  void MaxLengthChanged(int maxLength) override;
  void FitWidth(int maxChars) override;
  void KeepFocus() override;

 private:
  static LRESULT CALLBACK EditProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                                   UINT_PTR id, DWORD_PTR self);
  LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);
  bool KeyDown(WPARAM key);
  void Typed(WPARAM code);
  void PasteClipboard();
  void CutSelection();
  void TextChangedOutside(const std::string& text);
  // A window of the same top-level window as the edit.
  bool InSameWindow(HWND other) const;

  std::unique_ptr<IntegerEditModel> model_;
  HWND edit_ = nullptr;
  UniqueFont font_;
  UINT dpi_ = 96;
  // Left and right margin together, as the edit sets them for its font.
  int font_margins_ = 0;
  bool showing_ = false;
  bool entered_ = false;
  // A key the rules swallowed: the characters it makes are swallowed too.
  bool swallow_chars_ = false;
};

}  // namespace tessaly::win32
