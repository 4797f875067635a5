#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "library/conversion/date_time.h"
#include "library/system/win_misc.h"
#include "platform/system_environment.h"
#include "tests/support/environment.h"
#include "tests/support/error_of.h"
#include "tests/support/system.h"

namespace tessaly {
namespace {

using testing::ErrorOf;
using testing::PerSystem;
using testing::ScopedEnvironment;

class ParamTagTest : public ::testing::Test {
 protected:
  void TearDown() override { WinMisc::SetProgramArguments({}); }
};

TEST_F(ParamTagTest, FirstTaggedArgumentGivesTheValue) {
  WinMisc::SetProgramArguments({"MODE=program-itself", "other", "MODE=fast", "mode=slow",
                                "Level=  high  ", "q=\"quoted value\"", "one=x", "u=abc",
                                "quote=\"", "modest=no", "empty=", "pair=\"\""});
  struct Case {
    std::string tag;
    bool upper;
    std::string expected;
  } cases[] = {
      {"mode", false, "fast"},  // the program's own name is not a parameter
      {"MODE", true, "FAST"},      {"level", false, "high"}, {"Q", false, "quoted value"},
      {"Q", true, "QUOTED VALUE"}, {"one", true, "x"},  // one character stays as it is
      {"u", true, "ABC"},          {"quote", false, "\""},   {"modes", false, ""},
      {"missing", false, ""},      {"empty", true, ""},      {"pair", false, ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(WinMisc::ParamTag(c.tag, c.upper), c.expected) << c.tag;
  }
}

TEST_F(ParamTagTest, BlanksAroundTheValueGo) {
  WinMisc::SetProgramArguments({"prog", "mode= fast "});
  EXPECT_EQ(WinMisc::ParamTag("mode", false), "fast");
  WinMisc::SetProgramArguments({"prog", "mode= \"a b\" "});
  EXPECT_EQ(WinMisc::ParamTag("mode", true), "A B");
}

TEST(WinMiscUnixTime, ConversionsBothWays) {
  const TDateTime epoch = EncodeDate({1970, 1, 1});
  struct Case {
    int64_t seconds;
    TDateTimeFields fields;
  } cases[] = {
      {0, {{1970, 1, 1}, {0, 0, 0, 0}}},
      {86399, {{1970, 1, 1}, {23, 59, 59, 0}}},
      {86400, {{1970, 1, 2}, {0, 0, 0, 0}}},
      {-86400, {{1969, 12, 31}, {0, 0, 0, 0}}},
      {-86400 * 365, {{1969, 1, 1}, {0, 0, 0, 0}}},
      {1700000000, {{2023, 11, 14}, {22, 13, 20, 0}}},
      {253402300799, {{9999, 12, 31}, {23, 59, 59, 0}}},
  };
  for (const auto& c : cases) {
    const TDateTime value = WinMisc::UnixTimeToDateTime(c.seconds);
    EXPECT_DOUBLE_EQ(value, EncodeDateTime(c.fields)) << c.seconds;
    EXPECT_EQ(WinMisc::DateTimeToUnixTime(value), c.seconds);
  }
  EXPECT_EQ(WinMisc::DateTimeToUnixTime(epoch + EncodeTime({12, 0, 0, 750})), 43200);
  EXPECT_EQ(WinMisc::DateTimeToUnixTime(epoch + EncodeTime({23, 59, 59, 999}) + 1e-12), 86399);
  EXPECT_EQ(WinMisc::DateTimeToUnixTime(epoch), 0);
}

TEST(WinMiscUnixTime, NegativeTimesOfDayCannotBeEncoded) {
  for (int64_t seconds : {int64_t{-1}, int64_t{-60}, int64_t{-3600}, int64_t{-86401}}) {
    EXPECT_EQ(ErrorOf([&] { WinMisc::UnixTimeToDateTime(seconds); }),
              "Invalid argument to time encode")
        << seconds;
  }
}

TEST(WinMiscUnixTime, RoundTripsFromZeroOn) {
  // Dense near the epoch, then spread over the years up to 9999.
  for (int64_t x = 0; x < 200000; x += 7) {
    ASSERT_EQ(WinMisc::DateTimeToUnixTime(WinMisc::UnixTimeToDateTime(x)), x);
  }
  for (int64_t x = 200000; x < 253402300800; x += 9876543211) {
    for (int64_t d = 0; d < 5; ++d) {
      ASSERT_EQ(WinMisc::DateTimeToUnixTime(WinMisc::UnixTimeToDateTime(x + d)), x + d);
    }
  }
}

TEST(WinMiscEnvironment, ReferencesExpandFromThisProcess) {
  ScopedEnvironment a("TESSALY_EXP_A", "alpha");
  ScopedEnvironment b("TESSALY_EXP_B", "b/c");
  ScopedEnvironment undefined("TESSALY_EXP_UNDEFINED", std::nullopt);
  struct Case {
    std::string text;
    PerSystem<std::string> expected;
  } cases[] = {
      {"plain", {"plain", "plain"}},
      {"%TESSALY_EXP_A%", {"alpha", "alpha"}},
      {"x%TESSALY_EXP_A%y%TESSALY_EXP_B%z", {"xalphayb/cz", "xalphayb/cz"}},
      {"%TESSALY_EXP_UNDEFINED%", {"%TESSALY_EXP_UNDEFINED%", "%TESSALY_EXP_UNDEFINED%"}},
      {"100% sure", {"100% sure", "100% sure"}},
      // Windows knows only the percent form.
      {"$TESSALY_EXP_A/${TESSALY_EXP_B}!", {"alpha/b/c!", "$TESSALY_EXP_A/${TESSALY_EXP_B}!"}},
      {"$TESSALY_EXP_UNDEFINED ${TESSALY_EXP_UNDEFINED}",
       {"$TESSALY_EXP_UNDEFINED ${TESSALY_EXP_UNDEFINED}",
        "$TESSALY_EXP_UNDEFINED ${TESSALY_EXP_UNDEFINED}"}},
      {"$ ${ $1 cost$", {"$ ${ $1 cost$", "$ ${ $1 cost$"}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(platform::ExpandEnvironmentReferences(c.text), c.expected.Here()) << c.text;
  }
}

TEST(WinMiscEnvironment, UnknownVariableIsEmpty) {
  EXPECT_EQ(WinMisc::GetSystemEnvVar("TESSALY_NO_SUCH_MACHINE_VARIABLE"), "");
}

TEST(WinMiscClipboard, TheInstalledClipboardGetsTheText) {
  std::vector<std::string> copied;
  WinMisc::SetClipboard([&](const std::string& text) { copied.push_back(text); });
  WinMisc::CopyToClipboard("Grüße\r\nline two");
  WinMisc::SetClipboard(nullptr);
  EXPECT_EQ(copied, std::vector<std::string>{"Grüße\r\nline two"});
}

}  // namespace
}  // namespace tessaly
