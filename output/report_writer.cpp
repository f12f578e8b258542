#include "output/report_writer.h"

#include <initializer_list>
#include <string>
#include <string_view>

#include "display/console.h"
#include "entry/application.h"
#include "output/file_name.h"
#include "output/report_file.h"
#include "output/report_layout.h"
#include "platform/pc/dos.h"

namespace {

constexpr std::string_view kDiskSpaceHint = "Possible Problem - Low on Disk Space";
constexpr std::string_view kContactHint =
    "If you continue to have this error,  contact kESTRiON Productions.";

// The screen is cleared and the lines shown in blinking brown.
[[noreturn]] void EndWithFileError(std::initializer_list<std::string_view> lines) {
  ClearScreen();
  SetForeground(22);
  for (std::string_view line : lines) WriteLine(line);
  SetForeground(7);
  pc::Terminate(1);
}

}  // namespace

void WriteApplicationFile() {
  const DivisionInfo& info = DivisionTable[Application.Division];
  Application.FileSuffix = info.fileSuffix;
  Application.FileName =
      AbbreviationForFileName(Application.Abbreviation.Text()) + std::string(info.fileSuffix);

  ReportFile file;
  if (CreateReportFile(file, std::string(Application.FileName.Text())) != 0) {
    EndWithFileError({Application.Abbreviation.Text(), Application.FileSuffix.Text(),
                      "Internal Processing Error!  Error Opening Application File!", kDiskSpaceHint,
                      kContactHint});
  }
  WriteReportLines(file);
  if (FinishReportFile(file) != 0) {
    EndWithFileError({"Internal Processing Error!  Error Closing Application File!", kDiskSpaceHint,
                      kContactHint});
  }
}
