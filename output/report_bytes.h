#pragma once

#include <string>
#include <vector>

#include "divisions/application_record.h"

// The board the report asks to be uploaded to, named in its footer.
struct BoardAddress {
  std::string name;
  std::string number;
};

// The group's headquarters board, as this program names it.
BoardAddress HeadquartersAddress();

// The report of `record`'s division, line by line without line ends: the
// header, a block under its heading for each block of questions the
// division has, and the footer naming `board`.
std::vector<std::string> ReportLines(const ApplicationRecord& record, const BoardAddress& board);

// The report's file as the writer makes it: each line ended with CR LF.
std::string ReportBytes(const ApplicationRecord& record, const BoardAddress& board);
