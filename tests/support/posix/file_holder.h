#pragma once

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

namespace tessaly::testing {

// A child process that opens a file and keeps it open until released (or destroyed): another
// program holding the file, as a test needs it.
class FileHolder {
 public:
  explicit FileHolder(const std::string& path) {
    int toChild[2], ready[2];
    if (pipe(toChild) != 0 || pipe(ready) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      close(toChild[1]);
      close(ready[0]);
      const int fd = open(path.c_str(), O_RDONLY);
      const char ok = fd >= 0 ? 'y' : 'n';
      if (write(ready[1], &ok, 1) != 1) _exit(1);
      char c;
      while (read(toChild[0], &c, 1) < 0) {
      }
      _exit(0);
    }
    close(toChild[0]);
    close(ready[1]);
    go_ = toChild[1];
    char ok = 'n';
    opened_ = read(ready[0], &ok, 1) == 1 && ok == 'y';
    close(ready[0]);
  }
  ~FileHolder() { Release(); }
  FileHolder(const FileHolder&) = delete;
  FileHolder& operator=(const FileHolder&) = delete;

  bool Opened() const { return opened_; }
  void Release() {
    if (pid_ <= 0) return;
    close(go_);
    waitpid(pid_, nullptr, 0);
    pid_ = -1;
  }

 private:
  pid_t pid_ = -1;
  int go_ = -1;
  bool opened_ = false;
};

}  // namespace tessaly::testing
