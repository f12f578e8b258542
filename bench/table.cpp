/*
 * Formats and prints the benchmark table's fields, one row to a line.
 */
#include "bench/table.h"

#include <cstdio>

namespace bench {

void Print(const Row& row) {
  std::printf("%s\t%s\t%s\t%s\t%s\t%s\n", row.figure.c_str(), row.value.c_str(), row.budget.c_str(),
              row.peer.c_str(), row.ratio.c_str(), row.result.c_str());
  // Flushed so that a row shows at once, even through a pipe.
  std::fflush(stdout);
}

std::string Verdict(bool pass) {
  return pass ? "PASS" : "FAIL";
}

std::string Fixed(double value, int decimals) {
  char text[32];
  std::snprintf(text, sizeof text, "%.*f", decimals, value);
  return text;
}

}  // namespace bench
