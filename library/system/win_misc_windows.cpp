#include <chrono>
#include <thread>

#include "library/system/win_misc.h"
#include "platform/desktop_windows.h"

namespace tessaly {

namespace {

void Pause(int32_t milliseconds) {
  if (milliseconds > 0) std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

}  // namespace

void WinMisc::WindowsList(TEntryList& AList) {
  AList.clear();
  for (auto& window : platform::ListTopLevelWindows())
    AList.push_back({std::move(window.title), window.handle});
}

void WinMisc::WindowFlash(uint32_t AHandle, int32_t AFlashTimes, int32_t ADelayMSecs) {
  for (int32_t i = 0; i < AFlashTimes; ++i) {
    platform::FlashCaption(AHandle);
    platform::ProcessPendingMessages();
    Pause(ADelayMSecs);
  }
  // An odd count would leave the window asking for attention.
  if (AFlashTimes > 0) platform::StopFlashing(AHandle);
}

void WinMisc::WindowShake(uint32_t AHandle, int32_t AShakeTimes, int32_t AMovePixels,
                          int32_t ADelayMSecs) {
  const auto start = platform::WindowRectangle(AHandle);
  if (!start) return;
  int32_t sign = 1;
  for (int32_t i = 0; i < AShakeTimes; ++i) {
    platform::MoveWindowTo(AHandle, start->left + sign * AMovePixels,
                           start->top + sign * AMovePixels);
    sign = -sign;
    platform::ProcessPendingMessages();
    Pause(ADelayMSecs);
  }
  platform::MoveWindowTo(AHandle, start->left, start->top);
}

WinMisc::TWinMiscState WinMisc::WindowState(uint32_t AHandle) {
  switch (platform::ShowStateOf(AHandle)) {
    case platform::WindowShowState::kNormal:
      return wmsNormal;
    case platform::WindowShowState::kMinimized:
      return wmsMinimized;
    case platform::WindowShowState::kMaximized:
      return wmsMaximized;
    default:
      return wmsNotVisible;
  }
}

}  // namespace tessaly
