#include <cstring>
#include <exception>
#include <mutex>

#include "base/errors.h"
#include "library/system/win_misc.h"
#include "platform/message_box.h"
#include "platform/os_error.h"
#include "platform/process_info.h"
#include "platform/process_launch.h"

namespace tessaly {
namespace {

constexpr std::size_t kReadSize = 8192;

struct Seams {
  std::mutex lock;
  WinMisc::MessageDialog errorDialog;
  WinMisc::MessageDialog messageBox;
  std::function<void()> processMessages;
};

Seams& TheSeams() {
  static Seams seams;
  return seams;
}

template <typename T>
T Copy(T Seams::*member) {
  std::lock_guard lock(TheSeams().lock);
  return TheSeams().*member;
}

// Shows a message through the installed dialog; without one through the system's own box, so a
// program without windows of its own still shows it.
void Show(WinMisc::MessageDialog Seams::*member, const std::string& message) {
  if (const auto dialog = Copy(member)) {
    dialog(message);
    return;
  }
  const bool isError = member == &Seams::errorDialog;
  platform::ShowMessageBox(isError ? "Error" : platform::ExecutablePath().stem().string(), message,
                           isError);
}

void ProcessMessages() {
  if (const auto process = Copy(&Seams::processMessages)) process();
}

bool IsBlank(const std::string& s) {
  return s.find_first_not_of(' ') == std::string::npos;
}

// A byte that is the same in UTF-8 and ends no line.
constexpr bool IsPlain(unsigned char b) {
  return b != 0 && b != '\r' && b != '\n' && b < 0x80;
}

bool AllPlain(const char* bytes, std::size_t size) {
  unsigned char special = 0;
  for (std::size_t k = 0; k < size; ++k) {
    const auto b = static_cast<unsigned char>(bytes[k]);
    special |= static_cast<unsigned char>((b & 0x80) | (b == 0) | (b == '\r'));
  }
  return special == 0;
}

// Builds the lines of console output as its pieces arrive, with the same result as splitting
// all of it at once: a CR LF split between two pieces is still one break.
class LineCollector {
 public:
  explicit LineCollector(std::vector<std::string>& lines) : lines_(lines) {}

  void Append(const char* bytes, std::size_t size) {
    for (std::size_t i = 0; i < size;) {
      const auto b = static_cast<unsigned char>(bytes[i]);
      if (b == '\n' && afterCr_) {
        afterCr_ = false;
        ++i;
        continue;
      }
      afterCr_ = false;
      if (b == '\r' || b == '\n') {
        if (!open_) lines_.emplace_back();
        open_ = false;
        afterCr_ = b == '\r';
        ++i;
        continue;
      }
      if (b == 0) {
        ++i;
        continue;
      }
      if (!open_) lines_.emplace_back(), open_ = true;
      std::string& line = lines_.back();
      if (b < 0x80) {
        // A run of bytes that stand for themselves goes in one piece: most often all up to the
        // next line feed, checked in one pass the compiler can vectorise.
        const void* feed = std::memchr(bytes + i, '\n', size - i);
        std::size_t end =
            feed ? static_cast<std::size_t>(static_cast<const char*>(feed) - bytes) : size;
        if (!AllPlain(bytes + i, end - i)) {
          end = i + 1;
          while (end < size && IsPlain(static_cast<unsigned char>(bytes[end]))) ++end;
        }
        line.append(bytes + i, end - i);
        i = end;
      } else {
        // The character with the byte's code, U+0080..U+00FF, in UTF-8.
        line += static_cast<char>(0xC0 | (b >> 6));
        line += static_cast<char>(0x80 | (b & 0x3F));
        ++i;
      }
    }
  }

