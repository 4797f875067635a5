// POSIX only: names resolve through nss_wrapper (preloaded, with its own host, user and group
// files), so the lookups need no network and see hosts made for the test.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "library/system/win_misc.h"
#include "tests/support/environment.h"
#include "tests/support/temp_dir.h"

namespace tessaly {
namespace {

// 12 addresses for one name, two for this computer, one with a reverse entry of its own.
std::string HostsFile() {
  std::string hosts;
  for (int i = 1; i <= 12; ++i) hosts += "10.20.0." + std::to_string(i) + " many.example.test\n";
  hosts += "10.20.1.1 testbox.corp.example.test testbox\n";
  hosts += "10.20.1.2 testbox.corp.example.test testbox\n";
  hosts += "10.20.2.7 reverse.example.test\n";
  return hosts;
}

TEST(NameLookups, ElevenOfTwelveAddressesCount) {
  EXPECT_EQ(WinMisc::IpFromName("many.example.test"), "10.20.0.11");
  EXPECT_EQ(WinMisc::IpFromName("reverse.example.test"), "10.20.2.7");
  EXPECT_EQ(WinMisc::IpFromName("unknown.example.test"), "");
}

TEST(NameLookups, ThisComputerGivesItsLastAddress) {
  EXPECT_EQ(WinMisc::IpAddress(), "10.20.1.2");
}

TEST(NameLookups, AddressesToNames) {
  EXPECT_EQ(WinMisc::IpToName("10.20.2.7"), "reverse.example.test");
  EXPECT_EQ(WinMisc::IpToName("10.20.9.9"), "");
  EXPECT_EQ(WinMisc::IpToName("10.20.2"), "many.example.test");  // short form: 10.20.0.2
  EXPECT_EQ(WinMisc::IpToName("no address"), "");
}

TEST(NameLookups, MachineNameIsCutToFifteenCharacters) {
  EXPECT_EQ(WinMisc::CurrentMachineName(), "testbox");
  testing::ScopedEnvironment name("NSS_WRAPPER_HOSTNAME", "averyverylonghostname");
  EXPECT_EQ(WinMisc::CurrentMachineName(), "averyverylongho");
}

TEST(NameLookups, DomainOfAccounts) {
  EXPECT_EQ(WinMisc::CurrentUserName(), "tessaly");
  const struct {
    std::string user, server, domain;
  } cases[] = {
      {"", "", "corp.example.test"},
      {" ", " ", "corp.example.test"},
      {"other", "", "corp.example.test"},
      {"tessaly", " testbox ", "corp.example.test"},
      {"someone@example.org", "", "example.org"},
      {"nobody-here", "", ""},
      {"tessaly", "otherhost", ""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(WinMisc::DomainName(c.user, c.server), c.domain) << c.user << "/" << c.server;
}

}  // namespace
}  // namespace tessaly

// The wrapper must be loaded before the program starts: without it this program writes the
// fixture files, runs itself again with the wrapper and passes on that run's result.
int main(int argc, char** argv) {
  // Listing the cases needs no fixture.
  const bool listing = argc > 1 && std::string(argv[1]).rfind("--gtest_list_tests", 0) == 0;
  if (!listing && std::getenv("TESSALY_NSS_FIXTURE") == nullptr) {
    const char* wrapper = "/usr/lib/x86_64-linux-gnu/libnss_wrapper.so";
    std::string preload = "libnss_wrapper.so";
    if (std::filesystem::exists(wrapper)) preload = wrapper;
    tessaly::testing::TempDir fixture;
    fixture.WriteFile("hosts", tessaly::HostsFile());
    fixture.WriteFile("passwd", "tessaly:x:" + std::to_string(geteuid()) + ":" +
                                    std::to_string(getegid()) +
                                    ":Test:/tmp:/bin/sh\nother:x:4242:4242:Other:/tmp:/bin/sh\n");
    fixture.WriteFile("group", "tessaly:x:" + std::to_string(getegid()) + ":\nother:x:4242:\n");
    setenv("TESSALY_NSS_FIXTURE", fixture.Path().c_str(), 1);
    setenv("LD_PRELOAD", preload.c_str(), 1);
    setenv("NSS_WRAPPER_HOSTS", (fixture / "hosts").c_str(), 1);
    setenv("NSS_WRAPPER_PASSWD", (fixture / "passwd").c_str(), 1);
    setenv("NSS_WRAPPER_GROUP", (fixture / "group").c_str(), 1);
    setenv("NSS_WRAPPER_HOSTNAME", "testbox", 1);
    // A sanitizer build wants its runtime loaded first, and cannot have libraries bound
    // deep.
    setenv("NSS_WRAPPER_DISABLE_DEEPBIND", "1", 1);
    const char* sanitizer = std::getenv("ASAN_OPTIONS");
    const std::string options =
        std::string(sanitizer ? sanitizer : "") + ":verify_asan_link_order=0";
    setenv("ASAN_OPTIONS", options.c_str(), 1);
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child == 0) {
      execv("/proc/self/exe", argv);
      std::perror("cannot run the test program again");
      _exit(127);
    }
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child) return 1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 1;
  }
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
