// list, show and export, as the council runs them beside the server.

#include <sodium.h>

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "hq/store/store.h"
#include "hq/testing/hq_server.h"
#include "hq/testing/reports.h"
#include "hq/testing/scratch_folder.h"

namespace hq {
namespace {

using testing::RunHq;
using testing::SampleReport;

// Decodes standard Base64, the form the export writes. The buffer starts at the text's size, which
// is more than enough because four characters give at most three bytes, and is then cut to the
// length the decoder reports: "ABs=" starts at 4 and is cut to the 2 bytes 00 1B.
std::string FromBase64(const std::string& text) {
  std::string bytes(text.size(), '\0');
  std::size_t length = 0;
  EXPECT_EQ(
      sodium_base642bin(reinterpret_cast<unsigned char*>(bytes.data()), bytes.size(), text.data(),
                        text.size(), nullptr, &length, nullptr, sodium_base64_VARIANT_ORIGINAL),
      0);
  bytes.resize(length);
  return bytes;
}

// Splits text at `end`, which may be longer than one character, and leaves the ends out. A final
// end adds no empty line, so "a\nb\n" gives two lines and the size can be taken as the number of
// records.
std::vector<std::string> Lines(const std::string& text, const std::string& end = "\n") {
  std::vector<std::string> lines;
  for (std::size_t at = 0; at < text.size();) {
    const auto next = text.find(end, at);
    lines.push_back(text.substr(at, next - at));
    // Without a further end `next` is npos: substr takes what is left, and `at` has to be set to
    // the size, as npos plus the end's length would wrap round to a small number and the loop
    // would start over.
    at = next == std::string::npos ? text.size() : next + end.size();
  }
  return lines;
}

// Two applications in a fresh folder for each test: number 1, an Artist on hold with one work, and
// number 2, a Courier still new and without works. The Store is local to the constructor, so it is
// gone before a command opens the same folder.
class Records : public ::testing::Test {
 protected:
  Records() {
    Store store(data.path());
    const auto add = [&](const std::string& report, std::vector<Work> works) {
      return *store.Add({report,
                         std::get<Application>(ReadApplication(report)),
                         {"page", ""},
                         std::move(works),
                         {}});
    };
    // The comma and the quotes make a handle that the CSV has to quote and double.
    artist = SampleReport(Artist, "Comma, \"Quote\"");
    // The length is given because the first byte is a NUL, which would otherwise end the string at
    // once.
    add(artist, {{"LOGO.ANS", std::string("\0\x1B", 2)}});
    add(SampleReport(Courier), {});
    store.Decide(1, Status::Hold, "alice", "ask for more");
  }
  // --data belongs to the subcommand, not to the program, so it has to follow the subcommand's
  // name.
  std::vector<std::string> With(std::vector<std::string> arguments) {
    arguments.insert(arguments.end(), {"--data", data.path().string()});
    return arguments;
  }

