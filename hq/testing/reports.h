#pragma once

#include <string>

#include "divisions/division.h"

namespace hq::testing {

// A whole report of `division` as the program writes it (the committed
// reports of output/testdata/), with `handle` for the fixture's handle
// when one is given.
std::string SampleReport(Division division, const std::string& handle = "");

// The report the program writes when every field is left empty.
std::string EmptyReport();

}  // namespace hq::testing
