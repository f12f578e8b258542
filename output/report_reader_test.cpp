/*
 * Checks ReadReport against the writing side, ReportBytes, in both directions. Records filled by
 * RecordOf are written, read back and compared through AnswersOf, for each pairing of a division
 * with a row of kRecords. Committed reports are read too, and compared with the answers typed for
 * them. The refusal cases pair damaged bytes, often the Artist report changed through WithLine or
 * Replaced, with the full error message. The last two tests go through reports byte by byte: a cut
 * must be refused, and a changed report refused or written back the same.
 */
#include "output/report_reader.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "divisions/divisions.h"
#include "output/report_bytes.h"
#include "output/testing/report_fixtures.h"
#include "output/testing/report_text.h"

namespace {

// Every character a report's answer may hold: code page 437 without the
// control codes.
std::string PrintableCharacters() {
  std::string characters;
  // The counter is an int because an unsigned char would wrap from 0xFF to 0 and never end the
  // loop. The range holds 224 codes, 223 without 0x7F.
  for (int code = 0x20; code <= 0xFF; ++code) {
    if (code != 0x7F) characters += static_cast<char>(code);
  }
  return characters;
}

// A record of `division` whose asked slots hold what `text` gives for each
// question, in form order.
using TextOf = std::function<std::string(const Question&, std::size_t index)>;

ApplicationRecord RecordOf(Division division, const TextOf& text) {
  ApplicationRecord record;
  record.Division = division;
  const std::vector<Question> questions = QuestionsOf(division);
  for (std::size_t i = 0; i < questions.size(); ++i)
    StoreInSlot(record, questions[i].slot, text(questions[i], i));
  return record;
}

// The division and the text of every slot its form asks.
std::vector<std::string> AnswersOf(const ApplicationRecord& record) {
  // The division goes in front as text, so that one comparison of two lists covers it along with
  // the answers.
  std::vector<std::string> answers = {std::to_string(record.Division)};
  for (const Question& question : QuestionsOf(record.Division))
    answers.emplace_back(SlotText(record, question.slot));
  return answers;
}

std::string Capacity(const Question& question, char filler) {
  return std::string(SlotCapacity(question.slot), filler);
}

// The name becomes the end of a test name, in which GoogleTest takes only letters, digits and
// underscores, and it must differ from the other rows' names.
struct RecordCase {
  const char* name;
  TextOf text;
};

// The Empty row must stay first: a later test takes kRecords[0] as the record with nothing
// answered. AtCapacity fills the first slot with A, the second with B and so on, so that two slots
// exchanged in reading would show.
const RecordCase kRecords[] = {
    {"Empty", [](const Question&, std::size_t) { return std::string(); }},
    {"AtCapacity",
     [](const Question& q, std::size_t i) { return Capacity(q, static_cast<char>('A' + i)); }},
    {"AtFieldWidth",
     [](const Question& q, std::size_t) {
       return std::string(static_cast<std::size_t>(q.width), 'w');
     }},
    {"LeadingBlanks", [](const Question&, std::size_t) { return std::string("   kept"); }},
    {"OnlyBlanks", [](const Question& q, std::size_t) { return Capacity(q, ' '); }},
    {"EveryPrintableCharacter",
     [](const Question& q, std::size_t i) {
       // The characters in turn across the slots, each slot going on
       // where the one before stopped.
       static const std::string all = PrintableCharacters();
       // With 223 characters, question 2 starts at 160: 63 characters are left up to 0xFF, and a
       // slot of 80 goes on with the first 17 of `all`, which the next line appends. Question 3
       // then starts at 240 % 223 = 17.
       const std::size_t from = (i * 80) % all.size();
       std::string text = all.substr(from) + all;
       return text.substr(0, SlotCapacity(q.slot));
     }},
    {"CharactersNoFileNameTakes",
     [](const Question&, std::size_t) { return std::string("\\/:*?\"<>|"); }},
    {"LabelsAsAnswers",
     [](const Question& q, std::size_t) {
       // An answer may look like a label. The reader goes by the position of a line, so such text
       // must come back as an answer; questions without a label of their own borrow one.
       return std::string(q.reportLabel.empty() ? "Real Name: " : q.reportLabel);
     }},
};

// The empty address leaves only the fixed parts of the upload line. The last number has ". "
// inside it twice, and the reader may take off only the one that ends the line.
const BoardAddress kBoards[] = {
    HeadquartersAddress(),
    {"", ""},
    {"Another Board \xB0\xB1\xB2", "+1 (555) 010-9999. ext. 4"},
};

class RoundTrip
    : public testing::TestWithParam<std::tuple<const DivisionDescription*, RecordCase>> {};

TEST_P(RoundTrip, ReadsBackTheRecordAndTheBoardItWasWrittenWith) {
  const auto& [division, records] = GetParam();
  const ApplicationRecord record = RecordOf(division->number, records.text);
  for (const BoardAddress& board : kBoards) {
    SCOPED_TRACE(board.name);
    const std::string bytes = ReportBytes(record, board);
    const auto read = ReadReport(bytes);
    ASSERT_TRUE(std::holds_alternative<ReportContents>(read))
        << std::get<ReportError>(read).Message();
    const ReportContents& contents = std::get<ReportContents>(read);
    EXPECT_EQ(AnswersOf(contents.record), AnswersOf(record));
    EXPECT_EQ(contents.board.name, board.name);
    EXPECT_EQ(contents.board.number, board.number);
    EXPECT_EQ(ReportBytes(contents.record, contents.board), bytes);
  }
}

// Pointers into what Divisions() gives, not copies, so that sequence has to outlive the tests run
// over it.
std::vector<const DivisionDescription*> AllDivisions() {
  std::vector<const DivisionDescription*> all;
  for (const DivisionDescription& division : Divisions()) all.push_back(&division);
  return all;
}

INSTANTIATE_TEST_SUITE_P(Divisions, RoundTrip,
                         testing::Combine(testing::ValuesIn(AllDivisions()),
                                          testing::ValuesIn(kRecords)),
                         [](const auto& param) {
                           return std::string(std::get<0>(param.param)->name) +
                                  std::get<1>(param.param).name;
                         });

TEST(ReadReport, TheCommittedReportsReadBackToTheAnswersTyped) {
  for (const DivisionDescription& division : Divisions()) {
    SCOPED_TRACE(division.name);
    const auto read = ReadReport(ReportFixture(ReportFixtureFile(division.number)));
    ASSERT_TRUE(std::holds_alternative<ReportContents>(read))
        << std::get<ReportError>(read).Message();
    const ReportContents& contents = std::get<ReportContents>(read);
    std::vector<std::string> typed = {std::to_string(division.number)};
    // The answer is a copy because erase changes it. With nothing but blanks, find_last_not_of
    // gives npos, npos + 1 wraps to 0, and the whole answer goes; "ab  " gives 1, and erase(2)
    // leaves "ab".
    for (std::string answer : ReportFixtureAnswers(division.number))
      typed.push_back(answer.erase(answer.find_last_not_of(' ') + 1));  // as the field keeps it
    EXPECT_EQ(AnswersOf(contents.record), typed);
    EXPECT_EQ(contents.board.name, HeadquartersAddress().name);
    EXPECT_EQ(contents.board.number, HeadquartersAddress().number);
  }
  const auto empty = ReadReport(ReportFixture("artist-empty.txt"));
  ASSERT_TRUE(std::holds_alternative<ReportContents>(empty));
  EXPECT_EQ(AnswersOf(std::get<ReportContents>(empty).record),
            AnswersOf(RecordOf(Artist, kRecords[0].text)));
}

// The name ends at the first ", kESTRiON App HQ - ": a name written with
// one in it is read shorter, and the report still writes back the same.
TEST(ReadReport, TheBoardsNameEndsAtTheFirstSeparator) {
  ApplicationRecord record;
  record.Division = Lit;
  // The upload line holds the separator twice. Split at the first or at the second, the pieces
  // join to the same bytes, which is why ReadReport's check by writing back accepts the shorter
  // name.
  const std::string bytes = ReportBytes(record, {"A, kESTRiON App HQ - B", "C"});
  const auto read = ReadReport(bytes);
  ASSERT_TRUE(std::holds_alternative<ReportContents>(read));
  const ReportContents& contents = std::get<ReportContents>(read);
  EXPECT_EQ(contents.board.name, "A");
  EXPECT_EQ(contents.board.number, "B, kESTRiON App HQ - C");
  EXPECT_EQ(ReportBytes(contents.record, contents.board), bytes);
}

// The committed Artist report, its line `number` (1-based) changed.
std::string ArtistReport() {
  return ReportFixture("artist.txt");
}

// `change` gets the line with its CR LF and must return the ending it wants kept: an empty result
// removes the line, and two ended lines insert one. `number` must be a line the report has; beyond
// the end find gives npos, and npos + 2 wraps to 1.
std::string WithLine(std::size_t number, const std::function<std::string(std::string)>& change) {
  const std::string bytes = ArtistReport();
  std::size_t start = 0;
  for (std::size_t line = 1; line < number; ++line) start = bytes.find("\r\n", start) + 2;
  const std::size_t end = bytes.find("\r\n", start) + 2;
  return bytes.substr(0, start) + change(bytes.substr(start, end - start)) + bytes.substr(end);
}

// Replaces every occurrence and searches on after the new text. Doubling the carriage returns
// depends on that: \r\n is found again inside \r\r\n, so a search from `at` would never end.
// `from` must not be empty, as an empty text is found at every position.
std::string Replaced(std::string text, std::string_view from, std::string_view to) {
  for (std::size_t at = text.find(from); at != std::string::npos;
       at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
  return text;
}

const std::string kMiB(1 << 20, 'x');

// `count` rule characters, as a message escapes them.
std::string Rules(int count) {
  std::string rules;
  for (int i = 0; i < count; ++i) rules += "\\xC4";
  return rules;
}

// `bytes` is a function, so the fixture is read when the test runs and not while the static table
// is being filled.
struct Refusal {
  const char* name;
  std::function<std::string()> bytes;
  std::string message;
};

// GoogleTest finds this by argument type and prints the name; without it a parameter would appear
// in the output as a dump of its bytes.
void PrintTo(const Refusal& refusal, std::ostream* out) {
  *out << refusal.name;
}

// Line 9 of the Artist report is "Voice Phone: (217) 555-0101".
const Refusal kRefusals[] = {
    {"Empty", [] { return std::string(); },
     R"(line 1: expected "The kESTRiON Application System v1.oo")"},
    {"CutInALabel", [] { return ArtistReport().substr(0, ArtistReport().find("Voice Phone") + 8); },
     R"(line 9: expected "Voice Phone: ")"},
    {"CutInAnAnswer",
     [] { return ArtistReport().substr(0, ArtistReport().find("Voice Phone") + 16); },
     "line 9: expected CR LF"},
    {"CutAfterALine", [] { return ArtistReport().substr(0, ArtistReport().find("Voice Phone")); },
     R"(line 9: expected "Voice Phone: ")"},
    {"LastLineEndCut", [] { return ArtistReport().substr(0, ArtistReport().size() - 1); },
     "line 31: expected CR LF"},
    {"ALineMissing", [] { return WithLine(9, [](std::string) { return std::string(); }); },
     R"(line 9: expected "Voice Phone: ")"},
    {"ALabelChanged",
     [] { return WithLine(9, [](std::string line) { return Replaced(line, "Phone", "phone"); }); },
     R"(line 9: expected "Voice Phone: ")"},
    {"ALabelWithoutItsBlank",
     [] { return WithLine(9, [](std::string line) { return Replaced(line, ": ", ":"); }); },
     R"(line 9: expected "Voice Phone: ")"},
    {"AnAnswerAfterALabelThatStandsAlone",
     [] { return WithLine(13, [](std::string line) { return Replaced(line, ": ", ": me"); }); },
     R"(line 13: expected "3 or more Vouchers: ")"},
    {"AnExtraLine", [] { return ArtistReport() + "\r\n"; },
     "line 32: expected the end of the file"},
    {"AnExtraLineInside",
     [] { return WithLine(9, [](std::string line) { return line + "Voice Phone: 2\r\n"; }); },
     R"(line 10: expected "Data Phone: ")"},
    {"LineFeedsAlone", [] { return Replaced(ArtistReport(), "\r\n", "\n"); },
     "line 1: expected CR LF"},
    {"ACarriageReturnAlone",
     [] { return WithLine(9, [](std::string line) { return Replaced(line, "\r\n", "\r"); }); },
     "line 9: expected CR LF"},
    {"CarriageReturnsDoubled", [] { return Replaced(ArtistReport(), "\r\n", "\r\r\n"); },
     "line 1: expected CR LF"},
    {"AControlCode",
     [] { return WithLine(9, [](std::string line) { return Replaced(line, "(", "\x1B["); }); },
     "line 9: expected a printable character"},
    {"ANul",
     [] {
       // A one-character std::string, because the literal "\0" converted to a std::string_view
       // stops at the first zero and would delete the J instead.
       return WithLine(4,
                       [](std::string line) { return Replaced(line, "J", std::string(1, '\0')); });
     },
     "line 4: expected a printable character"},
    {"ADelete",
     [] { return WithLine(20, [](std::string line) { return line.insert(0, "\x7F"); }); },
     "line 20: expected a printable character"},
    {"AMebibyteAnswer",
     [] { return WithLine(9, [](std::string) { return "Voice Phone: " + kMiB + "\r\n"; }); },
     R"(line 9: expected at most 72 characters after "Voice Phone: ")"},
    {"AMebibyteLineAlone", [] { return WithLine(14, [](std::string) { return kMiB + "\r\n"; }); },
     "line 14: expected at most 80 characters"},
    {"AMebibyteFirstLine", [] { return kMiB + "\r\n" + ArtistReport(); },
     R"(line 1: expected "The kESTRiON Application System v1.oo")"},
    {"AnAnswerBeyondItsSlot",
     [] {
       return WithLine(5,
                       [](std::string) { return std::string("Two Digit Abbreviation: ABC\r\n"); });
     },
     R"(line 5: expected at most 2 characters after "Two Digit Abbreviation: ")"},
    {"AnUnknownTitle",
     [] {
       return WithLine(1, [](std::string line) { return Replaced(line, "Artist", "Juggler"); });
     },
     R"(line 1: expected a division's report title after "The kESTRiON Application System v1.oo")"},
    {"AnotherDivisionsTitle",
     [] {
       return WithLine(1, [](std::string line) { return Replaced(line, "Artist", "Coders"); });
     },
     "line 19: expected \"" + Rules(3) + " Coders Information " + Rules(23) + "\""},
    {"AHeadingOneRuleShort",
     [] { return WithLine(3, [](std::string line) { return line.substr(1); }); },
     "line 3: expected \"" + Rules(3) + " General Information " + Rules(20) + "\""},
    {"NoSeparatorInTheUploadLine",
     [] { return WithLine(29, [](std::string line) { return Replaced(line, "App HQ", "HQ"); }); },
     R"(line 29: expected ", kESTRiON App HQ - " after the board's name)"},
    {"TheUploadLinesEndCut",
     [] {
       return WithLine(29, [](std::string line) { return Replaced(line, ". \r\n", ".\r\n"); });
     },
     R"(line 29: expected ". " after the board's number)"},
    {"AnotherUploadLine",
     [] { return WithLine(29, [](std::string) { return std::string("Send it to us. \r\n"); }); },
     R"(line 29: expected "Upload your application to ")"},
};

class Refused : public testing::TestWithParam<Refusal> {};

TEST_P(Refused, NamesTheLineAndWhatWasExpected) {
  const auto read = ReadReport(GetParam().bytes());
  ASSERT_TRUE(std::holds_alternative<ReportError>(read));
  EXPECT_EQ(std::get<ReportError>(read).Message(), GetParam().message);
}

INSTANTIATE_TEST_SUITE_P(Reports, Refused, testing::ValuesIn(kRefusals),
                         [](const auto& param) { return std::string(param.param.name); });

// Whatever the bytes, a report read writes back to exactly them.
void ExpectReadOnlyWhatWritesBack(const std::string& bytes) {
  const auto read = ReadReport(bytes);
  if (const auto* error = std::get_if<ReportError>(&read)) {
    EXPECT_GE(error->line, 1);
    EXPECT_LE(error->line, 32);
    return;
  }
  const ReportContents& contents = std::get<ReportContents>(read);
  EXPECT_EQ(ReportBytes(contents.record, contents.board), bytes);
}

TEST(ReadReport, EveryCutOfAReportIsRefused) {
  for (const DivisionDescription& division : Divisions()) {
    const std::string bytes = ReportFixture(ReportFixtureFile(division.number));
    for (std::size_t length = 0; length < bytes.size(); ++length) {
      const auto read = ReadReport(std::string_view(bytes).substr(0, length));
      ASSERT_TRUE(std::holds_alternative<ReportError>(read)) << division.name << " " << length;
    }
  }
}

TEST(ReadReport, AnyByteChangedIsRefusedOrWritesBackTheSame) {
  const std::string bytes = ArtistReport();
  for (std::size_t at = 0; at < bytes.size(); ++at) {
    // NUL and a lone line feed cannot stand in a report, while the others may stand in an answer
    // and give a different but valid one. Where the replacement equals the byte already there, the
    // unchanged report is checked.
    for (const char replacement : {'\0', '\n', ' ', 'x', '\xC4', '\xFF'}) {
      std::string changed = bytes;
      changed[at] = replacement;
      ExpectReadOnlyWhatWritesBack(changed);
    }
    ExpectReadOnlyWhatWritesBack(std::string(bytes).erase(at, 1));
  }
}

}  // namespace
