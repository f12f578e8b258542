#pragma once

#include <string>
#include <string_view>

#include "divisions/divisions.h"
#include "output/report_bytes.h"

// The fixed texts of a report, which the writer writes and the reader
// expects.

inline constexpr std::string_view kReportHeader = "The kESTRiON Application System v1.oo";
inline constexpr std::string_view kUploadPrefix = "Upload your application to ";
inline constexpr std::string_view kUploadSeparator = ", kESTRiON App HQ - ";
inline constexpr std::string_view kUploadEnd = ". ";

// Three rule characters, the block's title between blanks, and rule
// characters up to the heading's width.
std::string Heading(const Block& block);
// The rule above and below the upload line.
std::string FooterRule();
std::string UploadLine(const BoardAddress& board);
