// Printer settings that name a file by the ending of its name (".txt",
// ".pdf") take the report converted instead of as raw bytes. The console
// renders no pages: the program that can gives the channel its forms.
#pragma once

#include <string>
#include <string_view>

namespace console {

class PrinterForms {
 public:
  enum class Kind {
    Raw,     // the bytes as they are
    Append,  // converted, then appended like a raw file (Convert)
    Store,   // converted and stored by the form itself (Store)
  };
  virtual ~PrinterForms() = default;
  // What a file path's ending asks for.
  virtual Kind KindOf(std::string_view path) const = 0;
  // The bytes to append for `report`; false with a reason when it fails.
  virtual bool Convert(std::string_view report, std::string& bytes, std::string& reason) const = 0;
  // Stores `report` at `path`; "" or why it failed.
  virtual std::string Store(const std::string& path, std::string_view report) const = 0;
};

}  // namespace console
