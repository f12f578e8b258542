/*
 * Turns a report's bytes into an Application: ReadReport parses them, the division's description
 * adds names and suffixes, and AnsweredQuestions pairs each question with its text. A report that
 * can't be read comes back as NotAReport with the reader's message.
 */
#include "divisions/divisions.h"
#include "hq/report/application.h"
#include "hq/report/cp437.h"
#include "output/file_name.h"
#include "output/report_reader.h"

// The one place the headquarters meets the system's reader and the
// description of the divisions.

namespace hq {

std::variant<Application, NotAReport> ReadApplication(std::string_view bytes) {
  auto read = ReadReport(bytes);
  if (const auto* error = std::get_if<ReportError>(&read)) return NotAReport{error->Message()};
  const auto& contents = std::get<ReportContents>(read);
  const ApplicationRecord& record = contents.record;
  const DivisionDescription& division = DescriptionOf(record.Division);

  Application application;
  application.division = division.number;
  application.divisionName = std::string(division.name);
  application.boardName = Cp437ToUtf8(contents.board.name);
  application.boardNumber = Cp437ToUtf8(contents.board.number);
  for (const AnsweredQuestion& question : AnsweredQuestions(record.Division, record)) {
    // The labels and the answer are code page 437 and are converted here, so that callers handle
    // UTF-8 alone.
    application.answers.push_back({std::string(question.slotName),
                                   Cp437ToUtf8(question.reportLabel),
                                   Cp437ToUtf8(question.formLabel), Cp437ToUtf8(question.text)});
  }
  const std::string base = Cp437ToUtf8(AbbreviationForFileName(record.Abbreviation.Text()));
  application.reportName = base + std::string(division.fileSuffix);
  // Both names share one base, so the report AB-ART.APP goes with the packet AB-ART.ZIP; without a
  // packet suffix the packet name stays empty.
  if (!division.packetSuffix.empty())
    application.packetName = base + std::string(division.packetSuffix);
  return application;
}

}  // namespace hq
