#include "divisions/divisions.h"
#include "hq/report/application.h"
#include "output/file_name.h"
#include "output/report_reader.h"
#include "platform/text/cp437.h"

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
  application.boardName = text::FileTextToUtf8(contents.board.name);
  application.boardNumber = text::FileTextToUtf8(contents.board.number);
  for (const AnsweredQuestion& question : AnsweredQuestions(record.Division, record)) {
    application.answers.push_back(
        {std::string(question.slotName), text::FileTextToUtf8(question.reportLabel),
         text::FileTextToUtf8(question.formLabel), text::FileTextToUtf8(question.text)});
  }
  const std::string base =
      text::FileTextToUtf8(AbbreviationForFileName(record.Abbreviation.Text()));
  application.reportName = base + std::string(division.fileSuffix);
  if (!division.packetSuffix.empty())
    application.packetName = base + std::string(division.packetSuffix);
  return application;
}

}  // namespace hq
