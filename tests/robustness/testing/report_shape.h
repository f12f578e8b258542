#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "divisions/application_record.h"

// What an application report must look like, written out independently of
// the report writer so that tests and fuzzers can hold its files to it.

// The bytes of the report of `record`'s division with the record's answers.
std::string ExpectedReport(const ApplicationRecord& record);

// The report's file name for `record`: the abbreviation with the characters
// no file name takes made "_", then the division's suffix.
std::string ExpectedReportName(const ApplicationRecord& record);

// Everything wrong with a file found where reports are written: an unknown
// or unsafe name, lines that do not end in CR LF, the wrong number of lines
// for the division its name gives, a line that is not what the layout has
// there, an answer longer than its capacity or with trailing blanks, an
// abbreviation that does not match the name. Empty when the file is a well
// formed report.
std::vector<std::string> ReportProblems(std::string_view name, std::string_view bytes);
