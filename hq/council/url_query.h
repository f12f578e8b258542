#pragma once

#include <string>
#include <string_view>

namespace hq {

// Text made safe to stand in a URL's query.
std::string UrlQuery(std::string_view text);

}  // namespace hq
