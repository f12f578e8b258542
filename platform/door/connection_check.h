#pragma once

#include <optional>
#include <string>

namespace door {

// Why descriptor `fd` is not a caller's connection (an open, connected
// stream socket): "is not open", "is not a socket", "is a listening
// socket", "is not a stream socket" or "is not connected"; nothing when it
// is one.
std::optional<std::string> WhyNotAConnection(int fd);

}  // namespace door
