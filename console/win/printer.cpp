// The printer channel's Windows part: LPT1 and other devices opened (never
// created), files appended to, and "|command" run by cmd.exe /c in a job of
// its own with the report on its standard input.
#include "console/printer/printer.h"

#include <windows.h>

#include <string>
#include <thread>
#include <utility>

#include "console/win/handle_io.h"

namespace console {

const char* const kDefaultPrinter = "LPT1";

namespace {

// How long a command delivery waits before it asks whether to stop.
constexpr DWORD kSliceMs = 50;

std::wstring Wide(const std::string& s) {
  if (s.empty()) return {};
  // The environment's bytes are in the system's code page.
  const int n = ::MultiByteToWideChar(CP_ACP, 0, s.data(), static_cast<int>(s.size()), nullptr, 0);
  std::wstring w(static_cast<std::size_t>(n), L'\0');
  ::MultiByteToWideChar(CP_ACP, 0, s.data(), static_cast<int>(s.size()), w.data(), n);
  return w;
}

// A device (LPT1, COM2, PRN, NUL, or a \\.\ name) is opened only if it is
// there: a file of that name would swallow the report.
bool IsDeviceName(const std::string& target) {
  if (target.rfind("\\\\.\\", 0) == 0) return true;
  std::string name;
  for (char c : target) name += static_cast<char>(c >= 'a' && c <= 'z' ? c - 32 : c);
  if (!name.empty() && name.back() == ':') name.pop_back();
  if (name == "PRN" || name == "NUL" || name == "AUX") return true;
  return name.size() == 4 && (name.rfind("LPT", 0) == 0 || name.rfind("COM", 0) == 0) &&
         name[3] >= '1' && name[3] <= '9';
}

// Owns one handle; closed when it goes out of scope.
class UniqueHandle {
 public:
  UniqueHandle() = default;
  explicit UniqueHandle(HANDLE h) : h_(h == INVALID_HANDLE_VALUE ? nullptr : h) {}
  ~UniqueHandle() { Reset(); }
  UniqueHandle(UniqueHandle&& o) noexcept : h_(std::exchange(o.h_, nullptr)) {}
  UniqueHandle& operator=(UniqueHandle&& o) noexcept {
    if (this != &o) {
      Reset();
      h_ = std::exchange(o.h_, nullptr);
    }
    return *this;
  }
  UniqueHandle(const UniqueHandle&) = delete;
  UniqueHandle& operator=(const UniqueHandle&) = delete;
  HANDLE Get() const { return h_; }
  explicit operator bool() const { return h_ != nullptr; }
  void Reset() {
    if (h_ != nullptr) ::CloseHandle(h_);
    h_ = nullptr;
  }
  // Closes now; false when the close failed (a device may only report a
  // lost write then).
  bool Close() {
    const HANDLE h = h_;
    h_ = nullptr;
    return h == nullptr || ::CloseHandle(h);
  }

