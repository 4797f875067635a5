#include "tests/support/child_process.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <stdexcept>

extern char** environ;

namespace tessaly::testing {

ChildProcess::ChildProcess(const std::filesystem::path& program,
                           const std::vector<std::string>& arguments) {
  std::vector<std::string> texts{program.string()};
  texts.insert(texts.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  for (auto& text : texts) argv.push_back(text.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  if (posix_spawn(&pid, texts[0].c_str(), nullptr, nullptr, argv.data(), environ) != 0)
    throw std::runtime_error("cannot start " + texts[0]);
  pid_ = static_cast<uint32_t>(pid);
}

ChildProcess::~ChildProcess() {
  Kill();
}

void ChildProcess::Wait() {
  if (done_) return;
  done_ = true;
  int status = 0;
  waitpid(static_cast<pid_t>(pid_), &status, 0);
}

void ChildProcess::Kill() {
  if (done_) return;
  kill(static_cast<pid_t>(pid_), SIGKILL);
  Wait();
}

void ChildProcess::Release() {
  done_ = true;
}

}  // namespace tessaly::testing
