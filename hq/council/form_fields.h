#pragma once

#include <map>
#include <string>
#include <string_view>

namespace hq {

// The fields of an application/x-www-form-urlencoded body (a field given
// twice keeps its first value), and the cookies of a Cookie header.
std::map<std::string, std::string> ParseFormFields(std::string_view body);
std::map<std::string, std::string> ParseCookies(std::string_view header);

}  // namespace hq
