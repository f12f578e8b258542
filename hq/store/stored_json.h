#pragma once

#include <nlohmann/json.hpp>

#include "hq/store/store.h"

namespace hq {

// An application as the commands print it: id, division, status,
// received, source and its detail, and the fields as read gives them.
nlohmann::ordered_json StoredJson(const Stored& stored);

// One line of JSON. A text that is not UTF-8 (a note or a name from a
// hostile client) is written with U+FFFD where it breaks, never refused.
std::string JsonLine(const nlohmann::ordered_json& json);

}  // namespace hq
