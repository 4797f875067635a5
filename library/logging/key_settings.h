#pragma once

#include <string>
#include <string_view>

// The built-in keys of the log writer and the text cipher are deployment settings: each is read
// from an environment variable when a writer or cipher is made, so a site can change the keys
// without rebuilding. An unset or empty variable selects the built-in value.
namespace tessaly::keys {

// The key a new TLogWriter enciphers its lines with (its EncryptionKey after construction).
inline constexpr const char* kLogKeyVariable = "TESSALY_LOG_KEY";
inline constexpr std::string_view kBuiltInLogKey =
    "Hq5Vw2Kp8Xn3Jr7Tb4Yc9Gm6Fs1Ld0Ze8Ux5Ao2Wi7Ek4Pv3Rj6Nt9Q";

// The key a TTextCipher falls back to when it is given an empty key.
inline constexpr const char* kCipherKeyVariable = "TESSALY_CIPHER_KEY";
inline constexpr std::string_view kBuiltInCipherKey =
    "Six gold Owls sang while a Daisy slept alone";

// The current value of the setting: the variable's value, or the built-in key.
std::string LogWriterDefaultKey();
std::string CipherDefaultKey();

}  // namespace tessaly::keys
