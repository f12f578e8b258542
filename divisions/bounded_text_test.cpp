#include "divisions/bounded_text.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(BoundedText, StoringALongerTextKeepsItsFirstCharacters) {
  const struct {
    std::string_view stored;
    std::string_view kept;
  } cases[] = {{"", ""}, {"A", "A"}, {"AB", "AB"}, {"ABC", "AB"}, {"A:xyz", "A:"}};
  for (const auto& c : cases) {
    BoundedText<2> text;
    text = c.stored;
    EXPECT_EQ(text, c.kept) << c.stored;
  }
}

TEST(BoundedText, InsertingIntoAFullTextLosesItsLastCharacter) {
  BoundedText<3> text;
  text = "abc";
  text.Insert(2, 'X');
  EXPECT_EQ(text, "aXb");
  text.Insert(4, 'Y');
  EXPECT_EQ(text, "aXb");
}

TEST(BoundedText, InsertingBeyondTheEndAppends) {
  BoundedText<10> text;
  text = "ab";
  text.Insert(7, 'c');
  EXPECT_EQ(text, "abc");
}

TEST(BoundedText, ShorteningLeavesTheCellsBeyondTheText) {
  BoundedText<10> text;
  text = "abc";
  text.Delete(1);
  EXPECT_EQ(text, "bc");
  EXPECT_EQ(text.Cell(3), 'c');
  text.Delete(5);
  EXPECT_EQ(text, "bc");
  text.DropLast();
  text.SetLength(3);
  EXPECT_EQ(text, "bcc");
  EXPECT_EQ(text.Cell(4), ' ');
}

}  // namespace
