// coilprint: a printer byte stream (ESC/P) to PDF or plain text.
//   coilprint [--text] [--paper a4|letter] [-o FILE] [FILE...]
//   coilprint --append [--paper a4|letter] -o FILE.pdf [FILE...]
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "console/posix/posix_io.h"
#include "printout/escp.h"
#include "printout/file_io.h"
#include "printout/paper.h"
#include "printout/pdf.h"
#include "printout/text.h"

namespace {

constexpr const char* kUsage =
    "Usage: coilprint [--text] [--paper a4|letter] [-o FILE] [FILE...]\n"
    "       coilprint --append [--paper a4|letter] -o FILE [FILE...]\n"
    "Lays out a printer byte stream (ESC/P) as a 9-pin printer prints it and\n"
    "writes it as PDF (the default) or as plain text.\n"
    "\n"
    "  --text             plain text (UTF-8) instead of PDF\n"
    "  --paper a4|letter  paper size (default: the locale's, else A4)\n"
    "  -o FILE            write to FILE instead of standard output\n"
    "  --append           add the pages after those of the PDF file given with -o\n"
    "                     (made if missing); the file is replaced whole or not at all\n"
    "  --help             show this help and end\n"
    "  --version          show the version and end\n"
    "\n"
    "The FILEs are read one after the other; none, or \"-\", reads standard input.\n";

void Say(const std::string& text) { std::fprintf(stderr, "coilprint: %s\n", text.c_str()); }

// Stopped while appending (potcore's Esc ends its printout so), the new
// file that was not yet renamed goes too.
void OnStopSignal(int sig) {
  printout::RemovePendingPdfTemp();
  ::signal(sig, SIG_DFL);
  ::raise(sig);
}

int Usage(const std::string& text) {
  Say(text);
  std::fputs("Try 'coilprint --help'.\n", stderr);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  bool text = false;
  bool append = false;
  printout::Paper paper = printout::LocalePaper();
  std::string output;
  std::vector<std::string> inputs;
  bool options = true;
  for (int i = 1; i < argc; ++i) {
    const std::string_view a = argv[i];
    if (options && a == "--") {
      options = false;
    } else if (options && a == "--help") {
      std::fputs(kUsage, stdout);
      return 0;
    } else if (options && a == "--version") {
      std::printf("coilprint %s\n", COIL_VERSION);
      return 0;
    } else if (options && a == "--text") {
      text = true;
    } else if (options && a == "--append") {
      append = true;
    } else if (options && (a == "--paper" || a.starts_with("--paper="))) {
      std::string_view name;
      if (a == "--paper") {
        if (++i == argc) return Usage("--paper needs a4 or letter");
        name = argv[i];
      } else {
        name = a.substr(8);
      }
      const auto p = printout::PaperNamed(name);
      if (!p) return Usage("unknown paper '" + std::string(name) + "' (a4 or letter)");
      paper = *p;
    } else if (options && a.starts_with("-o")) {
      if (a.size() > 2) {
        output = a.substr(2);
      } else {
        if (++i == argc) return Usage("-o needs a file name");
        output = argv[i];
      }
      if (output.empty()) return Usage("-o needs a file name");
    } else if (options && a.size() > 1 && a[0] == '-') {
      return Usage("unknown option '" + std::string(a) + "'");
    } else {
      inputs.emplace_back(a);
    }
  }
  if (inputs.empty()) inputs.emplace_back("-");
  if (append && text) return Usage("--append adds PDF pages; it does not go with --text");
  if (append && output.empty()) return Usage("--append needs -o FILE");

  // The stream is read whole before it is laid out; past this much the
  // rest is left out, so no input can take all the memory there is.
  constexpr std::size_t kMaxStream = std::size_t{256} << 20;
  std::string stream;
  bool cut = false;
  for (const std::string& in : inputs) {
    if (cut) break;
    int err;
    if (in == "-") {
      err = printout::ReadAll(0, stream, kMaxStream, cut);
    } else {
      const int fd = ::open(in.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
      if (fd < 0) {
        Say(in + ": " + std::strerror(errno));
        return 1;
      }
      err = printout::ReadAll(fd, stream, kMaxStream, cut);
      ::close(fd);
    }
    if (err) {
      Say((in == "-" ? std::string("standard input") : in) + ": " + std::strerror(err));
      return 1;
    }
  }

  const printout::Result pages = printout::Render(stream, printout::LayoutFor(paper));
  const std::string tooLong =
      cut               ? "the input is longer than " + std::to_string(kMaxStream >> 20) + " MiB"
      : pages.truncated ? "the stream is longer than " + std::to_string(printout::kMaxPages) +
                              " pages or " + std::to_string(printout::kMaxGlyphs) + " characters"
                        : "";
  if (append) {
    // The file holds whole printouts only: a stream cut short is not added.
    if (!tooLong.empty()) {
      Say(output + ": " + tooLong + "; nothing is added");
      return 1;
    }
    std::string pdf, error;
    if (!printout::RenderPdf(pages, paper, pdf, error)) {
      Say(output + ": " + error);
      return 1;
    }
    for (int sig : {SIGTERM, SIGINT, SIGHUP, SIGQUIT}) {
      struct sigaction old {};
      if (::sigaction(sig, nullptr, &old) == 0 && old.sa_handler != SIG_IGN)
        ::signal(sig, OnStopSignal);
    }
    if (const std::string why = printout::AppendPdfFile(output, pdf); !why.empty()) {
      Say(output + ": " + why);
      return 1;
    }
    return 0;
  }

  std::string bytes;
  if (text) {
    bytes = printout::ToText(pages);
  } else {
    std::string error;
    if (!printout::RenderPdf(pages, paper, bytes, error)) {
      Say("cannot make the PDF: " + error);
      return 1;
    }
  }

  int fd = 1;
  if (output.empty()) {
    if (!text && ::isatty(1)) {
      Say("not writing a PDF to a terminal; use -o FILE or a pipe");
      return 2;
    }
  } else {
    fd = ::open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOCTTY, 0666);
    if (fd < 0) {
      Say(output + ": " + std::strerror(errno));
      return 1;
    }
  }
  int err = console::WriteAll(fd, bytes);
  if (fd != 1 && ::close(fd) != 0 && err == 0) err = errno;
  if (err) {
    Say((output.empty() ? std::string("standard output") : output) + ": " + std::strerror(err));
    return 1;
  }
  if (!tooLong.empty()) {
    Say(tooLong + "; the rest is left out");
    return 1;
  }
  return 0;
}
