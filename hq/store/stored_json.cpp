#include "hq/store/stored_json.h"

namespace hq {

nlohmann::ordered_json StoredJson(const Stored& stored) {
  const Summary& summary = stored.summary;
  nlohmann::ordered_json json = {{"id", summary.id},
                                 {"division", summary.division},
                                 {"status", StatusName(summary.status)},
                                 {"received", summary.received},
                                 {"source", summary.origin.source},
                                 {"source_detail", summary.origin.detail},
                                 {"fields", stored.fields}};
  if (!summary.erased.empty()) json["erased"] = summary.erased;
  return json;
}

std::string JsonLine(const nlohmann::ordered_json& json) {
  // The indent of -1 gives the compact form, and line breaks inside texts are escaped, so the
  // newline added here is the only one.
  return json.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n";
}

}  // namespace hq
