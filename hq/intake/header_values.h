#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace hq {

// A header value of the form `type/subtype; name=value; name="quoted"`, as
// Content-Type and Content-Disposition are written: the first item in
// lower case, the parameters by lower-case name. Nothing when it is not of
// that form.
struct HeaderValue {
  std::string item;
  std::map<std::string, std::string> parameters;
};
std::optional<HeaderValue> ParseHeaderValue(std::string_view text);

std::string LowerCase(std::string_view text);

}  // namespace hq
