// Reading printouts back with independent tools: poppler's pdftotext,
// pdfinfo, pdffonts and pdftoppm, run as commands.
#pragma once

#include <grp.h>
#include <stdio.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

// For the tests that need the PDF libraries of the build.
#define REQUIRE_PDF()                                  \
  if (!COIL_HAVE_PDF) {                                \
    GTEST_SKIP() << "built without the PDF libraries"; \
  }

namespace pdf_checks {

// The names in a folder, sorted, so a test sees what was left behind.
inline std::vector<std::string> Listing(const std::filesystem::path& dir) {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(dir)) names.push_back(e.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

struct Ran {
  int status = -1;  // the exit code, or -1 when it did not end normally
  std::string out;  // standard output
};

inline Ran RunCommand(const std::string& command) {
  Ran r;
  FILE* p = ::popen(command.c_str(), "r");
  if (!p) return r;
  char buf[4096];
  std::size_t n;
  while ((n = fread(buf, 1, sizeof buf, p)) > 0) r.out.append(buf, n);
  const int st = ::pclose(p);
  r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
  return r;
}

inline std::string PdfText(const std::string& pdf, int page = 0) {
  const std::string range = page > 0 ? " -f " + std::to_string(page) + " -l " + std::to_string(page) : "";
  return RunCommand("pdftotext -layout" + range + " '" + pdf + "' - 2>/dev/null").out;
}

inline int PdfPages(const std::string& pdf) {
  const Ran r = RunCommand("pdfinfo '" + pdf + "' 2>/dev/null");
  const auto at = r.out.find("Pages:");
  return r.status == 0 && at != std::string::npos ? std::stoi(r.out.substr(at + 6)) : -1;
}

// The non-empty lines with every run of blanks as one blank, trimmed:
// what two layouts of the same text agree on.
inline std::vector<std::string> Words(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line, '\n')) {
    std::string out;
    for (char c : line) {
      const bool blank = c == ' ' || c == '\f' || c == '\t';
      if (blank) {
        if (!out.empty() && out.back() != ' ') out += ' ';
      } else {
        out += c;
      }
    }
    while (!out.empty() && out.back() == ' ') out.pop_back();
    if (!out.empty()) lines.push_back(out);
  }
  return lines;
}

// What `fn` returns, run in a child process once `become` has made it what
// the test needs ("" from `become`), else what `become` says.
inline std::string InChild(const std::function<std::string()>& become,
                           const std::function<std::string()>& fn) {
  int fds[2];
  if (::pipe(fds) != 0) return "pipe failed";
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::close(fds[0]);
    std::string r = become();
    if (r.empty()) r = fn();
    if (::write(fds[1], r.data(), r.size()) < 0) ::_exit(1);
    ::_exit(0);
  }
  ::close(fds[1]);
  std::string out;
  char buf[256];
  ssize_t n;
  while ((n = ::read(fds[0], buf, sizeof buf)) > 0) out.append(buf, static_cast<std::size_t>(n));
  ::close(fds[0]);
  int st = 0;
  ::waitpid(pid, &st, 0);
  return out;
}

// File permissions do not bind root. Run as root, `fn` runs in a child that
// has become this user and group (the files it needs given to it with
// chown); otherwise here. Returns what `fn` returns.
inline constexpr uid_t kNobody = 65534;
inline std::string WherePermissionsBind(const std::function<std::string()>& fn) {
  if (::geteuid() != 0) return fn();
  return InChild(
      [] {
        const bool became =
            ::setgroups(0, nullptr) == 0 && ::setgid(kNobody) == 0 && ::setuid(kNobody) == 0;
        return std::string(became ? "" : "could not become nobody");
      },
      fn);
}

// `fn` in a child whose files may grow to `bytes` at most (ulimit -f), and
// whose children inherit that limit.
inline std::string WithFileSizeLimit(rlim_t bytes, const std::function<std::string()>& fn) {
  return InChild(
      [bytes] {
        struct rlimit limit {};
        ::getrlimit(RLIMIT_FSIZE, &limit);
        limit.rlim_cur = bytes;
        return std::string(::setrlimit(RLIMIT_FSIZE, &limit) == 0 ? "" : "setrlimit failed");
      },
      fn);
}

}  // namespace pdf_checks
