#pragma once

#include <string>
#include <string_view>

// The abbreviation as it may stand in a plain file name: each of
// \ / : * ? " < > | becomes "_". Used for the report's and the packet's name.
std::string AbbreviationForFileName(std::string_view abbreviation);
