#include "tests/robustness/testing/report_shape.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "resources/tables.h"

namespace {

using R = ApplicationRecord;

// One line of a report: a fixed text, or a label followed by an answer.
struct Line {
  std::string text;
  std::optional<RecordSlot> answer{};
};

struct DivisionShape {
  Division division;
  std::string_view suffix;
  std::string_view title;
};

constexpr DivisionShape kDivisions[] = {
    {Artist, "-ART.APP", " - Artist Division Application"},
    {Coders, "-CODE.APP", " - Coders Division Application"},
    {Music, "-MUSIC.APP", " - Music Division Application"},
    {Lit, "-LIT.APP", " - Lit Division Application"},
    {Distribution, "-DISTR.APP", " - kESTRiON Distribution Application"},
    {Courier, "-COUR.APP", " - kESTRiON Courier Application"},
};

constexpr std::string_view kNotInFileNames = "\\/:*?\"<>|";

std::string Rule(std::size_t count) {
  return std::string(count, '\xC4');
}

std::string Heading(std::string_view title, std::size_t trailing) {
  return Rule(3) + " " + std::string(title) + " " + Rule(trailing);
}

const DivisionShape& ShapeOf(Division division) {
  return *std::find_if(std::begin(kDivisions), std::end(kDivisions),
                       [&](const DivisionShape& shape) { return shape.division == division; });
}

std::vector<Line> DivisionBlock(Division division) {
  switch (division) {
    case Artist:
      return {{Heading("Artist Information", 23)},
              {"Have you ever drawn for any other groups: "},
              {"", &R::Answer5},
              {"", &R::Answer6},
              {"How many ANSis per Month: ", &R::Answer7},
              {"How many RiPs per Month: ", &R::Answer8},
              {"How many VGAs per Month: ", &R::Answer9}};
    case Coders:
      return {{Heading("Coders Information", 23)},
              {"Have you ever coded for any other groups: "},
              {"", &R::Answer5},
              {"", &R::Answer6},
              {"How long have you been coding: ", &R::Answer7},
              {"What Languages do you code in: "},
              {"", &R::Answer8},
              {"", &R::Answer9}};
    case Music:
      return {{Heading("Music Information", 24)},
              {"Have you ever composed for any other groups: "},
              {"", &R::Answer5},
              {"", &R::Answer6},
              {"How long have you been using trackers: ", &R::Answer7},
              {"How long have you been composing music: ", &R::Answer8},
              {"What Trackers do you use: ", &R::Answer9},
              {"How many songs per month: ", &R::Answer10}};
    case Lit:
      return {{Heading("Literature Information", 19)},
              {"Have you ever wrote for any other groups: "},
              {"", &R::Answer5},
              {"", &R::Answer6},
              {"What type of Lit do you write: ", &R::Answer7},
              {"How many pieces can you write per month: ", &R::Answer8},
              {"Can you write technical manuals for programs: ", &R::Answer9}};
    case Distribution:
      return {{Heading("Distribution Information", 17)},
              {"BBS Name: ", &R::Answer1},
              {"BBS Phone(s): ", &R::Answer2},
              {"Meggage of BBS: ", &R::Answer3},
              {"Modems Used: ", &R::Answer4},
              {"Software Running: ", &R::Answer5},
              {"Network Addresses: "},
              {"", &R::Answer6},
              {"", &R::Answer7},
              {"Group Affiliations: "},
              {"", &R::Answer8},
              {"", &R::Answer9},
              {"References: "},
              {"", &R::Answer10},
              {"", &R::Answer11},
              {"Other Information: "},
              {"", &R::Answer12}};
    case Courier:
      return {{Heading("Courier Information", 22)},
              {"What other affiliations did you have: "},
              {"", &R::Answer5},
              {"", &R::Answer6},
              {"What type of modems do you own: ", &R::Answer7},
              {"Will you pay for LD calls: ", &R::Answer8},
              {"Do you want to be hooked into the kESTRiON Internet mailing: ", &R::Answer9},
              {"Other Important Information: "},
              {"", &R::Answer10},
              {"", &R::Answer11}};
  }
  return {};
}

std::vector<Line> Layout(Division division) {
  std::vector<Line> lines = {
      {"The kESTRiON Application System v1.oo" + std::string(ShapeOf(division).title)},
      {""},
      {Heading("General Information", 20)},
      {"Real Name: ", &R::RealName},
      {"Two Digit Abbreviation: ", &R::Abbreviation},
      {"Handle: ", &R::Handle},
      {"Street Address: ", &R::StreetAddress},
      {"City/State/Zip/Country: ", &R::CityStateZipCountry},
      {"Voice Phone: ", &R::VoicePhone},
      {"Data Phone: ", &R::DataPhone},
      {"Birthdate/Age: ", &R::BirthdateAge},
  };
  if (division != Distribution) {
    const std::vector<Line> references = {{Heading("Vouchers / BBS References", 16)},
                                          {"3 or more Vouchers: "},
                                          {"", &R::Answer1},
                                          {"", &R::Answer2},
                                          {"3 or more BBS References: "},
                                          {"", &R::Answer3},
                                          {"", &R::Answer4}};
    lines.insert(lines.end(), references.begin(), references.end());
  }
  const std::vector<Line> block = DivisionBlock(division);
  lines.insert(lines.end(), block.begin(), block.end());
  const std::vector<Line> footer = {
      {""},
      {Rule(74)},
      {""},
      {"Upload your application to " + std::string(HeadquartersBoard) + ", kESTRiON App HQ - " +
       std::string(HeadquartersNumber) + ". "},
      {""},
      {Rule(74)}};
  lines.insert(lines.end(), footer.begin(), footer.end());
  return lines;
}

std::string_view AnswerIn(const ApplicationRecord& record, const RecordSlot& slot) {
  return std::visit([&](auto member) { return (record.*member).Text(); }, slot);
}

template <std::size_t Capacity>
constexpr std::size_t CapacityOf(const BoundedText<Capacity>&) {
  return Capacity;
}

std::size_t CapacityOf(const RecordSlot& slot) {
  static const ApplicationRecord kAny;
  return std::visit([](auto member) { return CapacityOf(kAny.*member); }, slot);
}

std::string NameForFile(std::string_view abbreviation) {
  std::string name(abbreviation);
  for (char& character : name)
    if (kNotInFileNames.find(character) != std::string_view::npos) character = '_';
  return name;
}

bool Typeable(char character) {
  const auto code = static_cast<unsigned char>(character);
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
      start = ++at + 1;
    } else if (bytes[at] == '\r' || bytes[at] == '\n') {
      problems.push_back("a bare CR or LF at byte " + std::to_string(at));
    }
  }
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
  return NameForFile(record.Abbreviation.Text()) + std::string(ShapeOf(record.Division).suffix);
}

