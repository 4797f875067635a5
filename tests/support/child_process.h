#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace tessaly::testing {

// A program the test started. The destructor kills it and collects it, so no test leaves a
// process behind; Release() hands that duty over (to a process that outlives its starter).
class ChildProcess {
 public:
  // Throws when the program cannot be started.
  ChildProcess(const std::filesystem::path& program, const std::vector<std::string>& arguments);
  ~ChildProcess();
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  uint32_t Pid() const { return pid_; }
  // Waits for the end and collects the process, after which its identifier is free again.
  void Wait();
  // Ends the process at once, then waits as above.
  void Kill();
  void Release();

 private:
  uint32_t pid_ = 0;
  void* handle_ = nullptr;  // the Windows process handle
  bool done_ = false;
};

}  // namespace tessaly::testing
