#include "console/backend.h"
#include "console/console.h"
#include "potcore/potcore.h"

int main() {
  auto backend = console::MakeProcessBackend(potcore::kConsoleProfile);
  console::Console con(*backend, potcore::kConsoleProfile);
  return console::RunProgram(con, [](console::Console& c) { potcore::Run(c); });
}
