#include "output/report_file.h"

#include <cstdint>
#include <span>

namespace {

void Discard(const ReportFile& file) {
  pc::CloseFile(file.handle);
  pc::DeleteFile(file.temporaryName);
}

}  // namespace

int CreateReportFile(ReportFile& file) {
  return pc::CreateTemporaryFile(file.temporaryName, file.handle);
}

void WriteReportLine(const ReportFile& file, std::string_view line) {
  std::string bytes(line);
  bytes += "\r\n";
  const int error = pc::WriteFile(
      file.handle, std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
  if (error != 0) {
    Discard(file);
    pc::Terminate(error);
  }
}

int FinishReportFile(const ReportFile& file, const std::string& name) {
  if (const int error = pc::CommitFile(file.handle); error != 0) {
    Discard(file);
    return error;
  }
  int error = pc::CloseFile(file.handle);
  if (error == 0) error = pc::RenameFile(file.temporaryName, name);
  if (error != 0) pc::DeleteFile(file.temporaryName);
  return error;
}