std::vector<std::string> ReportProblems(std::string_view name, std::string_view bytes) {
  const auto shape = std::find_if(std::begin(kDivisions), std::end(kDivisions),
                                  [&](const DivisionShape& s) { return name.ends_with(s.suffix); });
  if (shape == std::end(kDivisions)) return {"not a report's name: " + std::string(name)};
  std::vector<std::string> problems;
  const std::string_view nameAbbreviation = name.substr(0, name.size() - shape->suffix.size());
  if (nameAbbreviation.size() > 2 ||
      nameAbbreviation.find_first_of(kNotInFileNames) != std::string_view::npos ||
      !std::all_of(nameAbbreviation.begin(), nameAbbreviation.end(), Typeable))
    problems.push_back("an unsafe name: " + std::string(name));

  const std::vector<std::string_view> lines = SplitLines(bytes, problems);
  const std::vector<Line> layout = Layout(shape->division);
  if (lines.size() != layout.size()) {
    problems.push_back(std::to_string(lines.size()) + " lines, not " +
                       std::to_string(layout.size()));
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
    if (expected.answer == RecordSlot(&R::Abbreviation) && NameForFile(answer) != nameAbbreviation)
      problems.push_back("the name does not match the abbreviation " + std::string(answer));
  }
  return problems;
}
