#include "hq/program/visible_text.h"

#include <gtest/gtest.h>

namespace hq {
namespace {

struct Case {
  std::string text;
  std::string shown;
};

class VisibleTextCase : public ::testing::TestWithParam<Case> {};

TEST_P(VisibleTextCase, ShowsEveryControlCharacterAndLeavesTheRest) {
  EXPECT_EQ(VisibleText(GetParam().text), GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(Texts, VisibleTextCase,
                         ::testing::Values(Case{"Jane Q. Public", "Jane Q. Public"},
                                           Case{"\x1b]0;owned\x07\x1b[2J",
                                                "\\x1b]0;owned\\x07\\x1b[2J"},
                                           Case{"two\nlines.APP", "two\\x0alines.APP"},
                                           Case{"tab\there\r", "tab\\x09here\\x0d"},
                                           Case{std::string("nul\0del\x7f", 8), "nul\\x00del\\x7f"},
                                           // C1's CSI, as UTF-8 and as a lone byte.
                                           Case{"\xc2\x9b"
                                                "2J",
                                                "\\u009b2J"},
                                           Case{"\x9b"
                                                "2J",
                                                "\\x9b2J"},
                                           Case{"café ░▒▓ 日本", "café ░▒▓ 日本"}));

}  // namespace
}  // namespace hq
