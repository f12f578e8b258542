#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/headless/run.h"
#include "platform/pc/frame.h"

// What the program leaves on the screen as it ends.

// The screen's rows without their trailing blanks, up to the last row with
// anything on it.
inline std::vector<std::string> ScreenLines(const pc::Frame& screen) {
  std::vector<std::string> lines;
  for (int row = 1; row <= pc::kRows; ++row) {
    std::string line = headless::RowText(screen, row);
    line.erase(line.find_last_not_of(std::string_view(" \0", 2)) + 1);
    lines.push_back(line);
  }
  while (!lines.empty() && lines.back().empty()) lines.pop_back();
  return lines;
}

// The report AB-ART.APP could not be made.
inline const std::vector<std::string> kOpeningMessages = {
    "AB",
    "-ART.APP",
    "Internal Processing Error!  Error Opening Application File!",
    "Possible Problem - Low on Disk Space",
    "If you continue to have this error,  contact kESTRiON Productions.",
};

// The report could not be finished.
inline const std::vector<std::string> kClosingMessages = {
    "Internal Processing Error!  Error Closing Application File!",
    "Possible Problem - Low on Disk Space",
    "If you continue to have this error,  contact kESTRiON Productions.",
};

// The line ExitWithCredit leaves.
inline const std::string kCredit =
    "The kESTRiON Application System v1.oo  (c) 1994 kESTRiON Productions";
