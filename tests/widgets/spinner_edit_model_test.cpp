#include "library/widgets/spinner_edit_model.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "tests/widgets/numeric_edit_view.h"

namespace tessaly {
namespace {

using testing::RecordingEditView;
using Changes = std::vector<std::pair<int64_t, int64_t>>;

class SpinnerFixture {
 public:
  SpinnerFixture(int64_t min, int64_t max, int64_t value = 0) : model(&view) {
    model.Min = min;
    model.Max = max;
    model.SetValue(value);
    model.OnValueChange = [this](int64_t was, int64_t now) { changes.emplace_back(was, now); };
  }
  void Type(const std::string& keys) {
    for (const char c : keys) model.KeyPress(static_cast<unsigned char>(c));
  }

  RecordingEditView view;
  SpinnerEditModel model;
  Changes changes;
};

TEST(SpinnerEditModelTest, ButtonsStepByTheIncrementWithinTheRange) {
  struct Case {
    const char* name;
    int64_t min, max, start;
    int increment, direction;
    bool allow_negative;
    int64_t value;
  } cases[] = {
      {"up stops at Max", 1, 10, 9, 3, +1, true, 10},
      {"down stops at Min", 1, 10, 2, 3, -1, true, 1},
      {"inside the range", 1, 10, 4, 3, +1, true, 7},
      {"no range, no negatives", 0, 0, 0, 1, -1, false, 0},
      {"no range, negatives", 0, 0, 0, 5, -1, true, -5},
      {"negative range", -20, -5, -5, 4, -1, true, -9},
  };
  for (const auto& c : cases) {
    SpinnerFixture f(c.min, c.max, c.start);
    f.model.AllowNegative = c.allow_negative;
    f.model.Increment = c.increment;
    f.model.SpinClick(c.direction);
    EXPECT_EQ(f.model.Value(), c.value) << c.name;
    const Changes expected = c.value == c.start ? Changes{} : Changes{{c.start, c.value}};
    EXPECT_EQ(f.changes, expected) << c.name;  // once per click, not again from the text
  }
}

TEST(SpinnerEditModelTest, ValuesAreSetIntoTheRange) {
  SpinnerFixture f(1, 10, 5);
  f.model.SetValue(50);
  EXPECT_EQ(f.model.Value(), 10);
  EXPECT_EQ(f.model.Text(), "   10");
  f.model.SetValue(-3);
  EXPECT_EQ(f.model.Value(), 1);
  f.model.AllowNegative = false;
  SpinnerFixture negative(-10, 10, 0);
  negative.model.AllowNegative = false;
  negative.model.SetValue(-4);
  EXPECT_EQ(negative.model.Value(), 0);
  // Without a range a negative value is stored as given, even while negatives are not allowed.
  SpinnerFixture free(0, 0);
  free.model.AllowNegative = false;
  free.model.SetValue(-5);
  EXPECT_EQ(free.model.Value(), -5);
  // A range set later is applied at the next assignment.
  free.model.Min = 1;
  free.model.Max = 3;
  EXPECT_EQ(free.model.Value(), -5);
  free.model.SetValue(free.model.Value());
  EXPECT_EQ(free.model.Value(), 1);
}

// Typed digits are taken as they come, whether inside the range or not; the value is pulled
// into the range when the field is left, once, in the field's notation.
TEST(SpinnerEditModelTest, TypedValuesArePulledIntoTheRangeWhenTheFieldIsLeft) {
  struct Case {
    const char* name;
    int64_t min, max, start;
    TEditIntegerKind kind;
    const char* typed;  // after entering, which selects the whole text
    int64_t typedValue;
    int64_t left;
    const char* shownLeft;
  } cases[] = {
      {"a value in the range passes its first digit", 10, 20, 12, nDecimal, "15", 15, 15, "   15"},
      {"above Max", 1, 10, 5, nDecimal, "50", 50, 10, "   10"},
      {"below Min", 10, 20, 12, nDecimal, "3", 3, 10, "   10"},
      {"emptied: 0 is below Min", 1, 10, 5, nDecimal, "\b", 0, 1, "    1"},
      {"hexadecimal", 0, 200, 0, nHex, "FFF", 0xFFF, 200, "  C8"},
  };
  for (const auto& c : cases) {
    SpinnerFixture f(c.min, c.max, c.start);
    f.model.SetKind(c.kind);
    if (c.kind == nHex) f.model.SetMaxChars(4);
    f.model.Enter();
    f.Type(c.typed);
    EXPECT_EQ(f.model.Value(), c.typedValue) << c.name;
    f.changes.clear();
    EXPECT_TRUE(f.model.Exit()) << c.name;
    EXPECT_EQ(f.model.Value(), c.left) << c.name;
    EXPECT_EQ(f.model.Text(), c.shownLeft) << c.name;
    EXPECT_EQ(f.view.shown, c.shownLeft) << c.name;
    const Changes pulled = c.left == c.typedValue ? Changes{} : Changes{{c.typedValue, c.left}};
    EXPECT_EQ(f.changes, pulled) << c.name;
  }
}

// A dialog accepted by its default button takes the value with the field still focused.
TEST(SpinnerEditModelTest, AcceptingPullsTheTypedValueWithoutLeaving) {
  SpinnerFixture f(10, 20, 12);
  f.model.Enter();
  f.Type("7");
  f.model.PullIntoRange();
  EXPECT_EQ(f.model.Value(), 10);
  EXPECT_EQ(f.changes, (Changes{{12, 7}, {7, 10}}));
  // Inside the range nothing changes, the text being typed included.
  f.model.Enter();
  f.Type("11");
  f.model.PullIntoRange();
  EXPECT_EQ(f.model.Text(), "11");
}

// Steps, unlike typing, land inside the range at once, and a corrected 0 is an empty field.
TEST(SpinnerEditModelTest, ArrowStepsArePulledAtOnce) {
  using Key = IntegerEditModel::Key;
  SpinnerFixture f(1, 10, 10);
  f.model.Enter();
  EXPECT_TRUE(f.model.KeyDown(Key::Up));
  EXPECT_EQ(f.model.Value(), 10);
  EXPECT_EQ(f.model.Text(), "10");
  EXPECT_EQ(f.changes, Changes{});
  f.model.SelectAll();
  f.Type("50");
  f.model.KeyDown(Key::Down);  // from a typed value outside the range
  EXPECT_EQ(f.model.Value(), 10);
  EXPECT_EQ(f.changes, (Changes{{10, 5}, {5, 50}, {50, 10}}));

  SpinnerFixture zero(-5, 0, 0);
  zero.model.Enter();
  zero.model.KeyDown(Key::Up);
  EXPECT_EQ(zero.model.Value(), 0);
  EXPECT_EQ(zero.model.Text(), "");
}

TEST(SpinnerEditModelTest, ArrowKeysOfEditableAndReadOnlySpinners) {
  using Key = IntegerEditModel::Key;
  SpinnerFixture editable(0, 20, 5);
  editable.model.Increment = 5;
  editable.model.Enter();
  EXPECT_TRUE(editable.model.KeyDown(Key::Up));
  EXPECT_EQ(editable.model.Value(), 6);  // the edit's own step of one
  EXPECT_FALSE(editable.model.KeyDown(Key::Other));

  SpinnerFixture readOnly(0, 20, 5);
  readOnly.model.Increment = 5;
  readOnly.model.ReadOnly = true;
  EXPECT_TRUE(readOnly.model.KeyDown(Key::Up));
  EXPECT_EQ(readOnly.model.Value(), 10);
  readOnly.model.KeyDown(Key::Up);
  readOnly.model.KeyDown(Key::Up);
  EXPECT_EQ(readOnly.model.Value(), 20);
  readOnly.model.KeyDown(Key::Down);
  EXPECT_EQ(readOnly.model.Value(), 15);
  // Every other key is swallowed, and the value cannot be typed over.
  EXPECT_TRUE(readOnly.model.KeyDown(Key::Other));
  EXPECT_TRUE(readOnly.model.KeyDown(Key::Delete));
  EXPECT_FALSE(readOnly.model.KeyPress('1'));
  EXPECT_EQ(readOnly.model.Value(), 15);
  EXPECT_EQ(readOnly.changes, (Changes{{5, 10}, {10, 15}, {15, 20}, {20, 15}}));

  readOnly.model.AllowUpDownKeys = false;
  EXPECT_TRUE(readOnly.model.KeyDown(Key::Up));
  EXPECT_EQ(readOnly.model.Value(), 15);
}

// Whatever is typed, pasted or stepped, the text reads as the value, clicks and steps leave it in
// the range, and leaving the field always does.
TEST(SpinnerEditModelTest, EveryEditEndsInTheRange) {
  struct Range {
    int64_t min, max;
    TEditIntegerKind kind;
    bool allow_negative;
  } ranges[] = {{5, 50, nDecimal, true},
                {-30, 30, nDecimal, false},
                {-99, -10, nDecimal, true},
                {16, 255, nHex, true},
                {2, 60, nBinary, true}};
  const std::string alphabet = "0123456789-ABF1\b";
  std::mt19937 random(777);
  for (const auto& r : ranges) {
    SpinnerFixture f(r.min, r.max);
    f.model.AllowNegative = r.allow_negative;
    f.model.SetKind(r.kind);
    f.model.SetMaxChars(8);
    f.model.Increment = 7;
    f.model.Enter();
    const int64_t low = r.allow_negative ? r.min : std::max<int64_t>(r.min, 0);
    const int64_t high = std::max(low, r.max);
    IntegerEditModel probe;  // reads the text as the field's notation does
    probe.SetKind(r.kind);
    probe.SetMaxChars(8);
    const auto inRange = [&] {
      return f.model.Value() >= std::min(low, high) && f.model.Value() <= high;
    };
    for (int step = 0; step < 2000; ++step) {
      const unsigned action = random() % 9;
      if (action == 0) {
        std::string clip;
        for (unsigned n = random() % 6; n > 0; --n) clip += alphabet[random() % alphabet.size()];
        f.model.Paste(clip);
      } else if (action == 1) {
        f.model.SpinClick(random() % 2 ? 1 : -1);
      } else if (action == 2) {
        f.model.KeyDown(random() % 2 ? IntegerEditModel::Key::Up : IntegerEditModel::Key::Down);
      } else if (action == 3) {
        f.model.SelectAll();
      } else if (action == 4) {
        f.model.Exit();
        ASSERT_TRUE(inRange()) << "left with '" << f.model.Text() << "'";
        f.model.Enter();
      } else {
        f.model.KeyPress(static_cast<unsigned char>(alphabet[random() % alphabet.size()]));
      }
      if (action == 1 || action == 2) {
        ASSERT_TRUE(inRange()) << "text '" << f.model.Text() << "'";
      }
      ASSERT_TRUE(f.model.Accepts(f.model.Text())) << f.model.Text();
      probe.SetText(f.model.Text());
      ASSERT_EQ(probe.Value(), f.model.Value()) << "text '" << f.model.Text() << "'";
    }
  }
}

}  // namespace
}  // namespace tessaly
