#pragma once

#include <optional>
#include <string>

#include "platform/pc/disk.h"

namespace pc {

// What the runtime says, once the program has ended, when it ended because
// a file could not be written: "FD-ART.APP was not written: no space left
// on device (status 101)"; or, after the program's own messages of a file
// it could not create (status 1), the host's reason those do not tell:
// "AB-ART.APP was not created: permission denied". Nothing when it ended
// otherwise, or when the creation was refused by DOS's own rule, which the
// program's messages tell as it would.
std::optional<std::string> UnwrittenFileMessage(const std::optional<FileFailure>& failure,
                                                int exitStatus);

}  // namespace pc
