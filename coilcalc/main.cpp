#include "coilcalc/coilcalc.h"
#include "console/backend.h"
#include "console/console.h"

int main() {
  auto backend = console::MakeProcessBackend(coilcalc::kConsoleProfile);
  console::Console con(*backend, coilcalc::kConsoleProfile);
  return console::RunProgram(con, [](console::Console& c) { coilcalc::Run(c); });
}
