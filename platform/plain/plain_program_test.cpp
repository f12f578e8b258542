// The kestrion program as lines of plain text: answers piped in as a script
// gives them, and typed in a terminal that cannot move the cursor, against
// the same answers typed on the headless machine.

#include <sys/wait.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "divisions/divisions.h"
#include "platform/headless/run.h"
#include "platform/headless/timeline.h"
#include "platform/terminal/testing/pty_session.h"
#include "shell/program.h"
#include "tests/testing/child_process.h"

namespace {

namespace fs = std::filesystem;
using std::chrono::milliseconds;

constexpr milliseconds kProgramLimit{60'000};

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

void WriteFile(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

std::map<std::string, std::string> FilesIn(const fs::path& directory) {
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::directory_iterator(directory)) {
    if (entry.path().filename() != "in" && entry.path().filename() != "out") {
      files[entry.path().filename().string()] = ReadFile(entry.path());
    }
  }
  return files;
}

// A folder of the test's own, gone after it.
class PlainProgramTest : public testing::Test {
 protected:
  PlainProgramTest()
      : directory_(fs::temp_directory_path() /
                   ("kestrion-plain-" + std::to_string(getpid()) + "-" +
                    testing::UnitTest::GetInstance()->current_test_info()->name())) {
    fs::remove_all(directory_);
    fs::create_directories(directory_);
  }
  ~PlainProgramTest() override { fs::remove_all(directory_); }

  // Runs the program with `input` piped to it; its exit status, what it
  // wrote in `output`.
  int RunPiped(const std::string& input, const std::vector<std::string>& options,
               std::string& output) {
    WriteFile(directory_ / "in", input);
    std::string command = "cat in | exec \"$0\" --reports .";
    for (const std::string& option : options) command += " " + option;
    const int status = tests::RunToEnd({.argv = {"sh", "-c", command + " > out", KESTRION_BINARY},
                                        .environment = {"LANG=C.UTF-8", "LC_ALL="},
                                        .directory = directory_},
                                       kProgramLimit);
    output = ReadFile(directory_ / "out");
    return status;
  }

  // Whether the terminal session's output comes to hold `text` in time.
  static bool Shows(terminal::PtySession& session, const std::string& text) {
    return session.WaitUntil(
        [&](const terminal::TerminalModel&) {
          return session.output().find(text) != std::string::npos;
        },
        kProgramLimit);
  }

  fs::path directory_;
};

// One answer a question: its slot's name and the division's, cut to its
// room; two capitals for the abbreviation.
std::vector<std::string> AnswersFor(const DivisionDescription& division) {
  std::vector<std::string> answers;
  for (const Question& question : QuestionsOf(division.number)) {
    std::string answer = std::string(question.slotName) + " of " + std::string(division.name);
    if (question.width == 2) {
      answer = {static_cast<char>(std::toupper(division.name[0])),
                static_cast<char>(std::toupper(division.name[1]))};
    }
    answer.resize(std::min(answer.size(), static_cast<std::size_t>(question.width)));
    answers.push_back(answer);
  }
  return answers;
}

// The same application on the headless machine: down to the division,
// each answer, past the finish, down to Exit.
headless::Result RunHeadless(int division, const std::vector<std::string>& answers) {
  headless::Timeline keys;
  for (int i = 1; i < division; ++i) keys.Down();
  keys.Enter();
  for (const std::string& answer : answers) keys.Text(answer).Enter();
  keys.Enter();
  for (int i = division; i < 7; ++i) keys.Down();
  keys.Enter();
  return headless::Run(keys, [] { RunProgram(); }, {.trace = false});
}

std::string LinesOf(int division, const std::vector<std::string>& answers) {
  std::string input = std::to_string(division) + "\n";
  for (const std::string& answer : answers) input += answer + "\n";
  return input + "\n7\n";
}

TEST_F(PlainProgramTest, EachDivisionPipedWritesTheReportTheScreenWrites) {
  for (const DivisionDescription& division : Divisions()) {
    SCOPED_TRACE(division.name);
    const int number = static_cast<int>(division.number);
    const std::vector<std::string> answers = AnswersFor(division);
    const headless::Result expected = RunHeadless(number, answers);
    ASSERT_EQ(expected.outcome, headless::Outcome::Exited);
    ASSERT_EQ(expected.files.size(), 1u);
    const std::string report = expected.files.begin()->first;

    // Asked for, and chosen by itself for a pipe.
    for (const std::vector<std::string>& options :
         {std::vector<std::string>{"--plain"}, std::vector<std::string>{}}) {
      std::string output;
      EXPECT_EQ(RunPiped(LinesOf(number, answers), options, output), 1);
      EXPECT_EQ(FilesIn(directory_), expected.files);
      EXPECT_EQ(output.find('\x1b'), std::string::npos);
      EXPECT_NE(output.find("Your Application has been written to the file: " + report + "\n"),
                std::string::npos)
          << output;
      EXPECT_NE(output.find("Press Enter to continue"), std::string::npos);
      fs::remove(directory_ / report);
    }
  }
}

// The prompts a piped run shows: each of the menu's entries, then one line a
// question with the form's label and the field's room, the answer after it.
TEST_F(PlainProgramTest, PromptsSayTheMenusEntriesAndEachFieldsLabelAndRoom) {
  const DivisionDescription& artist = DescriptionOf(Division::Artist);
  const std::vector<std::string> answers = AnswersFor(artist);
  std::string output;
  ASSERT_EQ(RunPiped(LinesOf(1, answers), {"--plain"}, output), 1);
  std::size_t at = 0;
  const auto expectNext = [&](const std::string& line) {
    const std::size_t found = output.find(line, at);
    EXPECT_NE(found, std::string::npos) << line << "\nin\n" << output;
    if (found == std::string::npos) return;
    EXPECT_TRUE(found == 0 || output[found - 1] == '\n') << line;  // a line of its own
    at = found + line.size();
  };
  // A title and how to go on, then the entries spoken as words.
  expectNext("The kestrion Application System, as plain text\nChoose a division by its number");
  expectNext("1 Apply For Artist Division\n2 Apply For Coders Division\n");
  expectNext("7 Exit Application Generator\nChoose 1-7: 1\n");
  expectNext("Artist Division\nGeneral Information\n");
  const std::vector<Question> questions = QuestionsOf(Division::Artist);
  for (std::size_t i = 0; i < questions.size(); ++i) {
    const std::string room = "up to " + std::to_string(questions[i].width) + " characters) ";
    const std::string label = questions[i].formLabel.empty()
                                  ? "(continued, " + room
                                  : std::string(questions[i].formLabel) + " (" + room;
    expectNext(label + answers[i] + "\n");
  }
  expectNext("Press Enter to continue\n");
  expectNext("Choose 1-7: 7\n");
  // Said once each time the menu is shown, at the start and after the form.
  std::size_t menus = 0;
  for (std::size_t found = output.find("1 Apply For Artist"); found != std::string::npos;
       found = output.find("1 Apply For Artist", found + 1)) {
    ++menus;
  }
  EXPECT_EQ(menus, 2u);
}

// What a field does not take is left out, and what does not fit is cut, each
// told in a line; the report holds what the line editor would have.
TEST_F(PlainProgramTest, RefusedCharactersAndOverLongAnswers) {
  std::vector<std::string> answers = AnswersFor(DescriptionOf(Division::Lit));
  std::vector<std::string> typed = answers;
  typed[0] = "Zo\xC3\xAB ~Quinn";
  answers[0] = "Zo Quinn";
  typed[1] = "ZQX";
  answers[1] = "ZQ";
  typed[2] = std::string(70, 'h');
  answers[2] = std::string(61, 'h');
  const headless::Result expected = RunHeadless(4, answers);
  ASSERT_EQ(expected.files.count("ZQ-LIT.APP"), 1u);
  std::string output;
  ASSERT_EQ(RunPiped(LinesOf(4, typed), {"--plain"}, output), 1);
  EXPECT_EQ(FilesIn(directory_), expected.files);
  EXPECT_NE(output.find("Zo\xC3\xAB ~Quinn\nLeft out, as the form does not take them: \xC3\xAB~\n"),
            std::string::npos)
      << output;
  EXPECT_NE(output.find("ZQX\nCut to 2 characters: ZQ\n"), std::string::npos);
  EXPECT_NE(output.find("\nCut to 61 characters: " + answers[2] + "\n"), std::string::npos);
}

// Input that ends before the program does ends it as a hang-up does, with
// nothing half-written; a line that is not an entry's number is asked again.
TEST_F(PlainProgramTest, InputThatEndsEarlyEndsTheRunWithNothingWritten) {
  const std::vector<std::string> answers = AnswersFor(DescriptionOf(Division::Music));
  for (const std::string& input : {std::string("9\nx\n3\n") + answers[0] + "\n" + answers[1],
                                   std::string("3\n"), std::string()}) {
    std::string output;
    EXPECT_EQ(RunPiped(input, {"--plain"}, output), 3) << input;
    EXPECT_TRUE(FilesIn(directory_).empty());
    EXPECT_TRUE(output.ends_with("\n")) << output;
  }
  std::string output;
  RunPiped(std::string("9\nx\n7\n"), {"--plain"}, output);
  EXPECT_NE(output.find("Choose 1-7: 9\nType a number from 1 to 7.\nChoose 1-7: x\n"
                        "Type a number from 1 to 7.\nChoose 1-7: 7\n"),
            std::string::npos)
      << output;
}

// In a terminal that cannot move the cursor: its own line editing, nothing
// but text sent, the prompts in order, Ctrl-C as Ctrl-Break.
TEST_F(PlainProgramTest, ADumbTerminalGetsLinesAndCtrlCIsCtrlBreak) {
  terminal::PtySession session({.program = KESTRION_BINARY,
                                .arguments = {},
                                .columns = 80,
                                .rows = 25,
                                .directory = directory_,
                                .environment = {"TERM=dumb", "LANG=C.UTF-8", "LC_ALL="}});
  ASSERT_TRUE(Shows(session, "Choose 1-7: "));
  session.Type("2\r");
  ASSERT_TRUE(Shows(session, "Real Name: (up to 40 characters) "));
  session.Type("Zo\xC3\xAB Quinn\r");
  ASSERT_TRUE(Shows(session, "Two Digit Abbr: (up to 2 characters) "));
  session.Type("ZQX\r");
  ASSERT_TRUE(Shows(session, "Handle(s): (up to 61 characters) "));
  session.Type("\x03");
  const std::optional<int> status = session.WaitForEnd(kProgramLimit);
  ASSERT_TRUE(status);
  ASSERT_TRUE(WIFEXITED(*status));
  EXPECT_EQ(WEXITSTATUS(*status), 255);
  const std::string& output = session.output();
  EXPECT_EQ(output.find('\x1b'), std::string::npos);
  const std::vector<std::string> inOrder = {
      "7 Exit Application Generator\r\nChoose 1-7: 2\r\n",
      "Coders Division\r\nGeneral Information\r\n",
      "Real Name: (up to 40 characters) Zo\xC3\xAB Quinn\r\n",
      "Left out, as the form does not take them: \xC3\xAB\r\n",
      "Two Digit Abbr: (up to 2 characters) ZQX\r\nCut to 2 characters: ZQ\r\n",
      "Handle(s): (up to 61 characters) ^C\r\n"};
  std::size_t at = 0;
  for (const std::string& text : inOrder) {
    const std::size_t found = output.find(text, at);
    ASSERT_NE(found, std::string::npos) << text << "\nin\n" << output;
    at = found + text.size();
  }
  EXPECT_TRUE(FilesIn(directory_).empty());
}

// In a terminal: an arrow's escape sequence typed into an answer is dropped
// and told, a lone Escape leaves the field as it was, and no control byte
// comes out or goes into the report.
TEST_F(PlainProgramTest, ArrowsAndEscapeInAnswersLeaveNoControlBytes) {
  terminal::PtySession session({.program = KESTRION_BINARY,
                                .arguments = {"--plain"},
                                .columns = 80,
                                .rows = 25,
                                .directory = directory_,
                                .environment = {"LANG=C.UTF-8", "LC_ALL="}});
  ASSERT_TRUE(Shows(session, "Choose 1-7: "));
  session.Type("6\r");
  ASSERT_TRUE(Shows(session, "Real Name: (up to 40 characters) "));
  session.Type("Kim\x1b[ALee\x1bOP\r");
  ASSERT_TRUE(Shows(session, "Arrow keys do nothing here."));
  ASSERT_TRUE(Shows(session, "Two Digit Abbr: (up to 2 characters) "));
  session.Type("KL\r");
  ASSERT_TRUE(Shows(session, "Handle(s): (up to 61 characters) "));
  session.Type("zz\x1b\r");
  ASSERT_TRUE(Shows(session, "Escape: the field is left as it was."));
  const std::size_t rest = QuestionsOf(Division::Courier).size() - 3;
  for (std::size_t i = 0; i < rest; ++i) session.Type("\r");
  ASSERT_TRUE(Shows(session, "Press Enter to continue"));
  session.Type("\r");
  ASSERT_TRUE(Shows(session, "Choose 1-7: 6\r\n"));
  session.Type("7\r");
  const std::optional<int> status = session.WaitForEnd(kProgramLimit);
  ASSERT_TRUE(status && WIFEXITED(*status));
  const std::string& output = session.output();
  for (std::size_t at = 0; at < output.size(); ++at) {
    const auto byte = static_cast<unsigned char>(output[at]);
    EXPECT_TRUE(byte >= 0x20 || byte == '\r' || byte == '\n' || byte == '\b')
        << "byte " << static_cast<int>(byte) << " at " << at << " in\n"
        << output;
  }
  const std::string report = ReadFile(directory_ / "KL-COUR.APP");
  EXPECT_NE(report.find("KimLee"), std::string::npos) << report;
  EXPECT_EQ(report.find('\x1b'), std::string::npos);
  EXPECT_EQ(report.find("[A"), std::string::npos);
  EXPECT_EQ(report.find("zz"), std::string::npos) << "the field left as it was";
}

}  // namespace
