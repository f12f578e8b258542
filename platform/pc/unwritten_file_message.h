#pragma once

#include <optional>
#include <string>

#include "platform/pc/disk.h"

namespace pc {

// What the runtime says, once the program has ended, when it ended because
// a file could not be written: "FD-ART.APP was not written: no space left
// on device (status 101)". Nothing when it ended with another status.
std::optional<std::string> UnwrittenFileMessage(const std::optional<WriteFailure>& failure,
                                                int exitStatus);

}  // namespace pc
