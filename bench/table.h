#pragma once

#include <string>

namespace bench {

// One row of the table bench/run prints: a figure, its value, its budget,
// the peer it is set beside in the same run, value over peer, and PASS,
// FAIL or "-" where there is no budget.
struct Row {
  std::string figure;
  std::string value;
  std::string budget;
  std::string peer;
  std::string ratio;
  std::string result;
};

// Writes the row to standard output as tab-separated fields.
void Print(const Row& row);

std::string Verdict(bool pass);
std::string Fixed(double value, int decimals);

}  // namespace bench
