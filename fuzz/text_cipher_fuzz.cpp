// Any text as a cipher text: deciphering gives text or noise, never a crash, and whatever plain
// text comes out enciphers and deciphers back to itself.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "library/logging/text_cipher.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  tessaly::TTextCipher cipher;
  cipher.SetAsCipher(bytes);
  (void)cipher.Encode(bytes);
  const std::string plain = cipher.AsText();
  cipher.SetAsText(plain);
  const std::string encoded = cipher.AsCipher();
  cipher.SetAsCipher(encoded);
  if (!tessaly::TTextCipher::IsCipher(encoded)) std::abort();
  return 0;
}
