#include "platform/font_families.h"

#include <fontconfig/fontconfig.h>

#include <memory>

namespace tessaly::platform {

std::vector<std::string> InstalledFontFamilies() {
  // Each call reads the configuration afresh, so fonts installed since are seen.
  FcConfig* config = FcInitLoadConfigAndFonts();
  if (!config) return {};
  const std::unique_ptr<FcConfig, decltype(&FcConfigDestroy)> configOwner(config, &FcConfigDestroy);
  const std::unique_ptr<FcPattern, decltype(&FcPatternDestroy)> pattern(FcPatternCreate(),
                                                                        &FcPatternDestroy);
  const std::unique_ptr<FcObjectSet, decltype(&FcObjectSetDestroy)> properties(
      FcObjectSetBuild(FC_FAMILY, nullptr), &FcObjectSetDestroy);
  if (!pattern || !properties) return {};
  const std::unique_ptr<FcFontSet, decltype(&FcFontSetDestroy)> fonts(
      FcFontList(config, pattern.get(), properties.get()), &FcFontSetDestroy);
  if (!fonts) return {};
  std::vector<std::string> families;
  for (int i = 0; i < fonts->nfont; ++i) {
    FcChar8* family = nullptr;
    for (int n = 0; FcPatternGetString(fonts->fonts[i], FC_FAMILY, n, &family) == FcResultMatch;
         ++n)
      families.emplace_back(reinterpret_cast<const char*>(family));
  }
  return families;
}

}  // namespace tessaly::platform
