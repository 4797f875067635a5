#include "library/widgets/message_layout.h"

#include <algorithm>

namespace tessaly {

namespace {

bool HasIcon(const MessageMeasures& m) {
  return m.icon.width > 0 && m.icon.height > 0;
}

// The icon and the gap after it.
int IconBlockWidth(const MessageMeasures& m) {
  return HasIcon(m) ? m.icon.width + m.units.Horizontal(kMessageIconGap) : 0;
}

}  // namespace

int MessageTextWidthLimit(const MessageMeasures& measures) {
  const DialogUnits& du = measures.units;
  const int limit =
      measures.workAreaWidth / 2 - 2 * du.Horizontal(kMessageMarginX) - IconBlockWidth(measures);
  return std::max(limit, du.Horizontal(kMessageButtonWidth));
}

MessageLayout LayOutMessage(const MessageMeasures& measures) {
  const DialogUnits& du = measures.units;
  const int marginX = du.Horizontal(kMessageMarginX);
  const int marginY = du.Vertical(kMessageMarginY);
  MessageLayout layout;

  const PixelSize text =
      measures.text ? measures.text(MessageTextWidthLimit(measures)) : PixelSize{};
  const PixelSize icon = HasIcon(measures) ? measures.icon : PixelSize{};
  if (HasIcon(measures)) layout.icon = {marginX, marginY, icon.width, icon.height};
  const int textTop = marginY + std::max(0, (icon.height - text.height) / 2);
  layout.text = {marginX + IconBlockWidth(measures), textTop, text.width, text.height};
  const int bodyWidth = IconBlockWidth(measures) + text.width;
  const int bodyBottom = marginY + std::max(icon.height, text.height);

  const int count = static_cast<int>(measures.captionWidths.size());
  int buttonWidth = du.Horizontal(kMessageButtonWidth);
  for (int caption : measures.captionWidths) {
    buttonWidth = std::max(buttonWidth, caption + 2 * du.Horizontal(kMessageButtonPadding));
  }
  const int buttonGap = du.Horizontal(kMessageButtonGap);
  const int rowWidth = count > 0 ? count * buttonWidth + (count - 1) * buttonGap : 0;

  layout.client.width = 2 * marginX + std::max(bodyWidth, rowWidth);
  if (count == 0) {
    layout.client.height = bodyBottom + marginY;
    return layout;
  }
  const int buttonHeight = du.Vertical(kMessageButtonHeight);
  const int rowTop = bodyBottom + du.Vertical(kMessageBodyGap);
  int left = (layout.client.width - rowWidth) / 2;
  for (int i = 0; i < count; ++i) {
    layout.buttons.push_back({left, rowTop, buttonWidth, buttonHeight});
    left += buttonWidth + buttonGap;
  }
  layout.client.height = rowTop + buttonHeight + marginY;
  return layout;
}

}  // namespace tessaly
