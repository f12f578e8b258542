#include "hq/council/password_rule.h"

#include <gtest/gtest.h>

namespace hq {
namespace {

struct PasswordCase {
  const char* password;
  const char* refusal;  // the refusal's first words, or nullptr when taken
};

class PasswordRule : public testing::TestWithParam<PasswordCase> {};

TEST_P(PasswordRule, TakesOnlyLongOnesHardToGuess) {
  const auto why = WhyPasswordRefused(GetParam().password, "alice");
  if (!GetParam().refusal) {
    EXPECT_EQ(why, std::nullopt) << GetParam().password;
  } else {
    ASSERT_TRUE(why) << GetParam().password;
    EXPECT_TRUE(why->starts_with(GetParam().refusal)) << *why;
    EXPECT_EQ(why->find('\n'), std::string::npos);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Passwords, PasswordRule,
    testing::Values(PasswordCase{"pw", "a password is at least 12 characters"},
                    PasswordCase{"swordfish 1", "a password is at least 12 characters"},
                    // Eleven characters of two bytes each: counted as eleven.
                    PasswordCase{"\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9"
                                 "\xc3\xa9\xc3\xa9\xc3\xa9",
                                 "a password is at least 12 characters"},
                    PasswordCase{"password1234", "that password is too easy to guess"},
                    PasswordCase{"Password1234!", "that password is too easy to guess"},
                    PasswordCase{"123456789012", "that password is too easy to guess"},
                    PasswordCase{"qwertyuiop12", "that password is too easy to guess"},
                    PasswordCase{"letmeinletmein", "that password is too easy to guess"},
                    PasswordCase{"aliceAlice12", "that password is too easy to guess"},
                    PasswordCase{"kestrion2027!", "that password is too easy to guess"},
                    PasswordCase{"correct horse battery", nullptr},
                    PasswordCase{"zq7Rk2pLm9Xw", nullptr},
                    PasswordCase{"sword fish one", nullptr}));

}  // namespace
}  // namespace hq
