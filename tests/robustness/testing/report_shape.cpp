/*
 * Derives the layout of each division's report from a hand-written fixture and holds reports to
 * it. ReadLayout splits the fixture into fixed lines and labels with an answer slot, and Layout
 * keeps the result for each division. ExpectedReport fills that layout with a record's answers,
 * while ReportProblems goes the other way: it picks the division from the file name, splits the
 * bytes and compares them line by line. Both name checks share NameForFile, so expected and found
 * names follow one rule.
 */
#include "tests/robustness/testing/report_shape.h"

#include <algorithm>
#include <map>
#include <optional>
#include <stdexcept>
#include <utility>

#include "divisions/divisions.h"
#include "output/testing/report_fixtures.h"
#include "output/testing/report_text.h"

namespace {

using R = ApplicationRecord;

// One line of a report: a fixed text, or a label followed by an answer.
struct Line {
  // For a line with an answer, only the label, with any blanks between the two.
  std::string text;
  // The record's member whose text follows the label; empty for a fixed line.
  std::optional<RecordSlot> answer{};
};

constexpr std::string_view kNotInFileNames = "\\/:*?\"<>|";

// The result is a view into the caller's text, which must outlive it.
std::string_view WithoutTrailingBlanks(std::string_view text) {
  while (text.ends_with(' ')) text.remove_suffix(1);
  return text;
}

// The layout as the hand-written report of the division shows it: a line
// that ends with the answer to the next field asked is that field's label
// and answer, any other line is fixed text.
std::vector<Line> ReadLayout(Division division) {
  const std::string report = ReportFixture(ReportFixtureFile(division));
  const std::vector<Question> fields = QuestionsOf(division);
  const std::vector<std::string> answers = ReportFixtureAnswers(division);
  std::vector<Line> lines;
  // Counts the fields found so far and moves on only at a match, so the fixture must show its
  // answers in the order the questions are asked.
  std::size_t next = 0;
  for (std::size_t start = 0, end; (end = report.find("\r\n", start)) != std::string::npos;
       start = end + 2) {
    const std::string_view text = std::string_view(report).substr(start, end - start);
    const std::string_view answer =
        next < answers.size() ? WithoutTrailingBlanks(answers[next]) : std::string_view{};
    // Every line ends with the empty string, so a blank answer would claim whatever line came
    // next. It is never matched instead, and the check after the loop then throws.
    if (!answer.empty() && text.ends_with(answer)) {
      // With the answer "Smith", the line "Name: Smith" is kept as the label "Name: " and the slot
      // of that field.
      lines.push_back(
          {std::string(text.substr(0, text.size() - answer.size())), fields[next].slot});
      ++next;
    } else {
      lines.push_back({std::string(text)});
    }
  }
  if (next != fields.size())
    throw std::logic_error("not every answer is in " + ReportFixtureFile(division));
  return lines;
}

const std::vector<Line>& Layout(Division division) {
  // Adding a division to a std::map does not move the others, so references handed out earlier
  // stay valid.
  static std::map<Division, std::vector<Line>> layouts;
  auto found = layouts.find(division);
  if (found == layouts.end()) found = layouts.emplace(division, ReadLayout(division)).first;
  return found->second;
}

std::string_view AnswerIn(const ApplicationRecord& record, const RecordSlot& slot) {
  return std::visit([&](auto member) { return (record.*member).Text(); }, slot);
}

template <std::size_t Capacity>
constexpr std::size_t CapacityOf(const BoundedText<Capacity>&) {
  return Capacity;
}

// A member pointer needs an object to be applied to. kAny serves only for that: the capacity comes
// from the member's type, not from its contents.
std::size_t CapacityOf(const RecordSlot& slot) {
  static const ApplicationRecord kAny;
  return std::visit([](auto member) { return CapacityOf(kAny.*member); }, slot);
}

// Several abbreviations can give one name: "A/" and "A?" both become "A_".
std::string NameForFile(std::string_view abbreviation) {
  std::string name(abbreviation);
  for (char& character : name)
    if (kNotInFileNames.find(character) != std::string_view::npos) character = '_';
  return name;
}

bool Typeable(char character) {
  const auto code = static_cast<unsigned char>(character);
  // From the blank to '}', which leaves out control characters, '~' and everything above it.
  return code >= 32 && code <= 125;
}

// The lines of `bytes`, each of which ended in CR LF; a CR or LF anywhere
// else is a problem.
std::vector<std::string_view> SplitLines(std::string_view bytes,
                                         std::vector<std::string>& problems) {
  std::vector<std::string_view> lines;
  std::size_t start = 0;
  for (std::size_t at = 0; at < bytes.size(); ++at) {
    if (bytes[at] == '\r' && at + 1 < bytes.size() && bytes[at + 1] == '\n') {
      lines.push_back(bytes.substr(start, at - start));
      // Moves onto the LF, which the loop then steps past. In "AB\r\nC" the CR is at 2, at becomes
      // 3 and the next line starts at 4.
      start = ++at + 1;
    } else if (bytes[at] == '\r' || bytes[at] == '\n') {
      problems.push_back("a bare CR or LF at byte " + std::to_string(at));
    }
  }
  // The unended rest is reported but not added to the lines, so it can also make the line count
  // wrong. Empty input passes here and is left to that count.
  if (start != bytes.size()) problems.push_back("the last line does not end in CR LF");
  return lines;
}

}  // namespace

