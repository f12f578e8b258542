/*
 * Builds the lines of the application report from constant tables and hands them one at a time to
 * WriteReportLine, which makes the order of calls in WriteReportLines the order of lines in the
 * file. Each table row is a label, a record slot or both, and WriteLines joins the two into one
 * line of text. BlockOf picks the title and table for the division held in the global Application.
 * Heading and Rule draw the separators around them, in code page 437's horizontal line character.
 */
#include "output/report_layout.h"

#include <array>
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "entry/application.h"
#include "resources/tables.h"

namespace {

using R = ApplicationRecord;

// A label followed by the answer in `slot`; without a slot the label stands
// alone, with an empty label the answer does.
struct ReportLine {
  // A label that comes before an answer ends in its own blank, since WriteLines puts nothing
  // between the two.
  std::string_view label;
  std::optional<RecordSlot> slot;
};

// Both members are views, so a block may be copied and returned freely as long as they point at
// string literals and the constexpr tables, which live as long as the program.
struct DivisionBlock {
  std::string_view title;
  std::span<const ReportLine> lines;
};

constexpr std::array<ReportLine, 8> kGeneralLines = {{
    {"Real Name: ", &R::RealName},
    {"Two Digit Abbreviation: ", &R::Abbreviation},
    {"Handle: ", &R::Handle},
    {"Street Address: ", &R::StreetAddress},
    {"City/State/Zip/Country: ", &R::CityStateZipCountry},
    {"Voice Phone: ", &R::VoicePhone},
    {"Data Phone: ", &R::DataPhone},
    {"Birthdate/Age: ", &R::BirthdateAge},
}};

// Answer1 to Answer4 belong to these rows. The tables of the divisions that print this block
// therefore start at Answer5, while Distribution, whose report leaves it out, starts at Answer1.
constexpr std::array<ReportLine, 6> kReferencesLines = {{
    {"3 or more Vouchers: ", {}},
    {"", &R::Answer1},
    {"", &R::Answer2},
    {"3 or more BBS References: ", {}},
    {"", &R::Answer3},
    {"", &R::Answer4},
}};

constexpr std::array<ReportLine, 6> kArtistLines = {{
    {"Have you ever drawn for any other groups: ", {}},
    {"", &R::Answer5},
    {"", &R::Answer6},
    {"How many ANSis per Month: ", &R::Answer7},
    {"How many RiPs per Month: ", &R::Answer8},
    {"How many VGAs per Month: ", &R::Answer9},
}};

constexpr std::array<ReportLine, 7> kCodersLines = {{
    {"Have you ever coded for any other groups: ", {}},
    {"", &R::Answer5},
    {"", &R::Answer6},
    {"How long have you been coding: ", &R::Answer7},
    {"What Languages do you code in: ", {}},
    {"", &R::Answer8},
    {"", &R::Answer9},
}};

constexpr std::array<ReportLine, 7> kMusicLines = {{
    {"Have you ever composed for any other groups: ", {}},
    {"", &R::Answer5},
    {"", &R::Answer6},
    {"How long have you been using trackers: ", &R::Answer7},
    {"How long have you been composing music: ", &R::Answer8},
    {"What Trackers do you use: ", &R::Answer9},
    {"How many songs per month: ", &R::Answer10},
}};

constexpr std::array<ReportLine, 6> kLitLines = {{
    {"Have you ever wrote for any other groups: ", {}},
    {"", &R::Answer5},
    {"", &R::Answer6},
    {"What type of Lit do you write: ", &R::Answer7},
    {"How many pieces can you write per month: ", &R::Answer8},
    {"Can you write technical manuals for programs: ", &R::Answer9},
}};

constexpr std::array<ReportLine, 16> kDistributionLines = {{
    {"BBS Name: ", &R::Answer1},
    {"BBS Phone(s): ", &R::Answer2},
    {"Meggage of BBS: ", &R::Answer3},
    {"Modems Used: ", &R::Answer4},
    {"Software Running: ", &R::Answer5},
    {"Network Addresses: ", {}},
    {"", &R::Answer6},
    {"", &R::Answer7},
    {"Group Affiliations: ", {}},
    {"", &R::Answer8},
    {"", &R::Answer9},
    {"References: ", {}},
    {"", &R::Answer10},
    {"", &R::Answer11},
    {"Other Information: ", {}},
    {"", &R::Answer12},
}};

constexpr std::array<ReportLine, 9> kCourierLines = {{
    {"What other affiliations did you have: ", {}},
    {"", &R::Answer5},
    {"", &R::Answer6},
    {"What type of modems do you own: ", &R::Answer7},
    {"Will you pay for LD calls: ", &R::Answer8},
    {"Do you want to be hooked into the kESTRiON Internet mailing: ", &R::Answer9},
    {"Other Important Information: ", {}},
    {"", &R::Answer10},
    {"", &R::Answer11},
}};

DivisionBlock BlockOf(Division division) {
  switch (division) {
    case Artist:
      return {"Artist Information", kArtistLines};
    case Coders:
      return {"Coders Information", kCodersLines};
    case Music:
      return {"Music Information", kMusicLines};
    case Lit:
      return {"Literature Information", kLitLines};
    case Distribution:
      return {"Distribution Information", kDistributionLines};
    case Courier:
      return {"Courier Information", kCourierLines};
  }
  // Reached for a value outside the six cases: an empty title and no lines, so WriteLines would
  // then write nothing for the block.
  return {};
}

std::string Rule(std::size_t length) {
  return std::string(length, '\xC4');
}

// Three rule characters, the title between blanks, and rule characters up
// to `width`.
std::string Heading(std::string_view title, std::size_t width) {
  // For General Information and a width of 44 this gives 3 rule characters, 21 characters for the
  // title and its two blanks, and 44 - 5 - 19 = 20 more rule characters. The subtraction is
  // unsigned, so a title must be at most width - 5 characters long; with a longer one it would
  // wrap round to an enormous length.
  return Rule(3) + " " + std::string(title) + " " + Rule(width - 5 - title.size());
}

void WriteLines(const ReportFile& file, std::span<const ReportLine> lines) {
  for (const ReportLine& line : lines) {
    std::string text(line.label);
    // Tests whether a slot is set, not whether it holds text: an empty answer still gets its line,
    // so the number of lines depends on the division alone.
    if (line.slot) text += SlotText(*line.slot);
    WriteReportLine(file, text);
  }
}

}  // namespace

void WriteReportLines(const ReportFile& file) {
  const Division division = Application.Division;
  WriteReportLine(file, std::string("The kESTRiON Application System v1.oo") +
                            std::string(DivisionTable[division].reportTitle));
  WriteReportLine(file, "");
  WriteReportLine(file, Heading("General Information", 44));
  WriteLines(file, kGeneralLines);

  if (division != Distribution) {
    WriteReportLine(file, Heading("Vouchers / BBS References", 46));
    WriteLines(file, kReferencesLines);
  }

  const DivisionBlock block = BlockOf(division);
  WriteReportLine(file, Heading(block.title, 46));
  WriteLines(file, block.lines);

  WriteReportLine(file, "");
  WriteReportLine(file, Rule(74));
  WriteReportLine(file, "");
  WriteReportLine(file, std::string("Upload your application to ") +
                            std::string(HeadquartersBoard) + ", kESTRiON App HQ - " +
                            std::string(HeadquartersNumber) + ". ");
  WriteReportLine(file, "");
  WriteReportLine(file, Rule(74));
}
