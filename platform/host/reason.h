#pragma once

#include <string>

namespace host {

// The host's error `error` (an errno) in words, to follow a colon in a
// message: "permission denied".
std::string Reason(int error);

}  // namespace host
