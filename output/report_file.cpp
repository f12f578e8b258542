/*
 * Writes a report in the order create, lines, finish. Errors in creating and closing go back to
 * the caller, while a failed write ends the process.
 */
#include "output/report_file.h"

#include <cstdint>
#include <span>

int CreateReportFile(ReportFile& file, const std::string& name) {
  return pc::CreateFile(name, file.handle);
}

void WriteReportLine(const ReportFile& file, std::string_view line) {
  std::string bytes(line);
  // The line and its end go out in a single write.
  bytes += "\r\n";
  const int error = pc::WriteFile(
      file.handle, std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
  if (error != 0) pc::Terminate(error);
}

int FinishReportFile(const ReportFile& file) {
  return pc::CloseFile(file.handle);
}
