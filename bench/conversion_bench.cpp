// Number and time-stamp conversions against the standard library on the same inputs.
#include <benchmark/benchmark.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <ctime>
#include <random>
#include <string>
#include <vector>

#include "bench/bench_scale.h"
#include "library/conversion/date_format.h"
#include "library/logging/log_writer.h"
#include "library/conversion/sa_locale.h"

namespace {

const size_t kCount = tessaly::bench::Scaled<size_t>(1'000'000);

// Fifteen-digit values over a sweep of magnitudes, the same every run.
const std::vector<double>& Values() {
  static const std::vector<double> values = [] {
    std::mt19937_64 random(42);
    std::uniform_real_distribution<double> mantissa(1.0, 10.0);
    std::uniform_int_distribution<int> exponent(-20, 20);
    std::vector<double> out;
    out.reserve(kCount);
    for (size_t i = 0; i < kCount; ++i) {
      const double x = mantissa(random) * std::pow(10.0, exponent(random));
      out.push_back(i % 2 == 0 ? x : -x);
    }
    return out;
  }();
  return values;
}

const std::vector<std::string>& Texts() {
  static const std::vector<std::string> texts = [] {
    std::vector<std::string> out;
    out.reserve(kCount);
    for (const double x : Values()) out.push_back(tessaly::SA_Locale::FloatToStr(x));
    return out;
  }();
  return texts;
}

void BM_FloatToStr(benchmark::State& state) {
  const auto& values = Values();
  for (auto _ : state) {
    for (const double x : values) benchmark::DoNotOptimize(tessaly::SA_Locale::FloatToStr(x));
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * values.size()));
}

void BM_ToCharsGeneral15(benchmark::State& state) {
  const auto& values = Values();
  char buffer[64];
  for (auto _ : state) {
    for (const double x : values) {
      const auto end =
          std::to_chars(buffer, buffer + sizeof buffer, x, std::chars_format::general, 15).ptr;
      // Made into a string as FloatToStr's result is.
      benchmark::DoNotOptimize(std::string(buffer, end));
    }
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * values.size()));
}

void BM_StrToFloat(benchmark::State& state) {
  const auto& texts = Texts();
  for (auto _ : state) {
    for (const auto& t : texts) benchmark::DoNotOptimize(tessaly::SA_Locale::StrToFloat(t));
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * texts.size()));
}

void BM_FromChars(benchmark::State& state) {
  const auto& texts = Texts();
  for (auto _ : state) {
    for (const auto& t : texts) {
      double x = 0;
      std::from_chars(t.data(), t.data() + t.size(), x);
      benchmark::DoNotOptimize(x);
    }
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * texts.size()));
}

// The log's time stamp from a date-time value, against strftime from calendar fields.
void BM_FormatDateTimeLogStamp(benchmark::State& state) {
  const tessaly::TFormatSettings settings;
  tessaly::TDateTime moment = 46000.0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(
        tessaly::date_format::Format(tessaly::kLogStampPattern, moment, settings));
    moment += 1.0 / 86400;
  }
  state.SetItemsProcessed(state.iterations());
}

void BM_StrftimeLogStamp(benchmark::State& state) {
  std::time_t moment = 1'765'000'000;
  char buffer[64];
  for (auto _ : state) {
    std::tm fields{};
    gmtime_r(&moment, &fields);
    const size_t n = std::strftime(buffer, sizeof buffer, "%Y/%m/%d %H:%M:%S", &fields);
    benchmark::DoNotOptimize(std::string(buffer, n));
    ++moment;
  }
  state.SetItemsProcessed(state.iterations());
}

}  // namespace

BENCHMARK(BM_FloatToStr)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ToCharsGeneral15)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StrToFloat)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FromChars)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FormatDateTimeLogStamp);
BENCHMARK(BM_StrftimeLogStamp);
