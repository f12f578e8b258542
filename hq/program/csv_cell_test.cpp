#include "hq/program/csv_cell.h"

#include <gtest/gtest.h>

namespace hq {
namespace {

struct Cell {
  const char* text;
  const char* safe;   // as a spreadsheet is given it
  const char* exact;  // as typed, for programs
};

class CsvCells : public ::testing::TestWithParam<Cell> {};

TEST_P(CsvCells, AFormulaIsNeverRunUnlessExactIsAsked) {
  EXPECT_EQ(CsvCell(GetParam().text, false), GetParam().safe);
  EXPECT_EQ(CsvCell(GetParam().text, true), GetParam().exact);
}

INSTANTIATE_TEST_SUITE_P(
    EachDangerousCharacter, CsvCells,
    ::testing::Values(Cell{"=HYPERLINK(\"x\")", "\"'=HYPERLINK(\"\"x\"\")\"",
                           "\"=HYPERLINK(\"\"x\"\")\""},
                      Cell{"+1 555", "'+1 555", "+1 555"}, Cell{"-2+3", "'-2+3", "-2+3"},
                      Cell{"@SUM(A1)", "'@SUM(A1)", "@SUM(A1)"}, Cell{"\tx", "'\tx", "\tx"},
                      Cell{"\rx", "\"'\rx\"", "\"\rx\""}, Cell{"a, b", "\"a, b\"", "\"a, b\""},
                      Cell{"x=1", "x=1", "x=1"}, Cell{"", "", ""}));

}  // namespace
}  // namespace hq
