/*
 * Lays out a report from a record: the division's description gives the title, blocks and
 * questions, and the record gives the answers. ReportBytes only adds line ends to what ReportLines
 * returns, so the layout is decided in one place.
 */
#include "output/report_bytes.h"

#include <cstddef>
#include <string_view>

#include "divisions/divisions.h"
#include "output/report_fixed_text.h"
#include "resources/tables.h"

BoardAddress HeadquartersAddress() {
  return {std::string(HeadquartersBoard), std::string(HeadquartersNumber)};
}

std::vector<std::string> ReportLines(const ApplicationRecord& record, const BoardAddress& board) {
  const DivisionDescription& division = DescriptionOf(record.Division);
  std::vector<std::string> lines = {std::string(kReportHeader) + std::string(division.reportTitle),
                                    ""};
  for (const Block* block : division.blocks) {
    lines.push_back(Heading(*block));
    // A question with an empty answer still gets its lines, so the number of lines depends on the
    // division and not on the answers.
    for (const Question& question : block->questions) {
      const std::string_view answer = SlotText(record, question.slot);
      // A label "Name: " with the answer "Ann" gives the one line "Name: Ann" in the first shape,
      // two lines in the second, and just "Ann" in the third.
      switch (question.shape) {
        case ReportShape::LabelThenAnswer:
          lines.push_back(std::string(question.reportLabel) + std::string(answer));
          break;
        case ReportShape::LabelAboveAnswer:
          lines.emplace_back(question.reportLabel);
          lines.emplace_back(answer);
          break;
        case ReportShape::AnswerAlone:
          lines.emplace_back(answer);
          break;
      }
    }
  }
  // The footer is six lines, with the upload line set off by blanks between the two rules.
  lines.insert(lines.end(), {"", FooterRule(), "", UploadLine(board), "", FooterRule()});
  return lines;
}

std::string ReportBytes(const ApplicationRecord& record, const BoardAddress& board) {
  std::string bytes;
  for (const std::string& line : ReportLines(record, board)) bytes += line + "\r\n";
  return bytes;
}
