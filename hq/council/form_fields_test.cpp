/*
 * Checks how form bodies and cookie headers are decoded into maps, and how text is escaped for
 * HTML and for a URL query.
 */
#include "hq/council/form_fields.h"

#include <gtest/gtest.h>

#include "hq/council/html.h"

namespace hq {
namespace {

TEST(FormFields, DecodesPlusAndPercentAndKeepsTheFirstOfAFieldGivenTwice) {
  const auto fields =
      ParseFormFields("name=Ann+Able&note=a%26b%3D%3C%2Fscript%3E&x&bad=%zz%4&name=Bob");
  EXPECT_EQ(fields.at("name"), "Ann Able");
  EXPECT_EQ(fields.at("note"), "a&b=</script>");
  // Neither escape has two hex digits after its percent sign, so both stay as they were written.
  EXPECT_EQ(fields.at("bad"), "%zz%4");
  EXPECT_FALSE(fields.contains("x"));
}

TEST(FormFields, ReadsCookies) {
  // The blank after the semicolon and the one after abc are both dropped.
  const auto cookies = ParseCookies("a=1; kestrion-hq=abc ;b=");
  EXPECT_EQ(cookies.at("kestrion-hq"), "abc");
  EXPECT_EQ(cookies.at("b"), "");
}

TEST(Html, EscapesEveryCharacterThatCouldOpenMarkup) {
  EXPECT_EQ(Html("<script>alert('x\"&')</script>"),
            "&lt;script&gt;alert(&#39;x&quot;&amp;&#39;)&lt;/script&gt;");
  EXPECT_EQ(UrlQuery("a b&c=\xC3\xA9"), "a%20b%26c%3D%C3%A9");
}

}  // namespace
}  // namespace hq
