#include "hq/receipt/receipt.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <regex>
#include <set>
#include <stdexcept>

#include "hq/testing/scratch_folder.h"

namespace hq {
namespace {

ReceiptKey KeyOf(unsigned char fill) {
  ReceiptKey key;
  key.fill(fill);
  return key;
}

TEST(Receipt, IsSixteenCrockfordCharactersInFourGroupsAndDiffersForEachReport) {
  const std::regex shown("[0-9A-HJKMNP-TV-Z]{4}(-[0-9A-HJKMNP-TV-Z]{4}){3}");
  std::set<std::string> seen;
  for (int i = 0; i < 5000; ++i) {
    const std::string receipt = MakeReceipt(KeyOf(1), "report " + std::to_string(i));
    EXPECT_TRUE(std::regex_match(receipt, shown)) << receipt;
    EXPECT_TRUE(seen.insert(receipt).second) << receipt;
  }
}

TEST(Receipt, IsTheSameForTheSameBytesAndKeyAlone) {
  const std::string report = "Real Name: Ann\r\n";
  EXPECT_EQ(MakeReceipt(KeyOf(1), report), MakeReceipt(KeyOf(1), report));
  EXPECT_NE(MakeReceipt(KeyOf(1), report), MakeReceipt(KeyOf(2), report));
  EXPECT_NE(MakeReceipt(KeyOf(1), report), MakeReceipt(KeyOf(1), report + " "));
}

struct Typed {
  const char* typed;
  const char* read;  // nullptr: not a receipt
};

class ReadingAReceipt : public ::testing::TestWithParam<Typed> {};

TEST_P(ReadingAReceipt, GivesTheShownFormOrNothing) {
  const auto read = ReadReceipt(GetParam().typed);
  if (GetParam().read)
    EXPECT_EQ(read, std::optional<std::string>(GetParam().read));
  else
    EXPECT_EQ(read, std::nullopt);
}

INSTANTIATE_TEST_SUITE_P(Receipts, ReadingAReceipt,
                         ::testing::Values(Typed{"7K3F-QX2M-9D4A-HB6R", "7K3F-QX2M-9D4A-HB6R"},
                                           Typed{"7k3fqx2m9d4ahb6r", "7K3F-QX2M-9D4A-HB6R"},
                                           Typed{" 7K3F QX2M 9D4A HB6R ", "7K3F-QX2M-9D4A-HB6R"},
                                           Typed{"OIL0-0000-0000-0000", "0110-0000-0000-0000"},
                                           Typed{"7K3F-QX2M-9D4A-HB6", nullptr},
                                           Typed{"7K3F-QX2M-9D4A-HB6RR", nullptr},
                                           Typed{"7K3F-QX2M-9D4A-HB6U", nullptr},
                                           Typed{"7K3F/QX2M-9D4A-HB6R", nullptr},
                                           Typed{"", nullptr}, Typed{"../../etc/passwd", nullptr}));

TEST(ReceiptKeyFile, IsMadeOnceForTheOwnerAloneAndReadAgain) {
  const testing::ScratchFolder folder;
  const auto file = folder.path() / "receipt.key";
  EXPECT_THROW(LoadReceiptKey(file, false), std::runtime_error);
  const ReceiptKey made = LoadReceiptKey(file, true);
  struct stat status {};
  ASSERT_EQ(::stat(file.c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 0777, 0600u);
  EXPECT_EQ(LoadReceiptKey(file, true), made);
  EXPECT_EQ(LoadReceiptKey(file, false), made);
  EXPECT_NE(LoadReceiptKey(folder.path() / "other.key", true), made);
}

TEST(ReceiptKeyFile, ThatIsNotAKeyIsRefused) {
  const testing::ScratchFolder folder;
  for (const std::string& text :
       {std::string(), std::string("abc\n"), std::string(64, 'g'), std::string(66, 'a')}) {
    const auto file = folder.path() / "receipt.key";
    std::ofstream(file, std::ios::trunc) << text;
    EXPECT_THROW(LoadReceiptKey(file, true), std::runtime_error) << text;
  }
}

}  // namespace
}  // namespace hq
