#include "app/desktop/core/main_window_layout.h"

#include <algorithm>

namespace tessaly::app {

namespace {

constexpr PixelSize kClient{849, 578};
constexpr PixelSize kMinimumClient{480, 240};
constexpr int kPaneMargin = 3;
constexpr int kPanelHeight = 47;
constexpr int kStatusHeight = 19;
constexpr int kStatusVersionWidth = 100;
constexpr PixelRect kRun{6, 7, 91, 30};
constexpr PixelRect kPath{112, 7, 143, 30};
constexpr PixelSize kClose{75, 30};
constexpr int kCloseRightGap = 849 - 763;  // Close keeps its distance to the right edge
constexpr PixelPoint kSavePathLabel{262, 14};
constexpr int kSavePathGap = 7;  // between the label and Close
constexpr int kButtonPicture = 20;
constexpr int kClosePicture = 16;

}  // namespace

int ScaledToDpi(int pixelsAt96, int dpi) {
  const long long product = static_cast<long long>(pixelsAt96) * dpi;
  return static_cast<int>(product >= 0 ? (product + 48) / 96 : -((-product + 48) / 96));
}

PixelSize MainWindowClientSize(int dpi) {
  return {ScaledToDpi(kClient.width, dpi), ScaledToDpi(kClient.height, dpi)};
}

PixelSize MainWindowMinimumClientSize(int dpi) {
  return {ScaledToDpi(kMinimumClient.width, dpi), ScaledToDpi(kMinimumClient.height, dpi)};
}

MainWindowLayout LayOutMainWindow(PixelSize client, int dpi, int statusTextHeight) {
  const auto s = [dpi](int v) { return ScaledToDpi(v, dpi); };
  const auto scaled = [&s](PixelRect r) { return PixelRect{s(r.x), s(r.y), s(r.width), s(r.height)}; };
  MainWindowLayout layout;
  const int statusHeight = std::max(s(kStatusHeight), statusTextHeight);
  const int panelHeight = s(kPanelHeight);
  const int margin = s(kPaneMargin);
  layout.statusBar = {0, client.height - statusHeight, client.width, statusHeight};
  layout.panel = {0, layout.statusBar.y - panelHeight, client.width, panelHeight};
  layout.pane = {margin, margin, std::max(0, client.width - 2 * margin),
                 std::max(0, layout.panel.y - 2 * margin)};
  layout.run = scaled(kRun);
  layout.path = scaled(kPath);
  layout.close = {client.width - s(kCloseRightGap), s(kRun.y), s(kClose.width), s(kClose.height)};
  layout.savePathLabel = {s(kSavePathLabel.x), s(kSavePathLabel.y)};
  layout.savePathRoom = std::max(0, layout.close.x - s(kSavePathGap) - layout.savePathLabel.x);
  layout.statusVersionWidth = s(kStatusVersionWidth);
  layout.buttonPictureSize = s(kButtonPicture);
  layout.closePictureSize = s(kClosePicture);
  return layout;
}

}  // namespace tessaly::app