 private:
  std::vector<std::string>& lines_;
  bool open_ = false;     // the last entry is a line still being read
  bool afterCr_ = false;  // a line feed now only completes a CR LF
};

}  // namespace

std::string WinMisc::ExecCommandLine(const std::string& AExecApplication,
                                     const std::string& AParams) {
  if (IsBlank(AParams)) return AExecApplication;
  if (AParams[0] == ' ') return "\"" + AExecApplication + "\"" + AParams;
  return "\"" + AExecApplication + "\" " + AParams;
}

bool WinMisc::Execute(const std::string& AExecApplication, uint32_t& AExitErrCode,
                      const std::string& ARunInFolder, const std::string& AParams,
                      bool AWaitForTerminate, uint32_t AWindowStyle) {
  AExitErrCode = 0;
  const auto result =
      platform::LaunchProcess(ExecCommandLine(AExecApplication, AParams),
                              IsBlank(ARunInFolder) ? std::string() : ARunInFolder,
                              static_cast<uint16_t>(AWindowStyle & 0xFFFF), AWaitForTerminate);
  if (result.processId == 0) {
    AExitErrCode = result.error;
    return false;
  }
  if (result.exitCode) AExitErrCode = *result.exitCode;
  return true;
}

uint32_t WinMisc::ExecuteP(const std::string& AExecApplication, uint32_t& AExitErrCode,
                           const std::string& ARunInFolder, const std::string& AParams,
                           uint32_t AWindowStyle) {
  AExitErrCode = 0;
  const auto result = platform::LaunchProcess(ExecCommandLine(AExecApplication, AParams),
                                              IsBlank(ARunInFolder) ? std::string() : ARunInFolder,
                                              static_cast<uint16_t>(AWindowStyle & 0xFFFF), false);
  if (result.processId == 0) AExitErrCode = result.error;
  return result.processId;
}

void WinMisc::ExecConsolePipe(const std::string& AConsoleCommand, std::vector<std::string>& AList) {
  AList.clear();
  ProcessMessages();
  auto start = platform::StartConsoleCommand(AConsoleCommand);
  switch (start.failure) {
    case platform::ConsoleFailure::kOutputPipe:
      throw Error("Unable to create Output Pipe");
    case platform::ConsoleFailure::kInputPipe:
      throw Error("Unable to create Input Pipe");
    case platform::ConsoleFailure::kProcess:
      Show(&Seams::messageBox, "Unable to CreateProcess() - " + ErrToStr(start.error, false));
      return;
    case platform::ConsoleFailure::kNone:
      break;
  }
  ProcessMessages();
  // The lines grow with each piece rather than being split anew from all the text so far.
  LineCollector lines(AList);
  char buffer[kReadSize];
  try {
    while (const std::size_t n = start.output->Read(buffer, sizeof buffer)) {
      lines.Append(buffer, n);
      ProcessMessages();
    }
  } catch (const std::exception& e) {
    // What failed while reading is shown, not raised; the lines read so far stay.
    Show(&Seams::messageBox, e.what());
  }
}

std::string WinMisc::ErrToStr(int32_t AErrorNum, bool AShowDialog) {
  const int code = AErrorNum == 0 ? platform::LastOsError() : AErrorNum;
  std::string text = platform::SystemErrorText(code);
  while (!text.empty() && (static_cast<unsigned char>(text.back()) <= ' ' || text.back() == '.')) {
    text.pop_back();
  }
  if (AShowDialog)
    Show(&Seams::errorDialog, "Windows Error " + std::to_string(code) + "\r\n" + text);
  return text;
}

void WinMisc::SetErrorDialog(MessageDialog dialog) {
  std::lock_guard lock(TheSeams().lock);
  TheSeams().errorDialog = std::move(dialog);
}

void WinMisc::SetMessageBox(MessageDialog dialog) {
  std::lock_guard lock(TheSeams().lock);
  TheSeams().messageBox = std::move(dialog);
}

void WinMisc::SetProcessMessages(std::function<void()> processMessages) {
  std::lock_guard lock(TheSeams().lock);
  TheSeams().processMessages = std::move(processMessages);
}

}  // namespace tessaly
