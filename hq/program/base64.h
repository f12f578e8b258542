#pragma once

#include <optional>
#include <string>

namespace hq {

// The bytes of a backup's report and works, as text (standard Base64).
std::string ToBase64(const std::string& bytes);
// Nothing when the text is not Base64.
std::optional<std::string> FromBase64(const std::string& text);

}  // namespace hq
