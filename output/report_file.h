#pragma once

#include <string>
#include <string_view>

#include "platform/pc/dos.h"

// The report while it is written: a temporary file in the current
// directory, renamed over the report's name only once it is complete and on
// the disk. A failure therefore never leaves a partial report, and an
// earlier report of the same name survives it; a link standing at the name
// is replaced, not written through.
struct ReportFile {
  pc::FileHandle handle = 0;
  std::string temporaryName;
};

// 0 or the DOS error code.
int CreateReportFile(ReportFile& file);

// Writes `line` and CR LF. A write that cannot complete removes the
// temporary file and ends the process at once with the error code.
void WriteReportLine(const ReportFile& file, std::string_view line);

// Flushes and closes the file and puts it in place as `name`: 0, or the DOS
// error code after the temporary file has been removed.
int FinishReportFile(const ReportFile& file, const std::string& name);
