#pragma once

#include "output/report_file.h"

// Writes the report of the record's division line by line: header, general
// information, references (all but Distribution), the division's own block
// and the footer.
void WriteReportLines(const ReportFile& file);
