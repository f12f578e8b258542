#pragma once

#include <string>
#include <string_view>
#include <variant>

#include "divisions/application_record.h"
#include "output/report_bytes.h"

// A report read back: the record it was written from (its division and the
// answers of every slot its form asks; FileSuffix and FileName are left
// empty) and the board its footer names.
struct ReportContents {
  ApplicationRecord record;
  BoardAddress board;
};

// Why bytes are not a report: the 1-based line and what should have been
// there, a quoted text or a description.
struct ReportError {
  int line;
  std::string expected;
  // line 7: expected "Voice Phone: "
  std::string Message() const;
};

// Reads a report's exact bytes (code page 437, CR LF line ends). The bytes
// are a report only if writing the record read from them gives the same
// bytes back, the board's name and number in the footer excepted: any
// printable name without ", kESTRiON App HQ - " in it and any printable
// number are read and given back.
std::variant<ReportContents, ReportError> ReadReport(std::string_view bytes);
