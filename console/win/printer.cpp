// The printer channel's Windows part: LPT1 and other devices opened (never
// created), files appended to.
#include "console/printer/printer.h"

#include <windows.h>

#include <string>

#include "console/win/handle_io.h"
#include "lang/tr.h"

namespace console {

const char* const kDefaultPrinter = "LPT1";

namespace {

// How long a device write waits before it asks whether to stop.
constexpr DWORD kSliceMs = 50;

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
  if (err == ERROR_CANCELLED) return Fail(std::string(lang::Tr(kPrintStopped)));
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

}  // namespace console
