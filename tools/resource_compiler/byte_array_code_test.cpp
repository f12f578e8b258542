/*
 * Looks for fragments in the generated C++ text: the array's declaration and definition, and the
 * namespaces around them. It also checks that malformed names are refused.
 */
#include "tools/resource_compiler/byte_array_code.h"

#include <gtest/gtest.h>

#include <array>
#include <stdexcept>

namespace resource_compiler {
namespace {

// Covers zero padding, upper-case digits and the largest byte.
constexpr std::array<std::uint8_t, 3> kBytes = {0x00, 0xAB, 0xFF};

TEST(ByteArrayCode, DefinesAnExternalArrayOfTheBytes) {
  const std::string code = ByteArrayCode("mainmenu", kBytes, "screens/mainmenu.txt");
  // Without the extern declaration a const array at namespace scope would have internal linkage.
  EXPECT_NE(code.find("extern const std::array<std::uint8_t, 3> mainmenu;"), std::string::npos);
  EXPECT_NE(code.find("const std::array<std::uint8_t, 3> mainmenu = {\n    0x00, 0xAB, 0xFF,\n};"),
            std::string::npos);
}

TEST(ByteArrayCode, PlacesAQualifiedNameInItsNamespaces) {
  const std::string code = ByteArrayCode("pc::fonts::kRomFont", kBytes, "rom_font.txt");
  const auto outer = code.find("namespace pc {\nnamespace fonts {\n");
  const auto definition = code.find("const std::array<std::uint8_t, 3> kRomFont = {");
  ASSERT_NE(outer, std::string::npos);
  ASSERT_NE(definition, std::string::npos);
  EXPECT_LT(outer, definition);
  // The search starts at the definition, so the two braces found close the namespaces after the
  // array.
  EXPECT_NE(code.find("};\n}\n}\n", definition), std::string::npos);
}

TEST(ByteArrayCode, RejectsNamesThatAreNotIdentifiers) {
  for (const char* name : {"", "9lives", "pc::", "::kRomFont", "main-menu", "a b"}) {
    EXPECT_THROW(ByteArrayCode(name, kBytes, "x.txt"), std::invalid_argument) << name;
  }
}

}  // namespace
}  // namespace resource_compiler
