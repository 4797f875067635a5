#include "app/desktop/core/session_handlers.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/errors.h"

namespace tessaly::app {
namespace {

// Records what the handlers asked of the window, and the handlers' own state at each call.
class RecordingWindow : public HandlerWindow {
 public:
  std::vector<std::string> calls;
  SessionHandlers* handlers = nullptr;

  void FlushLines() override { calls.push_back("flush"); }
  void ShowHandlerError(const std::string& message) override {
    calls.push_back("error: " + message + (handlers->MayClose() ? " (may close)" : ""));
  }
  void BeginDroppingInput() override { calls.push_back("begin dropping"); }
  void EndDroppingInput() override {
    calls.push_back(handlers->MayClose() ? "end dropping (may close)" : "end dropping");
  }
};

class SessionHandlersTest : public ::testing::Test {
 protected:
  SessionHandlersTest() { window_.handlers = &handlers_; }
  RecordingWindow window_;
  SessionHandlers handlers_{window_};
};

TEST_F(SessionHandlersTest, AUsersHandlerDropsInputAroundItAndKeepsTheWindowOpen) {
  handlers_.RunUser([&] {
    window_.calls.push_back("handler");
    EXPECT_TRUE(handlers_.Busy());
    EXPECT_TRUE(handlers_.DroppingInput());
    EXPECT_FALSE(handlers_.MayClose()) << "the run still needs its log writer";
  });
  EXPECT_EQ(window_.calls,
            (std::vector<std::string>{"begin dropping", "handler", "flush", "end dropping"}));
  EXPECT_FALSE(handlers_.Busy());
  EXPECT_FALSE(handlers_.DroppingInput());
  EXPECT_TRUE(handlers_.MayClose());
}

// A click the handler makes itself (--save-dir choosing a folder inside the start-up) runs inside
// the outer handler's dropping of input: it begins and ends once.
TEST_F(SessionHandlersTest, AHandlerInsideAnotherDropsInputOnceForBoth) {
  handlers_.RunUser([&] {
    handlers_.RunUser([&] { window_.calls.push_back("inner"); });
    EXPECT_TRUE(handlers_.DroppingInput());
    window_.calls.push_back("outer");
  });
  EXPECT_EQ(window_.calls, (std::vector<std::string>{"begin dropping", "inner", "flush", "outer",
                                                     "flush", "end dropping"}));
}

// What escapes a handler is shown, after the lines it wrote, and the program goes on; the system's
// own handlers (the window closing) drop no input.
TEST_F(SessionHandlersTest, AnEscapingErrorIsShownAfterTheLinesAndTheProgramGoesOn) {
  struct Case {
    const char* name;
    bool user;
    std::vector<std::string> calls;
  } cases[] = {
      {"started by the user", true,
       {"begin dropping", "flush", "error: Disk full", "end dropping"}},
      {"started by the system", false, {"flush", "error: Disk full (may close)"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    window_.calls.clear();
    const auto failing = [] { throw Error("Disk full"); };
    if (c.user) {
      EXPECT_NO_THROW(handlers_.RunUser(failing));
    } else {
      EXPECT_NO_THROW(handlers_.Run(failing));
    }
    EXPECT_EQ(window_.calls, c.calls);
    EXPECT_FALSE(handlers_.Busy());
    EXPECT_FALSE(handlers_.DroppingInput());
  }
}

}  // namespace
}  // namespace tessaly::app
