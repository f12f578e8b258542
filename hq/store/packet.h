#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "hq/store/store.h"

namespace hq {

// The packet the finish screen names (AB-ART.ZIP): the report under its
// name and the works, built in memory. The works' names are made plain
// and unique whatever their case, so that extracting the packet on any
// system gives every file under its own name.
std::string BuildPacket(std::string_view reportName, std::string_view report,
                        const std::vector<Work>& works);

// A work's name as it stands in the packet: its last part, letters,
// digits and . - _ only, at most 100 characters (its end kept), no dot
// first, and a name Windows keeps for a device (CON, nul.txt) with _ first.
std::string PlainWorkName(std::string_view uploaded);

}  // namespace hq
