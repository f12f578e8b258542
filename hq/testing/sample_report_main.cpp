// Writes a report as the program writes it to standard output, for the
// tests in the browser: hq-sample-report DIVISION [HANDLE].
#include <cstdio>
#include <cstdlib>
#include <string>

#include "divisions/divisions.h"
#include "hq/testing/reports.h"

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  const DivisionDescription* division = FindDivision(std::atoi(argv[1]));
  if (!division) return 2;
  const std::string report = hq::testing::SampleReport(division->number, argc > 2 ? argv[2] : "");
  std::fwrite(report.data(), 1, report.size(), stdout);
  return 0;
}
