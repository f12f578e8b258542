#include "hq/council/credentials.h"

#include "hq/testing/scratch_folder.h"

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

TEST(Credentials, TheCsrfTokenIsTheSessionsOwnAndNeedsTheServersKey) {
  const std::string key(32, 'k');
  const std::string a = NewToken();
  const std::string b = NewToken();
  EXPECT_EQ(CsrfToken(key, a), CsrfToken(key, a));
  EXPECT_NE(CsrfToken(key, a), CsrfToken(key, b));
  EXPECT_NE(CsrfToken(key, a), a);
  // What the store keeps of the session gives nothing without the key.
  EXPECT_NE(CsrfToken(key, a), CsrfToken(std::string(32, 'x'), a));
  EXPECT_NE(CsrfToken(key, a), CsrfToken("", a));
  EXPECT_TRUE(SameSecret(CsrfToken(key, a), CsrfToken(key, a)));
  EXPECT_FALSE(SameSecret(CsrfToken(key, a), CsrfToken(key, b)));
  EXPECT_FALSE(SameSecret(CsrfToken(key, a), ""));
}

TEST(Credentials, TheFormKeyIsMadeOnceOwnerOnlyAndKeptAfter) {
  testing::ScratchFolder folder;
  const auto file = folder.path() / "form.key";
  const std::string key = FormKey(file);
  EXPECT_EQ(key.size(), 32u);
  EXPECT_EQ(FormKey(file), key);
  EXPECT_EQ(std::filesystem::status(file).permissions() & std::filesystem::perms::all,
            std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
}

}  // namespace
}  // namespace hq
