#include "library/widgets/integer_edit_model.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "tests/widgets/numeric_edit_view.h"
#include "tests/support/error_of.h"

namespace tessaly {
namespace {

using testing::ErrorOf;
using testing::RecordingEditView;

struct Field {
  TEditIntegerKind kind = nDecimal;
  int max_chars = 5;
  bool allow_negative = true;
  bool string_zero = false;
  bool show_zero = true;
};

// A model behind a recording view, set up as a program would: notation, length and options.
class EditFixture {
 public:
  explicit EditFixture(const Field& f = {}) : model(&view) {
    model.AllowNegative = f.allow_negative;
    model.SetKind(f.kind);
    model.SetMaxChars(f.max_chars);
    model.SetStringZero(f.string_zero);
    model.SetShowZero(f.show_zero);
    model.OnValueChange = [this](int64_t was, int64_t now) { changes.emplace_back(was, now); };
  }

  // Focuses the field and types the characters, as a user clicking into it would.
  void Type(const std::string& keys) {
    for (const char c : keys) model.KeyPress(static_cast<unsigned char>(c));
  }
  void FocusAndType(const std::string& keys) {
    model.Enter();
    model.SetSelection(static_cast<int>(model.Text().size()), 0);
    Type(keys);
  }

  RecordingEditView view;
  IntegerEditModel model;
  std::vector<std::pair<int64_t, int64_t>> changes;
};

TEST(IntegerEditModelTest, NewFieldShowsARightAlignedZero) {
  RecordingEditView view;
  IntegerEditModel model(&view);
  EXPECT_EQ(model.Text(), "    0");
  EXPECT_EQ(model.Value(), 0);
  EXPECT_EQ(model.MaxChars(), 5);
  EXPECT_EQ(model.MaxLength(), 5);
  EXPECT_EQ(model.Kind(), nDecimal);
  EXPECT_TRUE(model.ShowZero());
  EXPECT_FALSE(model.StringZero());
  EXPECT_TRUE(model.AllowNegative && model.BeepBadKeys && model.AllowUpDownKeys);
  EXPECT_TRUE(model.AutoWidth());
  EXPECT_EQ(IntegerEditModel::Version(), "1.1.3");
}

TEST(IntegerEditModelTest, BinaryDigitsBothWays) {
  const std::pair<int64_t, std::string> written[] = {
      {0, "0"}, {5, "101"}, {255, "11111111"}, {INT64_MIN, "1" + std::string(63, '0')}};
  for (const auto& [value, text] : written) EXPECT_EQ(IntToBin(value), text) << value;
  EXPECT_EQ(IntToBin(-1), std::string(64, '1'));
  const std::pair<const char*, int64_t> read[] = {{"101", 5},  {"  110 ", 6}, {"", 0},   {"   ", 0},
                                                  {"1012", 0}, {"-1", 0},     {"1 1", 0}};
  for (const auto& [text, value] : read) EXPECT_EQ(BinToInt(text), value) << text;
  EXPECT_EQ(BinToInt(std::string(64, '1')), -1);
}

TEST(IntegerEditModelTest, ShowsTheValueInEachNotation) {
  struct Case {
    Field field;
    int64_t value;
    const char* text;
    int64_t value_after;
  } cases[] = {
      {{nDecimal, 5}, 42, "   42", 42},
      {{nDecimal, 5, true, true}, 42, "00042", 42},
      {{nDecimal, 5, true, false, false}, 0, "", 0},
      {{nDecimal, 5, true, false, false}, 7, "    7", 7},
      {{nDecimal, 5}, -42, "  -42", -42},
      // The sign stays in front of the zeros, so that the text still reads as the value.
      {{nDecimal, 5, true, true}, -5, "-0005", -5},
      {{nHex, 4}, 255, "  FF", 255},
      {{nHex, 4, true, true}, 255, "00FF", 255},
      {{nBinary, 8}, 5, "     101", 5},
      {{nBinary, 8, true, true}, 5, "00000101", 5},
      // Only the low 32 bits are written in hexadecimal; the value follows the text.
      {{nHex, 9}, (int64_t{1} << 32) + 1, "        1", 1},
      {{nHex, 8}, -1, "FFFFFFFF", 0xFFFFFFFF},
  };
  for (const auto& c : cases) {
    EditFixture f(c.field);
    f.model.SetValue(c.value);
    EXPECT_EQ(f.model.Text(), c.text) << c.value;
    EXPECT_EQ(f.view.shown, c.text) << c.value;
    EXPECT_EQ(f.model.Value(), c.value_after) << c.value;
  }
}

TEST(IntegerEditModelTest, RefusesValuesAndLengthsThatDoNotFit) {
  {
    EditFixture f;
    f.model.SetValue(42);
    EXPECT_EQ(ErrorOf([&] { f.model.SetMaxChars(19); }), "TEditInt.Length - Out of range 1..18");
    EXPECT_EQ(f.model.MaxChars(), 5);
    EXPECT_EQ(f.model.Text(), "   42");
    EXPECT_EQ(f.model.Value(), 42);
    EXPECT_EQ(ErrorOf([&] { f.model.SetMaxChars(18); }), "(no error)");
  }
  {
    EditFixture f;
    f.model.SetValue(42);
    EXPECT_EQ(ErrorOf([&] { f.model.SetValue(123456); }),
              "TEditInt.Value - Too Big or Small, Exceeds Maxlen.");
    EXPECT_EQ(f.model.Value(), 0);
    EXPECT_EQ(f.model.Text(), "   42");
  }
  {
    // A negative value has 64 binary digits.
    EditFixture f({nBinary, 18});
    EXPECT_EQ(ErrorOf([&] { f.model.SetValue(-1); }),
              "TEditInt.Value - Too Big or Small, Exceeds Maxlen.");
    EXPECT_EQ(f.model.Value(), 0);
  }
  {
    // A shorter length that no longer holds the text leaves the field showing the value 0.
    EditFixture f({nDecimal, 6});
    f.model.SetValue(123456);
    EXPECT_EQ(ErrorOf([&] { f.model.SetMaxChars(5); }),
              "TEditInt.Value - Too Big or Small, Exceeds Maxlen.");
    EXPECT_EQ(f.model.Value(), 0);
    EXPECT_EQ(f.model.Text(), "    0");
    EXPECT_EQ(f.view.shown, "    0");
    EXPECT_EQ(f.view.max_length, 5);
  }
  {
    EditFixture f;
    f.model.SetValue(42);
    EXPECT_EQ(ErrorOf([&] { f.model.SetText("4x2"); }), "TEditInt.Change - Invalid Characters.");
    EXPECT_EQ(f.model.Value(), 0);
    EXPECT_EQ(f.model.Text(), "0");
  }
}

TEST(IntegerEditModelTest, WidthFollowsMaxCharsWhileAutoWidth) {
  EditFixture f;
  f.view.fitted.clear();
  f.model.SetMaxChars(8);
  f.model.SetMaxChars(0);  // nothing to fit
  f.model.SetAutoWidth(false);
  f.model.SetMaxChars(3);
  EXPECT_EQ(f.view.fitted, std::vector<int>{8});
  f.model.SetAutoWidth(true);
  EXPECT_EQ(f.view.fitted, (std::vector<int>{8, 3}));
  EXPECT_EQ(f.view.max_length, 3);
}

TEST(IntegerEditModelTest, ArrowKeysStepWithinTheNotation) {
  using Key = IntegerEditModel::Key;
  struct Case {
    const char* name;
    Field field;
    int64_t start;
    Key key;
    int64_t value;
    const char* text;
  } cases[] = {
      {"decimal up", {nDecimal, 5}, 41, Key::Up, 42, "42"},
      {"decimal up at the longest", {nDecimal, 5}, 99999, Key::Up, 99999, "99999"},
      {"decimal down below zero", {nDecimal, 5}, 0, Key::Down, -1, "-1"},
      {"decimal down, no negatives", {nDecimal, 5, false}, 0, Key::Down, 0, "0"},
      {"decimal down, zero filled", {nDecimal, 5, true, true}, 0, Key::Down, 0, "0"},
      {"decimal down at the longest negative", {nDecimal, 3}, -99, Key::Down, -99, "-99"},
      {"hex up writes all digits", {nHex, 4}, 255, Key::Up, 256, "0100"},
      {"hex up at the largest", {nHex, 2}, 255, Key::Up, 255, "FF"},
      {"hex up keeps counting", {nHex, 8}, 255, Key::Up, 256, "00000100"},
      {"hex up past 32 bits", {nHex, 9}, 0xFFFFFFFF, Key::Up, 0x100000000, "100000000"},
      {"hex down at zero", {nHex, 4}, 0, Key::Down, 0, "0000"},
      {"binary up", {nBinary, 8}, 5, Key::Up, 6, "110"},
      {"binary up at the largest", {nBinary, 8}, 255, Key::Up, 255, "11111111"},
      {"binary down at zero", {nBinary, 8}, 0, Key::Down, 0, "0"},
  };
  for (const auto& c : cases) {
    EditFixture f(c.field);
    f.model.SetValue(c.start);
    f.model.Enter();
    EXPECT_TRUE(f.model.KeyDown(c.key)) << c.name;
    EXPECT_EQ(f.model.Value(), c.value) << c.name;
    EXPECT_EQ(f.model.Text(), c.text) << c.name;
    EXPECT_EQ(f.view.beeps, 0) << c.name;
  }
}

TEST(IntegerEditModelTest, StepKeysAndTheirCharacterCodes) {
  EditFixture f;
  f.model.SetValue(10);
  f.model.Enter();
  EXPECT_TRUE(f.model.KeyPress(IntegerEditModel::kStepUp));
  EXPECT_EQ(f.model.Value(), 11);
  EXPECT_TRUE(f.model.KeyPress(IntegerEditModel::kStepDown));
  EXPECT_TRUE(f.model.KeyPress(IntegerEditModel::kStepDown));
  EXPECT_EQ(f.model.Value(), 9);
  EXPECT_EQ(f.changes, (std::vector<std::pair<int64_t, int64_t>>{{10, 11}, {11, 10}, {10, 9}}));

  // Without up/down keys the arrows are left to the edit (caret movement).
  f.model.AllowUpDownKeys = false;
  EXPECT_FALSE(f.model.KeyDown(IntegerEditModel::Key::Up));
  EXPECT_EQ(f.model.Value(), 9);

  // Stepping a full selection counts from the value; it does not clear the field first.
  EditFixture full;
  full.model.SetValue(12345);
  full.model.Enter();
  ASSERT_EQ(full.model.SelLength(), 5);
  full.model.KeyDown(IntegerEditModel::Key::Down);
  EXPECT_EQ(full.model.Value(), 12344);
}

TEST(IntegerEditModelTest, TypedCharactersAreCheckedAgainstTheNotation) {
  struct Case {
    const char* name;
    Field field;
    const char* typed;
    const char* text;
    int beeps;
  } cases[] = {
      {"digits", {nDecimal, 5}, "123", "123", 0},
      {"letter refused", {nDecimal, 5}, "1x2", "12", 1},
      {"blank refused", {nDecimal, 5}, "1 2", "12", 1},
      {"minus first", {nDecimal, 5}, "-12", "-12", 0},
      {"minus after a digit", {nDecimal, 5}, "1-2", "12", 1},
      {"second minus", {nDecimal, 5}, "--1", "-1", 1},
      {"minus not allowed", {nDecimal, 5, false}, "-1", "1", 1},
      {"minus with zero fill", {nDecimal, 5, true, true}, "-1", "1", 1},
      {"full field", {nDecimal, 3}, "1234", "123", 1},
      {"hex lower case taken as upper", {nHex, 4}, "af", "AF", 0},
      {"hex letter past F", {nHex, 4}, "AG", "A", 1},
      {"hex minus", {nHex, 4}, "-1", "1", 1},
      {"binary", {nBinary, 8}, "1021", "101", 1},
      // Seventeen significant hexadecimal digits do not fit in 64 bits.
      {"hex beyond 64 bits", {nHex, 18}, "FFFFFFFFFFFFFFFFF", "FFFFFFFFFFFFFFFF", 1},
      {"hex leading zeros still fit", {nHex, 18}, "01FFFFFFFFFFFFFFF", "01FFFFFFFFFFFFFFF", 0},
  };
  for (const auto& c : cases) {
    EditFixture f(c.field);
    f.FocusAndType(c.typed);
    EXPECT_EQ(f.model.Text(), c.text) << c.name;
    EXPECT_EQ(f.view.shown, c.text) << c.name;
    EXPECT_EQ(f.view.beeps, c.beeps) << c.name;
  }

  // Refused without the sound when BeepBadKeys is off; codes beyond 8 bits always refused.
  EditFixture quiet;
  quiet.model.BeepBadKeys = false;
  quiet.model.Enter();
  EXPECT_FALSE(quiet.model.KeyPress('x'));
  EXPECT_FALSE(quiet.model.KeyPress(0x0661));  // an Arabic-Indic digit one
  EXPECT_EQ(quiet.view.beeps, 0);
  EXPECT_EQ(quiet.model.Text(), "");
}

TEST(IntegerEditModelTest, TypingAtTheCaretKeepsANumber) {
  EditFixture f;
  f.FocusAndType("-12");
  // A digit in front of the minus sign would leave no number.
  f.model.SetSelection(0, 0);
  EXPECT_FALSE(f.model.KeyPress('3'));
  EXPECT_EQ(f.model.Text(), "-12");
  EXPECT_EQ(f.view.beeps, 1);
  // In the middle it is an ordinary insertion.
  f.model.SetSelection(2, 0);
  EXPECT_TRUE(f.model.KeyPress('5'));
  EXPECT_EQ(f.model.Text(), "-152");
  EXPECT_EQ(f.model.Value(), -152);
  EXPECT_EQ(f.view.sel_start, 3);
  // Backspace and Delete edit around the caret.
  EXPECT_TRUE(f.model.KeyPress(8));
  EXPECT_EQ(f.model.Text(), "-12");
  f.model.SetSelection(0, 0);
  EXPECT_TRUE(f.model.KeyDown(IntegerEditModel::Key::Delete));
  EXPECT_EQ(f.model.Text(), "12");
  EXPECT_EQ(f.model.Value(), 12);
  // A selection is replaced by the typed digit.
  f.model.SetSelection(0, 1);
  EXPECT_TRUE(f.model.KeyPress('7'));
  EXPECT_EQ(f.model.Text(), "72");
  // Typing over a selection with the same digit still moves the caret past it.
  f.model.SetSelection(0, 1);
  f.Type("73");
  EXPECT_EQ(f.model.Text(), "732");
}

TEST(IntegerEditModelTest, AFullySelectedFullFieldIsReplacedOnlyByATakenCharacter) {
  EditFixture f;
  f.model.SetValue(12345);
  f.model.Enter();
  ASSERT_EQ(f.model.SelLength(), 5);
  // A refused key keeps the value.
  EXPECT_FALSE(f.model.KeyPress('x'));
  EXPECT_EQ(f.model.Text(), "12345");
  EXPECT_EQ(f.model.Value(), 12345);
  EXPECT_TRUE(f.model.KeyPress('7'));
  EXPECT_EQ(f.model.Text(), "7");
  EXPECT_EQ(f.model.Value(), 7);
  EXPECT_EQ(f.changes, (std::vector<std::pair<int64_t, int64_t>>{{12345, 7}}));

  // A minus sign may replace it too.
  EditFixture minus;
  minus.model.SetValue(12345);
  minus.model.Enter();
  EXPECT_TRUE(minus.model.KeyPress('-'));
  EXPECT_EQ(minus.model.Text(), "-");
  EXPECT_EQ(minus.model.Value(), 0);
}

TEST(IntegerEditModelTest, PasteTakesTheNotationsCharactersOnly) {
  struct Case {
    const char* name;
    Field field;
    const char* clipboard;
    const char* text;
  } cases[] = {
      {"minus skipped after a digit", {nDecimal, 5}, "12-34x5", "12345"},
      {"minus taken once", {nDecimal, 5}, "-12-3", "-123"},
      {"letters before the minus", {nDecimal, 5}, "ab-1234", "-1234"},
      {"cut at MaxChars", {nDecimal, 3}, "987654", "987"},
      {"no minus without negatives", {nDecimal, 5, false}, "-42", "42"},
      // A zero-filled field takes no minus from the keyboard, nor from the clipboard.
      {"no minus with zero fill", {nDecimal, 5, true, true}, "-42", "42"},
      {"hex in upper case", {nHex, 6}, "0xff-zz-a0", "0FFA0"},
      {"binary", {nBinary, 8}, "1 0 2 1", "101"},
      {"nothing usable clears", {nDecimal, 5}, "abc", ""},
      {"hex up to 64 bits", {nHex, 18}, "FFFFFFFFFFFFFFFFFFFF", "FFFFFFFFFFFFFFFF"},
  };
  for (const auto& c : cases) {
    EditFixture f(c.field);
    f.model.SetValue(7);
    f.model.Enter();
    f.model.SetSelection(0, 0);  // pasting replaces the whole text, whatever the selection
    f.model.Paste(c.clipboard);
    EXPECT_EQ(f.model.Text(), c.text) << c.name;
    int64_t expected = 0;
    const std::string t = c.text;
    if (!t.empty() && t != "-") {
      expected = c.field.kind == nDecimal ? std::stoll(t)
                 : c.field.kind == nHex   ? static_cast<int64_t>(std::stoull(t, nullptr, 16))
                                          : std::stoll(t, nullptr, 2);
    }
    EXPECT_EQ(f.model.Value(), expected) << c.name;
  }

  // An empty clipboard changes nothing.
  EditFixture f;
  f.model.SetValue(7);
  f.model.Paste("");
  EXPECT_EQ(f.model.Value(), 7);
}

TEST(IntegerEditModelTest, AReadOnlyFieldTakesNoEdits) {
  EditFixture f;
  f.model.SetValue(42);
  f.model.Enter();
  f.model.ReadOnly = true;
  f.model.SetSelection(2, 0);
  EXPECT_FALSE(f.model.KeyPress('1'));
  EXPECT_FALSE(f.model.KeyPress(8));
  f.model.KeyDown(IntegerEditModel::Key::Up);
  f.model.KeyDown(IntegerEditModel::Key::Delete);
  f.model.Paste("99");
  f.model.SetSelection(0, 2);
  f.model.DeleteSelection();
  EXPECT_EQ(f.model.Text(), "42");
  EXPECT_EQ(f.model.Value(), 42);
  EXPECT_TRUE(f.changes.empty());
  // The program may still set the value.
  f.model.SetValue(5);
  EXPECT_EQ(f.model.Value(), 5);
}

TEST(IntegerEditModelTest, EnteringAndLeavingTheField) {
  EditFixture f({nHex, 4, true, true});
  f.model.SetValue(255);
  EXPECT_EQ(f.model.Text(), "00FF");
  f.model.Enter();
  EXPECT_EQ(f.model.Text(), "FF");
  EXPECT_EQ(f.view.sel_start, 0);
  EXPECT_EQ(f.view.sel_length, 2);
  f.model.KeyDown(IntegerEditModel::Key::Up);
  EXPECT_EQ(f.model.Text(), "0100");
  EXPECT_TRUE(f.model.Exit());
  EXPECT_EQ(f.model.Text(), "0100");

  // A zero shows as an empty field while editing; without ShowZero also after leaving.
  EditFixture zero;
  zero.model.Enter();
  EXPECT_EQ(zero.model.Text(), "");
  zero.model.Exit();
  EXPECT_EQ(zero.model.Text(), "    0");
  zero.model.SetShowZero(false);
  zero.model.Exit();
  EXPECT_EQ(zero.model.Text(), "");

  // Nine hexadecimal digits keep only the low 32 bits once the field is left.
  EditFixture wide({nHex, 9});
  wide.FocusAndType("100000001");
  EXPECT_EQ(wide.model.Value(), (int64_t{1} << 32) + 1);
  wide.model.Exit();
  EXPECT_EQ(wide.model.Text(), "        1");
  EXPECT_EQ(wide.model.Value(), 1);

  // Without AutoSelect the selection stays where it was.
  EditFixture noSelect;
  noSelect.model.AutoSelect = false;
  noSelect.model.SetValue(42);
  noSelect.model.Enter();
  noSelect.model.Click();
  EXPECT_EQ(noSelect.model.SelLength(), 0);
}

TEST(IntegerEditModelTest, ValidationCanKeepTheFocus) {
  EditFixture f;
  std::vector<int64_t> asked;
  f.model.OnValidate = [&](int64_t value, bool& ok) {
    asked.push_back(value);
    ok = value <= 100;
  };
  f.FocusAndType("500");
  EXPECT_FALSE(f.model.Exit());
  EXPECT_EQ(f.view.focus_kept, 1);
  f.model.Enter();
  f.Type("50");
  EXPECT_TRUE(f.model.Exit());
  EXPECT_EQ(f.view.focus_kept, 1);
  EXPECT_EQ(asked, (std::vector<int64_t>{500, 50}));
}

TEST(IntegerEditModelTest, ValueChangesAreReportedOncePerTextChange) {
  EditFixture f;
  f.FocusAndType("12");
  f.model.KeyPress(8);
  EXPECT_EQ(f.changes, (std::vector<std::pair<int64_t, int64_t>>{{0, 1}, {1, 12}, {12, 1}}));
  // Setting the value stores it before the text changes: no report.
  f.changes.clear();
  f.model.SetValue(30);
  EXPECT_TRUE(f.changes.empty());
  // A text that reads as the same value reports nothing.
  f.model.Enter();
  f.model.Paste("030");
  EXPECT_TRUE(f.changes.empty());
}

// Any sequence of keys, pastes and selections leaves a text that reads as the value in the
// field's notation and fits the field.
TEST(IntegerEditModelTest, EveryEditKeepsTheFieldANumberOfItsNotation) {
  const Field fields[] = {
      {nDecimal, 5},
      {nDecimal, 18},
      {nDecimal, 4, false},
      {nDecimal, 6, true, true},
      {nHex, 4},
      {nHex, 18},
      {nHex, 17, true, true},
      {nBinary, 8},
      {nBinary, 18, true, true, false},
  };
  const std::string alphabet = "0123456789-abcdefxyz F\b";
  std::mt19937 random(12345);
  for (const auto& field : fields) {
    EditFixture f(field);
    f.model.Enter();
    for (int step = 0; step < 3000; ++step) {
      const int size = static_cast<int>(f.model.Text().size());
      const unsigned action = random() % 10;
      if (action == 0) {
        std::string clip;
        for (unsigned n = random() % 24; n > 0; --n) clip += alphabet[random() % alphabet.size()];
        f.model.Paste(clip);
      } else if (action == 1) {
        f.model.KeyDown(random() % 2 ? IntegerEditModel::Key::Up : IntegerEditModel::Key::Down);
      } else if (action == 2) {
        const int start = static_cast<int>(random() % (size + 1));
        f.model.SetSelection(start, static_cast<int>(random() % (size - start + 1)));
      } else if (action == 3) {
        f.model.KeyDown(IntegerEditModel::Key::Delete);
      } else if (action == 4 && random() % 8 == 0) {
        f.model.Exit();
        f.model.Enter();
      } else {
        f.model.KeyPress(static_cast<unsigned char>(alphabet[random() % alphabet.size()]));
      }
      const std::string text = f.model.Text();
      ASSERT_TRUE(f.model.Accepts(text)) << "text '" << text << "' kind " << int(field.kind);
      ASSERT_EQ(f.view.shown, text);
      // Reading the text again gives the value.
      IntegerEditModel reader;
      reader.SetKind(field.kind);
      reader.SetMaxChars(field.max_chars);
      EXPECT_EQ(ErrorOf([&] { reader.SetText(text); }), "(no error)") << text;
      ASSERT_EQ(reader.Value(), f.model.Value()) << "text '" << text << "'";
    }
  }
}

}  // namespace
}  // namespace tessaly
