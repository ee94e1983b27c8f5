// The time to render a printer stream to PDF: one report as potcore prints
// it (in a fresh process, fontconfig's start included), and a stream of
// 1000 pages against one of 100, to show the time grows linearly.
//   pdf_bench POTCORE
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "printout/escp.h"
#include "printout/paper.h"
#include "printout/pdf.h"

namespace {

double Milliseconds(const std::string& stream) {
  const auto start = std::chrono::steady_clock::now();
  const auto pages = printout::Render(stream, printout::LayoutFor(printout::kA4));
  std::string pdf, error;
  if (!printout::RenderPdf(pages, printout::kA4, pdf, error)) {
    std::fprintf(stderr, "pdf_bench: %s\n", error.c_str());
    std::exit(1);
  }
  const auto end = std::chrono::steady_clock::now();
  return std::chrono::duration<double, std::milli>(end - start).count();
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

std::string Capture(const std::string& command) {
  std::string out;
  FILE* p = ::popen(command.c_str(), "r");
  if (!p) return out;
  char buf[256];
  std::size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
  ::pclose(p);
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::strcmp(argv[1], "--once") == 0) {
    std::printf("%.6f\n", Milliseconds(ReadAll(argv[2])));
    return 0;
  }
  if (argc != 2) {
    std::fprintf(stderr, "usage: pdf_bench POTCORE\n");
    return 2;
  }
  char dir[] = "/tmp/coil-pdfbench-XXXXXX";
  if (!::mkdtemp(dir)) return 1;
  const std::string prn = std::string(dir) + "/report.prn";
  // A design on catalogue core 1 with the tuning slug, printed, then the end.
  const std::string run = "printf '11\\r1\\r11a3\\r\\r4' | POTCORE_PRINTER='" + prn + "' '" + argv[1] +
                          "' >/dev/null";
  if (std::system(run.c_str()) != 0) return 1;
  const std::string report = ReadAll(prn);

  char self[4096];
  const ssize_t n = ::readlink("/proc/self/exe", self, sizeof self - 1);
  if (n <= 0) return 1;
  self[n] = 0;
  std::vector<double> cold;
  for (int i = 0; i < 11; ++i)
    cold.push_back(std::atof(Capture(std::string("'") + self + "' --once '" + prn + "'").c_str()));
  std::vector<double> warm;
  for (int i = 0; i < 21; ++i) warm.push_back(Milliseconds(report));

  auto pages = [&](int count) {
    std::string s;
    for (int i = 0; i < count; ++i) s += report + "\x0c";
    return s;
  };
  const std::string hundred = pages(100), thousand = pages(1000);
  std::vector<double> t100, t1000;
  for (int i = 0; i < 5; ++i) {
    t100.push_back(Milliseconds(hundred));
    t1000.push_back(Milliseconds(thousand));
  }
  std::remove(prn.c_str());
  ::rmdir(dir);

  const double one = Median(cold), perPage100 = Median(t100) / 100, perPage1000 = Median(t1000) / 1000;
  const double growth = perPage1000 / perPage100;
  const bool okOne = one < 50, okLinear = growth <= 1.25;
  std::printf("%-62s %8.2f ms    (target under 50 ms)  %s\n",
              "report to PDF, one report in a fresh process", one, okOne ? "ok" : "MISSED");
  char name[128];
  std::snprintf(name, sizeof name, "1000 pages to PDF, %.0f ms; per page against 100 pages",
                Median(t1000));
  std::printf("%-62s %8.2f x     (target at most 1.25 x)  %s\n", name, growth,
              okLinear ? "ok" : "MISSED");
  std::printf("  (one report with fontconfig started: %.2f ms; per page: %.3f ms at 100 pages, %.3f ms at 1000)\n",
              Median(warm), perPage100, perPage1000);
  return okOne && okLinear ? 0 : 1;
}
