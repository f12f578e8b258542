#pragma once

#include <string>
#include <string_view>

#include "platform/pc/dos.h"

// The report while it is written. The machine puts a file in place only
// once it is closed, so a failure never leaves a partial report and an
// earlier report of the same name survives it.
struct ReportFile {
  pc::FileHandle handle = 0;
};

// Creates `name` for writing, replacing any file of that name: 0 or the DOS
// error code.
int CreateReportFile(ReportFile& file, const std::string& name);

// Writes `line` and CR LF. A write that cannot complete ends the process at
// once with the error code.
void WriteReportLine(const ReportFile& file, std::string_view line);

// Closes the file, which puts it in place: 0 or the DOS error code.
int FinishReportFile(const ReportFile& file);
