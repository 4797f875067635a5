#include "library/logging/text_cipher.h"

#include <atomic>
#include <chrono>

#include "base/text.h"
#include "library/logging/key_settings.h"

namespace tessaly {
namespace {

constexpr std::string_view kMarker = "*VDC";
constexpr std::size_t kMinCipherLength = 9;  // marker, decoy, salt, checksum, end mark

bool IsCipherCharacter(unsigned char c) {
  return c == '*' || (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The byte written by the two hex digits at text[at], or -1 when either is not a hex digit.
int HexByte(std::string_view text, std::size_t at) {
  const int high = HexValue(text[at]);
  const int low = HexValue(text[at + 1]);
  return high < 0 || low < 0 ? -1 : high * 16 + low;
}

std::mt19937 ClockSeededGenerator() {
  // Two ciphers made within one clock tick still get different sequences.
  static std::atomic<std::uint32_t> instances{0};
  const auto ticks = std::chrono::high_resolution_clock::now().time_since_epoch().count();
  std::seed_seq seed{static_cast<std::uint32_t>(ticks), static_cast<std::uint32_t>(ticks >> 32),
                     instances.fetch_add(1, std::memory_order_relaxed)};
  return std::mt19937(seed);
}

}  // namespace

TTextCipher::TTextCipher(std::string_view AEncryptKey)
    : default_key_(keys::CipherDefaultKey()), random_(ClockSeededGenerator()) {
  SetEncryptKey(AEncryptKey);
}

void TTextCipher::SetEncryptKey(std::string_view value) {
  FKey = value.empty() ? default_key_ : std::string(value);
  key_units_ = text::Utf8ToUtf16(FKey);
  FKeyLen = static_cast<int>(key_units_.size());
}

bool TTextCipher::IsCipher(std::string_view AText) {
  if (!AText.starts_with(kMarker) || !AText.ends_with('*')) return false;
  // The marker and the end mark are ASCII, so only the length needs counting in code units.
  return text::Utf8ToUtf16(AText).size() >= kMinCipherLength;
}

char TTextCipher::RandomLetter() {
  const char letter = static_cast<char>('a' + std::uniform_int_distribution<int>(0, 25)(random_));
  return std::bernoulli_distribution(0.5)(random_) ? static_cast<char>(letter - 'a' + 'A') : letter;
}

void TTextCipher::AppendHexByte(std::string& out, std::uint8_t value) {
  static constexpr char kDigits[] = "0123456789abcdef";
  for (const int nibble : {value >> 4, value & 0x0F}) {
    char digit = kDigits[nibble];
    if (nibble >= 10 && std::bernoulli_distribution(0.5)(random_)) digit = digit - 'a' + 'A';
    out += digit;
  }
}

void TTextCipher::SetAsText(std::string_view value) {
  const std::u16string plain = text::Utf8ToUtf16(value);
  const char decoy = RandomLetter();
  const char salt = RandomLetter();
  const auto saltCode = static_cast<std::uint8_t>(salt);

  std::string cipher;
  cipher.reserve(2 * plain.size() + kMinCipherLength);
  cipher += kMarker;
  cipher += decoy;
  cipher += salt;
  std::uint8_t sum = 0;
  std::size_t k = 0;
  for (const char16_t unit : plain) {
    const auto b = static_cast<std::uint8_t>(unit & 0xFF);
    sum = static_cast<std::uint8_t>(sum + b);
    AppendHexByte(cipher, static_cast<std::uint8_t>(b ^ (key_units_[k] & 0xFF) ^ saltCode));
    k = (k + 1) % key_units_.size();
  }
  AppendHexByte(cipher, sum);
  cipher += '*';

  FAsText = std::string(value);
  FAsCipher = std::move(cipher);
}

void TTextCipher::SetAsCipher(std::string_view value) {
  // Every character kept is ASCII, and a UTF-8 byte below 0x80 is always a whole character, so
  // filtering the bytes keeps exactly the characters below U+0100 that may occur.
  FAsCipher.clear();
  for (const char c : value) {
    if (IsCipherCharacter(static_cast<unsigned char>(c))) FAsCipher += c;
  }
  if (!IsCipher(FAsCipher)) {
    FAsText = NoiseText();
    return;
  }

  const std::size_t length = FAsCipher.size();
  const std::size_t count = (length - kMinCipherLength) / 2;
  const auto saltCode = static_cast<std::uint8_t>(FAsCipher[5]);
  const int checksum = HexByte(FAsCipher, length - 3);

  std::u16string plain;
  plain.reserve(count);
  std::uint8_t sum = 0;
  bool valid = checksum >= 0;
  std::size_t k = 0;
  for (std::size_t j = 0, p = 6; valid && j < count; ++j, p += 2) {
    const int pair = HexByte(FAsCipher, p);
    if (pair < 0) {
      valid = false;
      break;
    }
    const auto code = static_cast<std::uint8_t>((key_units_[k] & 0xFF) ^ pair ^ saltCode);
    plain += static_cast<char16_t>(code);
    sum = static_cast<std::uint8_t>(sum + code);
    k = (k + 1) % key_units_.size();
  }
  FAsText = valid && checksum == sum ? text::Utf16ToUtf8(plain) : NoiseText();
}

std::string TTextCipher::Encode(std::string_view AText) {
  if (IsCipher(AText)) {
    SetAsCipher(AText);
    return FAsText;
  }
  SetAsText(AText);
  return FAsCipher;
}

std::string TTextCipher::NoiseText() {
  const std::size_t length = FAsCipher.size();
  const std::size_t extra =
      length == 0 ? 0 : std::uniform_int_distribution<std::size_t>(0, length - 1)(random_);
  std::uniform_int_distribution<int> printable(32, 121);  // blank through "y"
  std::string noise(extra + length / 4 + 2, ' ');
  for (char& c : noise) c = static_cast<char>(printable(random_));
  return noise;
}

}  // namespace tessaly