 private:
  HANDLE h_ = nullptr;
};

// A command started for one printout, in a job that ends everything it
// started when the job is closed.
struct CommandRun {
  UniqueHandle job;
  UniqueHandle process;
  UniqueHandle input;   // the report, to the command's standard input
  UniqueHandle output;  // its standard output and error, kept off the screen
};

// Starts cmd.exe /c command with pipes on its input and output; 0 or the
// error code.
DWORD Spawn(const std::string& command, CommandRun& run) {
  SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
  HANDLE inRead = nullptr, inWrite = nullptr, outRead = nullptr, outWrite = nullptr;
  if (!::CreatePipe(&inRead, &inWrite, &inherit, 0)) return ::GetLastError();
  UniqueHandle childIn(inRead);
  run.input = UniqueHandle(inWrite);
  if (!::CreatePipe(&outRead, &outWrite, &inherit, 0)) return ::GetLastError();
  UniqueHandle childOut(outWrite);
  run.output = UniqueHandle(outRead);
  // Only the command's ends are inherited.
  ::SetHandleInformation(inWrite, HANDLE_FLAG_INHERIT, 0);
  ::SetHandleInformation(outRead, HANDLE_FLAG_INHERIT, 0);

  run.job = UniqueHandle(::CreateJobObjectW(nullptr, nullptr));
  if (!run.job) return ::GetLastError();
  JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits{};
  limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
  ::SetInformationJobObject(run.job.Get(), JobObjectExtendedLimitInformation, &limits,
                            sizeof limits);

  STARTUPINFOW si{};
  si.cb = sizeof si;
  si.dwFlags = STARTF_USESTDHANDLES;
  si.hStdInput = childIn.Get();
  si.hStdOutput = childOut.Get();
  si.hStdError = childOut.Get();
  PROCESS_INFORMATION pi{};
  std::wstring line = L"cmd.exe /c " + Wide(command);
  // No console of its own, started held so that it is in the job before it
  // can start anything.
  if (!::CreateProcessW(nullptr, line.data(), nullptr, nullptr, TRUE,
                        CREATE_NO_WINDOW | CREATE_SUSPENDED, nullptr, nullptr, &si, &pi))
    return ::GetLastError();
  run.process = UniqueHandle(pi.hProcess);
  ::AssignProcessToJobObject(run.job.Get(), pi.hProcess);
  ::ResumeThread(pi.hThread);
  ::CloseHandle(pi.hThread);
  return 0;
}

// What the pump saw.
struct PumpResult {
  std::string output;  // the last of what the command wrote
  DWORD writeErr = 0;  // why the report did not all go in, if so
  bool stopped = false;
};

// Feeds the report and drains the command's output on threads of their own
// (a command that talks a lot while it reads cannot wedge both sides), until
// the command exits or stop says so; then the job ends what is left of it,
// which also ends both pipes.
PumpResult Pump(CommandRun& run, std::string_view report, const PrinterStop& stop) {
  PumpResult res;
  std::thread feeder([&] {
    res.writeErr = WriteAllToHandle(run.input.Get(), report);  // broken pipe: it stopped reading
    run.input.Reset();
  });
  std::thread drainer([&] {
    constexpr std::size_t kKeepOutput = 4096;
    char chunk[1024];
    DWORD got = 0;
    while (::ReadFile(run.output.Get(), chunk, sizeof chunk, &got, nullptr) && got > 0) {
      res.output.append(chunk, got);
      if (res.output.size() > 2 * kKeepOutput) res.output.erase(0, res.output.size() - kKeepOutput);
    }
  });
  while (::WaitForSingleObject(run.process.Get(), kSliceMs) == WAIT_TIMEOUT) {
    if (stop && stop()) {
      res.stopped = true;
      break;
    }
  }
  // The printout is over: whatever the command left running goes, and with
  // it the last holders of the pipes.
  ::TerminateJobObject(run.job.Get(), 1);
  run.job.Reset();
  feeder.join();
  drainer.join();
  return res;
}

// What a device write on its own thread needs and leaves.
struct DeviceWrite {
  HANDLE h;
  std::string_view bytes;
  DWORD err = 0;
};

DWORD WINAPI WriteOnItsThread(void* context) {
  auto* w = static_cast<DeviceWrite*>(context);
  w->err = WriteAllToHandle(w->h, w->bytes);
  return 0;
}

// Writes to a device (a printer port, a pipe) on a thread of its own, so
// that a printer that stops taking bytes can be given up on: stop is asked
// every kSliceMs, and when it says so the write is cancelled
// (ERROR_CANCELLED). 0 or the error code.
DWORD WriteToDevice(HANDLE h, std::string_view bytes, const PrinterStop& stop) {
  DeviceWrite w{h, bytes};
  UniqueHandle thread(::CreateThread(nullptr, 0, WriteOnItsThread, &w, 0, nullptr));
  if (!thread) return WriteAllToHandle(h, bytes);
  bool stopped = false;
  while (::WaitForSingleObject(thread.Get(), kSliceMs) == WAIT_TIMEOUT) {
    if (!stopped && stop && stop()) {
      stopped = true;
      ::CancelSynchronousIo(thread.Get());
    } else if (stopped) {
      ::CancelSynchronousIo(thread.Get());  // a write begun just after the first cancel
    }
  }
  return stopped ? ERROR_CANCELLED : w.err;
}

}  // namespace

// The device or file of an opening.
struct PrinterChannel::Device {
  UniqueHandle h;
  bool regular = false;  // a file on a disk (else a device)
  LARGE_INTEGER startSize{};
};

void PrinterChannel::DeviceDeleter::operator()(Device* d) const { delete d; }

PrinterResult PrinterChannel::OpenPath() {
  const bool deviceName = IsDeviceName(target_.text);
  // Appending data only, so several printouts to one file follow one another.
  UniqueHandle h(
      ::CreateFileW(Wide(target_.text).c_str(), deviceName ? GENERIC_WRITE : FILE_APPEND_DATA,
                    FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                    deviceName ? OPEN_EXISTING : OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!h) return Fail(SystemErrorText(::GetLastError()));
  std::unique_ptr<Device, DeviceDeleter> device(new Device);
  device->regular = ::GetFileType(h.Get()) == FILE_TYPE_DISK;
  if (device->regular) ::GetFileSizeEx(h.Get(), &device->startSize);
  device->h = std::move(h);
  device_ = std::move(device);
  return PrinterResult::Ok;
}

PrinterResult PrinterChannel::DeliverToFile(const PrinterStop& stop) {
  UniqueHandle& h = device_->h;
  const DWORD err =
      device_->regular ? WriteAllToHandle(h.Get(), buffer_) : WriteToDevice(h.Get(), buffer_, stop);
  if (err == ERROR_CANCELLED) return Fail(kPrintStopped);
  if (err != 0) {
    // A file holds only whole reports: what part of this one got in goes.
    // (Appending, the handle cannot cut; a second one can.)
    if (device_->regular) {
      h.Reset();
      UniqueHandle cut(::CreateFileW(Wide(target_.text).c_str(), GENERIC_WRITE,
                                     FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                     FILE_ATTRIBUTE_NORMAL, nullptr));
      if (cut && ::SetFilePointerEx(cut.Get(), device_->startSize, nullptr, FILE_BEGIN))
        ::SetEndOfFile(cut.Get());
    }
    return Fail(SystemErrorText(err));
  }
  if (!h.Close()) return Fail(SystemErrorText(::GetLastError()));
  return PrinterResult::Ok;
}

PrinterResult PrinterChannel::DeliverToCommand(const PrinterStop& stop) {
  CommandRun run;
  if (const DWORD err = Spawn(target_.text, run)) return Fail(SystemErrorText(err));
  const PumpResult pumped = Pump(run, buffer_, stop);
  if (pumped.stopped) return Fail(kPrintStopped);
  DWORD code = 0;
  if (!::GetExitCodeProcess(run.process.Get(), &code))
    return Fail(SystemErrorText(::GetLastError()));
  std::string reason;
  if (code != 0) {
    reason = "prikaz skoncil s kodem " + std::to_string(code);
  } else if (pumped.writeErr != 0) {
    reason = SystemErrorText(pumped.writeErr);  // it ended well but did not take it all
  } else {
    return PrinterResult::Ok;
  }
  if (const std::string said = CommandLastLine(pumped.output); !said.empty())
    reason += " (" + said + ")";
  return Fail(std::move(reason));
}

// The Windows build has no form that stores the report through a program
// (its ".pdf" form fails before one is asked for); should a form ask, the
// printout fails rather than run something this part cannot stop.
PrinterResult PrinterChannel::DeliverToProgram(const FormProgram& program, const PrinterStop&) {
  return Fail(program.name + " na Windows neni k dispozici");
}

}  // namespace console
