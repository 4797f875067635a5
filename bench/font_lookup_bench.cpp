// FontInstalled once the installed fonts have been listed, against listing them afresh through
// fontconfig (what every call cost before the list was kept).
#include <benchmark/benchmark.h>
#include <fontconfig/fontconfig.h>

#include "library/system/win_misc.h"

namespace {

void BM_FontInstalledAgain(benchmark::State& state) {
  tessaly::WinMisc::FontInstalled("DejaVu Sans");  // the first call lists the fonts
  for (auto _ : state) {
    benchmark::DoNotOptimize(tessaly::WinMisc::FontInstalled("No Such Font"));
  }
}
BENCHMARK(BM_FontInstalledAgain)->Unit(benchmark::kMicrosecond);

void BM_FontconfigListAfresh(benchmark::State& state) {
  for (auto _ : state) {
    FcConfig* config = FcInitLoadConfigAndFonts();
    FcPattern* pattern = FcPatternCreate();
    FcObjectSet* properties = FcObjectSetBuild(FC_FAMILY, nullptr);
    FcFontSet* fonts = FcFontList(config, pattern, properties);
    benchmark::DoNotOptimize(fonts->nfont);
    FcFontSetDestroy(fonts);
    FcObjectSetDestroy(properties);
    FcPatternDestroy(pattern);
    FcConfigDestroy(config);
  }
}
BENCHMARK(BM_FontconfigListAfresh)->Unit(benchmark::kMicrosecond);

}  // namespace
