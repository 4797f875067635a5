// Writes the shell link fixtures of tests/data with the library's own Windows backend; run the
// Windows build of it under Wine: wine make_lnk_fixtures.exe <folder ending in "\">
//   link_notepad.lnk   to C:\windows\notepad.exe, with arguments
//   link_unicode.lnk   to a file whose name is outside ASCII
//   link_missing.lnk   to a program that does not exist
#include <windows.h>

#include <cstdio>
#include <string>

#include "library/files/files.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_lnk_fixtures <folder\\>\n");
    return 2;
  }
  const std::string folder = argv[1];
  const std::string unicode =
      "C:\\users\\Public\\\xC3\x9C"
      "bersicht \xE2\x82\xAC.txt";
  const HANDLE h = CreateFileW(L"C:\\users\\Public\\\u00DCbersicht \u20AC.txt", GENERIC_WRITE, 0,
                               nullptr, CREATE_ALWAYS, 0, nullptr);
  if (h != INVALID_HANDLE_VALUE) CloseHandle(h);
  tessaly::Files::CreateShortCut(folder, "C:\\windows\\notepad.exe", "link_notepad",
                                 "/p \"my notes.txt\"");
  tessaly::Files::CreateShortCut(folder, unicode, "link_unicode", "");
  tessaly::Files::CreateShortCut(folder, "C:\\nowhere\\missing.exe", "link_missing", "");
  for (const char* name : {"link_notepad", "link_unicode", "link_missing"}) {
    std::printf("%s -> %s\n", name, tessaly::Files::ShortCutTarget(folder + name).c_str());
  }
  return 0;
}
