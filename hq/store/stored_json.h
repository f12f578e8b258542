#pragma once

#include <nlohmann/json.hpp>

#include "hq/store/store.h"

namespace hq {

// An application as the commands print it: id, division, status,
// received, source and its detail, and the fields as read gives them.
nlohmann::ordered_json StoredJson(const Stored& stored);

}  // namespace hq
