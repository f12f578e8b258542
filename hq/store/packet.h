#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "hq/store/store.h"

namespace hq {

// The packet the finish screen names (AB-ART.ZIP): the report under its
// name and the works, built in memory. The works' names are made plain
// (their last part, letters, digits and . - _ only) and unique.
std::string BuildPacket(std::string_view reportName, std::string_view report,
                        const std::vector<Work>& works);

// A work's name as it stands in the packet.
std::string PlainWorkName(std::string_view uploaded);

}  // namespace hq
