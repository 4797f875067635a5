// Any bytes as an INI file: reading and writing back must give the same bytes (UTF-16 files
// aside, where damaged surrogates are replaced), and an edit must not break the next read.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "library/files/ini_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  auto doc = tessaly::IniDocument::Parse(bytes);
  if (doc.FileEncoding() != tessaly::IniDocument::Encoding::kUtf16Le && doc.Serialize() != bytes) {
    std::abort();
  }
  doc.Set("FORM", "Testing Access", "OK");
  auto reread = tessaly::IniDocument::Parse(doc.Serialize());
  if (reread.Get("form", "testing access") != "OK") std::abort();
  if (!reread.Remove("FORM", "Testing Access")) std::abort();
  // The file may hold the key more than once; each removal takes only the first line (as
  // Windows does), so the key is gone once every copy has been removed, and only then.
  for (std::size_t removals = 1; reread.Get("FORM", "Testing Access"); ++removals) {
    if (removals > size || !reread.Remove("FORM", "Testing Access")) std::abort();
  }
  if (tessaly::IniDocument::Parse(reread.Serialize()).Get("FORM", "Testing Access")) std::abort();
  return 0;
}
