#include "hq/testing/reports.h"

#include "output/testing/report_fixtures.h"
#include "output/testing/report_text.h"

namespace hq::testing {

std::string SampleReport(Division division, const std::string& handle) {
  std::string report = ReportFixture(ReportFixtureFile(division));
  if (!handle.empty()) {
    // The line is matched up to its CR LF, so a longer handle starting the same way is not
    // replaced; without a match the report stays as it is.
    const std::string line = "Handle: Pixel Witch\r\n";
    const auto at = report.find(line);
    if (at != std::string::npos) report.replace(at, line.size(), "Handle: " + handle + "\r\n");
  }
  return report;
}

std::string EmptyReport() {
  return ReportFixture("artist-empty.txt");
}

}  // namespace hq::testing
