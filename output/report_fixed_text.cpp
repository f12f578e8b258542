/*
 * Composes the report's headings, footer rule and upload line from fixed texts and the values
 * passed in.
 */
#include "output/report_fixed_text.h"

#include <cstddef>

namespace {

constexpr char kRuleCharacter = '\xC4';
constexpr std::size_t kFooterWidth = 74;

std::string Rule(std::size_t length) {
  return std::string(length, kRuleCharacter);
}

}  // namespace

std::string Heading(const Block& block) {
  // The 5 stands for the three leading rule characters and two blanks: width 74 and a title of 10
  // leave 59. The width must be at least the title's length plus 5, since the subtraction is
  // unsigned.
  return Rule(3) + " " + std::string(block.heading) + " " +
         Rule(static_cast<std::size_t>(block.headingWidth) - 5 - block.heading.size());
}

std::string FooterRule() {
  return Rule(kFooterWidth);
}

std::string UploadLine(const BoardAddress& board) {
  return std::string(kUploadPrefix) + board.name + std::string(kUploadSeparator) + board.number +
         std::string(kUploadEnd);
}
