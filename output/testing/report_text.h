#pragma once

#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <string_view>

#include "resources/tables.h"

// A report as a test writes it by hand, readably: "─" (UTF-8) for the rule
// character, "|" closing each line where the report has CR LF, line breaks
// of the source ignored, and {HeadquartersBoard} and {HeadquartersNumber}
// standing for those settings.
inline std::string HandWrittenBytes(std::string_view source) {
  constexpr std::string_view kRule = "\u2500";
  constexpr std::string_view kBoard = "{HeadquartersBoard}";
  constexpr std::string_view kNumber = "{HeadquartersNumber}";
  std::string bytes;
  for (std::size_t i = 0; i < source.size();) {
    const std::string_view rest = source.substr(i);
    if (rest.starts_with(kRule)) {
      bytes += '\xC4';
      i += kRule.size();
    } else if (rest.starts_with(kBoard)) {
      bytes += HeadquartersBoard;
      i += kBoard.size();
    } else if (rest.starts_with(kNumber)) {
      bytes += HeadquartersNumber;
      i += kNumber.size();
    } else {
      if (source[i] == '|')
        bytes += "\r\n";
      else if (source[i] != '\n')
        bytes += source[i];
      ++i;
    }
  }
  return bytes;
}

// A report written by hand in output/testdata/, as HandWrittenBytes reads it.
inline std::string ReportFixture(const std::string& name) {
  std::ifstream in(std::string(KESTRION_REPORT_TESTDATA) + "/" + name, std::ios::binary);
  if (!in) throw std::runtime_error("no report fixture " + name);
  return HandWrittenBytes(std::string(std::istreambuf_iterator<char>(in), {}));
}
