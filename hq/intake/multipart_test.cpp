/*
 * Feeds small hand-written bodies with the boundary XyZ to the splitter, covering exact content,
 * faulty forms and the limit on parts, and then checks the header parser on its own.
 */
#include "hq/intake/multipart.h"

#include <gtest/gtest.h>

#include "hq/intake/header_values.h"

namespace hq {
namespace {

// A fault fails the test but still returns an empty list, so a caller must assert the size before
// it indexes the parts. The views point into the body, which must stay alive.
std::vector<FormPart> Parts(std::string_view body, std::size_t maxParts = 10) {
  auto split = SplitMultipart(body, "XyZ", maxParts);
  if (auto* fault = std::get_if<MultipartFault>(&split)) {
    ADD_FAILURE() << fault->message;
    return {};
  }
  return std::get<std::vector<FormPart>>(split);
}

TEST(Multipart, SplitsPartsWithTheirNamesFileNamesAndExactBytes) {
  // The explicit length keeps the NUL in the middle, where a plain C string would end. The content
  // also starts like a delimiter but breaks off after XY, so it must not end the part.
  const std::string binary("\r\n--XY\0\xFF\r\n", 11);
  const std::string body =
      "preamble\r\n--XyZ\r\n"
      "Content-Disposition: form-data; name=\"report\"\r\n"
      "Content-Type: text/plain\r\n\r\n"
      "line 1\r\nline 2\r\n"
      "\r\n--XyZ  \r\n"
      "content-disposition: FORM-DATA; filename=\"a \\\"b\\\".ans\"; name=works\r\n\r\n" +
      binary +
      "\r\n--XyZ\r\n"
      "Content-Disposition: form-data; name=\"works\"; filename=\"\"\r\n\r\n"
      "\r\n--XyZ--\r\nepilogue";
  const auto parts = Parts(body);
  ASSERT_EQ(parts.size(), 3u);
  EXPECT_EQ(parts[0].name, "report");
  EXPECT_FALSE(parts[0].hasFileName);
  // The text keeps its own last CR LF; only the one directly before the delimiter is dropped.
  EXPECT_EQ(parts[0].bytes, "line 1\r\nline 2\r\n");
  EXPECT_EQ(parts[1].name, "works");
  EXPECT_EQ(parts[1].fileName, "a \"b\".ans");
  EXPECT_EQ(parts[1].bytes, binary);
  EXPECT_TRUE(parts[2].hasFileName);
  EXPECT_EQ(parts[2].fileName, "");
  EXPECT_EQ(parts[2].bytes, "");
}

TEST(Multipart, ABoundaryAtTheVeryStartAndAnEmptyForm) {
  EXPECT_EQ(Parts("--XyZ\r\nContent-Disposition: form-data; name=a\r\n\r\nx\r\n--XyZ--").size(),
            1u);
  // A closing delimiter at once is a valid form with no parts, not a fault.
  EXPECT_TRUE(Parts("--XyZ--\r\n").empty());
}

TEST(Multipart, RefusesWhatIsNotAWholeForm) {
  // The second text is shown when a case fails; it is not compared with the fault's message.
  const struct {
    const char* body;
    const char* why;
  } cases[] = {
      {"", "no boundary"},
      {"--XyZ\r\nContent-Disposition: form-data; name=a\r\n\r\nno end", "ends inside a part"},
      {"--XyZ\r\nContent-Disposition: form-data; name=a\r\nno blank line", "headers do not end"},
      {"--XyZ\r\nContent-Type: text/plain\r\n\r\nx\r\n--XyZ--", "no Content-Disposition"},
      {"--XyZ\r\nContent-Disposition: attachment; name=a\r\n\r\nx\r\n--XyZ--", "not form-data"},
      {"--XyZ\r\nContent-Disposition: form-data\r\n\r\nx\r\n--XyZ--", "no name"},
      {"--XyZ\r\nContent-Disposition: form-data; name=\"a\r\n\r\nx\r\n--XyZ--", "unclosed quote"},
      {"--XyZ\r\nno colon\r\n\r\nx\r\n--XyZ--", "header without colon"},
      {"--XyZjunk\r\nContent-Disposition: form-data; name=a\r\n\r\nx\r\n--XyZ--", "junk after"},
  };
  for (const auto& c : cases) {
    const auto split = SplitMultipart(c.body, "XyZ", 10);
    EXPECT_TRUE(std::holds_alternative<MultipartFault>(split)) << c.why;
  }
}

TEST(Multipart, CountsPartsAgainstTheLimit) {
  // The CR LF that ends one part's line also begins the next delimiter, while the first delimiter
  // stands at the very start without one.
  std::string body;
  for (int i = 0; i < 4; ++i)
    body += "--XyZ\r\nContent-Disposition: form-data; name=w\r\n\r\nx\r\n";
  body += "--XyZ--";
  EXPECT_EQ(Parts(body, 4).size(), 4u);
  const auto split = SplitMultipart(body, "XyZ", 3);
  ASSERT_TRUE(std::holds_alternative<MultipartFault>(split));
  EXPECT_TRUE(std::get<MultipartFault>(split).tooMany);
}

TEST(HeaderValue, ReadsTheItemAndParametersOfContentType) {
  // The item and the parameter names become lower case, but a value keeps its case.
  const auto value = ParseHeaderValue(" Text/Plain ; Charset=\"IBM437\";x=y");
  ASSERT_TRUE(value);
  EXPECT_EQ(value->item, "text/plain");
  EXPECT_EQ(value->parameters.at("charset"), "IBM437");
  EXPECT_EQ(value->parameters.at("x"), "y");
  // In order: two without an item, a name without an equals sign, a value without a name, and a
  // second word without a semicolon.
  for (const char* bad : {"", ";", "text/plain; charset", "text/plain; =x", "text/plain x"})
    EXPECT_FALSE(ParseHeaderValue(bad)) << bad;
}

}  // namespace
}  // namespace hq