  testing::ScratchFolder data;
  std::string artist;
};

TEST_F(Records, ShowGivesTheQuestionsAnswersAndLog) {
  const auto shown = RunHq(With({"show", "1"}));
  ASSERT_EQ(shown.status, 0);
  EXPECT_NE(shown.output.find("No. 1, Artist, hold\n"), std::string::npos) << shown.output;
  EXPECT_NE(shown.output.find("\nReal Name: Jane Q. Public\n"), std::string::npos) << shown.output;
  EXPECT_NE(shown.output.find("\n  Cy Cole\n"), std::string::npos) << shown.output;
  EXPECT_NE(shown.output.find("alice  hold  ask for more"), std::string::npos) << shown.output;
  const auto json = nlohmann::json::parse(RunHq(With({"show", "1", "--json"})).output);
  EXPECT_EQ(json["status"], "hold");
  EXPECT_EQ(json["fields"]["Handle"], "Comma, \"Quote\"");
  // Entry 0 is from the adding of the application; the decision comes after it.
  EXPECT_EQ(json["log"][1]["note"], "ask for more");
  EXPECT_EQ(RunHq(With({"show", "3"})).status, 2);
}

TEST_F(Records, ListFiltersByDivisionAndStatus) {
  EXPECT_EQ(Lines(RunHq(With({"list"})).output).size(), 2u);
  const auto couriers = Lines(RunHq(With({"list", "--division", "6"})).output);
  ASSERT_EQ(couriers.size(), 1u);
  EXPECT_EQ(couriers[0].substr(0, 2), "2\t");
  EXPECT_EQ(Lines(RunHq(With({"list", "--status", "hold", "--json"})).output).size(), 1u);
  // Both are refused while the command line is parsed, before a store is opened.
  EXPECT_EQ(RunHq(With({"list", "--status", "maybe"})).status, 2);
  EXPECT_EQ(RunHq(With({"list", "--division", "7"})).status, 2);
}

TEST_F(Records, ExportGivesEveryApplicationAsCsvRowsOrWholeAsJson) {
  const auto csv = Lines(RunHq(With({"export", "--csv"})).output, "\r\n");
  ASSERT_EQ(csv.size(), 3u);
  EXPECT_TRUE(csv[0].starts_with("id,division,status,received,source,source_detail,RealName,"));
  EXPECT_TRUE(csv[0].ends_with(",Answer12"));
  EXPECT_TRUE(csv[1].starts_with("1,1,hold,"));
  EXPECT_NE(csv[1].find(",JQ,\"Comma, \"\"Quote\"\"\",12 Elm Street,"), std::string::npos)
      << csv[1];
  EXPECT_TRUE(csv[2].starts_with("2,6,new,"));

  const auto json = Lines(RunHq(With({"export", "--json"})).output);
  ASSERT_EQ(json.size(), 2u);
  const auto first = nlohmann::json::parse(json[0]);
  EXPECT_EQ(FromBase64(first["report"]), artist);
  EXPECT_EQ(first["report_name"], "JQ-ART.APP");
  EXPECT_EQ(first["works"][0]["name"], "LOGO.ANS");
  EXPECT_EQ(FromBase64(first["works"][0]["bytes"]), std::string("\0\x1B", 2));
  EXPECT_EQ(first["log"].size(), 3u);  // received, alice's hold, the status it gave
  EXPECT_EQ(RunHq(With({"export"})).status, 2);
  EXPECT_EQ(RunHq(With({"export", "--csv", "--json"})).status, 2);
}

}  // namespace
}  // namespace hq

namespace hq {
namespace {

TEST(TextsFromOutside, ShowTheirControlCharactersInTextAndAreEscapedInJson) {
  testing::ScratchFolder data;
  const std::string escape = "\x1b]0;owned\x07\x1b[2J";
  {
    Store store(data.path());
    const std::string report = SampleReport(Music);
    const std::string other = SampleReport(Music, "another");
    const auto id = store.Add({report,
                               std::get<Application>(ReadApplication(report)),
                               {"import", "two\nlines.APP"},
                               {},
                               {}});
    store.Add({other,
               std::get<Application>(ReadApplication(other)),
               {"door", escape + "/AB-LIT.APP"},
               {},
               {"another"}});
    store.AddNote(*id, "alice", escape);
  }
  const std::vector<std::string> dataOption = {"--data", data.path().string()};
  const auto run = [&](std::vector<std::string> arguments) {
    arguments.insert(arguments.end(), dataOption.begin(), dataOption.end());
    return RunHq(arguments).output;
  };
  for (const auto& text : {run({"list"}), run({"show", "1"}), run({"show", "2"})}) {
    EXPECT_EQ(text.find('\x1b'), std::string::npos) << text;
    EXPECT_EQ(text.find('\x07'), std::string::npos) << text;
  }
  EXPECT_EQ(Lines(run({"list"})).size(), 2u);  // a line each
  EXPECT_NE(run({"list"}).find("import two\\x0alines.APP"), std::string::npos);
  EXPECT_NE(run({"show", "1"}).find("alice  note  \\x1b]0;owned\\x07\\x1b[2J"), std::string::npos)
      << run({"show", "1"});
  const auto json = run({"show", "1", "--json"});
  EXPECT_EQ(json.find('\x1b'), std::string::npos);
  EXPECT_NE(json.find("\\u001b]0;owned\\u0007"), std::string::npos) << json;
  EXPECT_EQ(nlohmann::json::parse(json)["log"].back()["note"], escape);
}

// The addresses fail in different ways: a port above 65535, an empty port, no port at all, a host
// name where a number is wanted, a negative port and a part of the address above 255.
TEST(Serve, RefusesAnAddressItCannotListenOnWithStatus2) {
  testing::ScratchFolder data;
  for (const char* listen : {"127.0.0.1:80800", "127.0.0.1:", "nonsense", "localhost:8080",
                             "127.0.0.1:-1", "256.0.0.1:8080"}) {
    EXPECT_EQ(testing::RunHq({"serve", "--listen", listen, "--data", data.path().string()}).status,
              2)
        << listen;
  }
}

}  // namespace
}  // namespace hq
