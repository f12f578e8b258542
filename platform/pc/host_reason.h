#pragma once

#include <string>

namespace pc {

// The host's error `error` (an errno) in words, to follow a colon in a
// message: "permission denied".
std::string HostReason(int error);

}  // namespace pc
