/*
 * Checks the properties callers rely on: password hashes open only for their password, tokens are
 * well formed and distinct, and CSRF tokens are repeatable for one session but differ between
 * sessions.
 */
#include "hq/council/credentials.h"

#include <gtest/gtest.h>

#include <set>

namespace hq {
namespace {

TEST(Credentials, APasswordIsKeptAsAnArgon2idHashThatOnlyItOpens) {
  const std::string hash = HashPassword("correct horse");
  EXPECT_TRUE(hash.starts_with("$argon2id$"));
  EXPECT_EQ(hash.find("correct horse"), std::string::npos);
  EXPECT_TRUE(VerifyPassword(hash, "correct horse"));
  // Differs in the case of the last letter alone.
  EXPECT_FALSE(VerifyPassword(hash, "correct horsE"));
  EXPECT_FALSE(VerifyPassword(hash, ""));
  // A malformed hash must give false, not an exception.
  EXPECT_FALSE(VerifyPassword("not a hash", "correct horse"));
  // Salted: the same password hashes differently.
  EXPECT_NE(HashPassword("correct horse"), hash);
}

TEST(Credentials, TokensAreRandom256BitsAndKeptOnlyAsHashes) {
  std::set<std::string> tokens;
  for (int i = 0; i < 100; ++i) {
    const std::string token = NewToken();
    EXPECT_EQ(token.size(), 64u);
    EXPECT_EQ(token.find_first_not_of("0123456789abcdef"), std::string::npos);
    tokens.insert(token);
  }
  // The set drops duplicates, so 100 entries mean that no token came twice.
  EXPECT_EQ(tokens.size(), 100u);
  const std::string token = *tokens.begin();
  EXPECT_EQ(TokenHash(token).size(), 32u);
  EXPECT_EQ(TokenHash(token), TokenHash(token));
  // The first and last of 100 distinct entries are surely different tokens.
  EXPECT_NE(TokenHash(token), TokenHash(*tokens.rbegin()));
}

TEST(Credentials, TheCsrfTokenIsTheSessionsOwnAndNotItsToken) {
  const std::string a = NewToken();
  const std::string b = NewToken();
  EXPECT_EQ(CsrfToken(a), CsrfToken(a));
  EXPECT_NE(CsrfToken(a), CsrfToken(b));
  EXPECT_NE(CsrfToken(a), a);
  EXPECT_TRUE(SameSecret(CsrfToken(a), CsrfToken(a)));
  EXPECT_FALSE(SameSecret(CsrfToken(a), CsrfToken(b)));
  EXPECT_FALSE(SameSecret(CsrfToken(a), ""));
}

}  // namespace
}  // namespace hq
