#pragma once

#include <string_view>

namespace hq {

// A file of the council's pages as built in: a template of templates/ or
// style.css, by its file name. Throws std::logic_error for a name that is
// not built in.
std::string_view CouncilFile(std::string_view name);

}  // namespace hq
