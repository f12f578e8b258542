/*
 * Names the application's report file, writes its lines and finishes it, or shows an error screen
 * and ends the process. The name goes into the record before the file is created, so the caller
 * finds it there afterwards. The calls go in the order create, write each line, finish; failures
 * of the first and last come back here as codes, and a failed write ends the process inside
 * WriteReportLine.
 */
#include "output/report_writer.h"

#include <initializer_list>
#include <string>
#include <string_view>

#include "display/console.h"
#include "divisions/divisions.h"
#include "output/file_name.h"
#include "output/report_bytes.h"
#include "output/report_file.h"
#include "platform/pc/dos.h"

namespace {

constexpr std::string_view kDiskSpaceHint = "Possible Problem - Low on Disk Space";
constexpr std::string_view kContactHint =
    "If you continue to have this error,  contact kESTRiON Productions.";

// The screen is cleared and the lines shown in blinking brown.
[[noreturn]] void EndWithFileError(std::initializer_list<std::string_view> lines) {
  ClearScreen();
  // Colour 6 is brown, and adding 16 makes it blink.
  SetForeground(22);
  for (std::string_view line : lines) WriteLine(line);
  SetForeground(7);
  pc::Terminate(1);
}

}  // namespace

void WriteApplicationFile(ApplicationRecord& record) {
  const std::string_view suffix = DescriptionOf(record.Division).fileSuffix;
  record.FileSuffix = suffix;
  record.FileName = AbbreviationForFileName(record.Abbreviation.Text()) + std::string(suffix);

  ReportFile file;
  if (CreateReportFile(file, std::string(record.FileName.Text())) != 0) {
    EndWithFileError({record.Abbreviation.Text(), record.FileSuffix.Text(),
                      "Internal Processing Error!  Error Opening Application File!", kDiskSpaceHint,
                      kContactHint});
  }
  for (const std::string& line : ReportLines(record, HeadquartersAddress()))
    WriteReportLine(file, line);
  if (FinishReportFile(file) != 0) {
    EndWithFileError({"Internal Processing Error!  Error Closing Application File!", kDiskSpaceHint,
                      kContactHint});
  }
}