std::string ExpectedReport(const ApplicationRecord& record) {
  std::string bytes;
  for (const Line& line : Layout(record.Division)) {
    bytes += line.text;
    if (line.answer) bytes += AnswerIn(record, *line.answer);
    bytes += "\r\n";
  }
  return bytes;
}

std::string ExpectedReportName(const ApplicationRecord& record) {
  return NameForFile(record.Abbreviation.Text()) +
         std::string(DescriptionOf(record.Division).fileSuffix);
}

std::vector<std::string> ReportProblems(std::string_view name, std::string_view bytes) {
  const auto divisions = Divisions();
  const auto shape =
      std::find_if(divisions.begin(), divisions.end(),
                   [&](const DivisionDescription& d) { return name.ends_with(d.fileSuffix); });
  // Without a division there is no layout to compare with, so this problem is the only one
  // returned.
  if (shape == divisions.end()) return {"not a report's name: " + std::string(name)};
  std::vector<std::string> problems;
  const std::string_view nameAbbreviation = name.substr(0, name.size() - shape->fileSuffix.size());
  if (nameAbbreviation.size() > 2 ||
      nameAbbreviation.find_first_of(kNotInFileNames) != std::string_view::npos ||
      !std::all_of(nameAbbreviation.begin(), nameAbbreviation.end(), Typeable))
    problems.push_back("an unsafe name: " + std::string(name));

  const std::vector<std::string_view> lines = SplitLines(bytes, problems);
  const std::vector<Line>& layout = Layout(shape->number);
  if (lines.size() != layout.size()) {
    problems.push_back(std::to_string(lines.size()) + " lines, not " +
                       std::to_string(layout.size()));
    // With a line too many or too few, the lines no longer pair up with the layout by index.
    return problems;
  }
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::string where = "line " + std::to_string(i + 1) + ": ";
    const Line& expected = layout[i];
    if (!expected.answer) {
      if (lines[i] != expected.text) problems.push_back(where + "not the fixed text");
      continue;
    }
    if (!lines[i].starts_with(expected.text)) {
      problems.push_back(where + "not its label");
      continue;
    }
    const std::string_view answer = lines[i].substr(expected.text.size());
    if (answer.size() > CapacityOf(*expected.answer))
      problems.push_back(where + "an answer beyond its capacity");
    if (answer.ends_with(' ')) problems.push_back(where + "trailing blanks");
    if (!std::all_of(answer.begin(), answer.end(), Typeable))
      problems.push_back(where + "a character the field does not accept");
    // The answer is put through the same replacement as the name, so "A/" in the report agrees
    // with "A_" in the file name.
    if (expected.answer == RecordSlot(&R::Abbreviation) && NameForFile(answer) != nameAbbreviation)
      problems.push_back("the name does not match the abbreviation " + std::string(answer));
  }
  return problems;
}
