// Any bytes as a multipart/form-data body: split into parts or refused
// with a reason; each part's bytes lie inside the body, hold no delimiter,
// and there are never more parts than allowed.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz/fuzz_check.h"
#include "hq/intake/multipart.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view body(reinterpret_cast<const char*>(data), size);
  constexpr std::size_t kMaxParts = 8;
  const auto split = hq::SplitMultipart(body, "XyZ", kMaxParts);
  if (const auto* fault = std::get_if<hq::MultipartFault>(&split)) {
    Require(!fault->message.empty(), "a refusal says why");
    return 0;
  }
  const auto& parts = std::get<std::vector<hq::FormPart>>(split);
  Require(parts.size() <= kMaxParts, "no more parts than allowed");
  for (const hq::FormPart& part : parts) {
    Require(
        part.bytes.empty() || (part.bytes.data() >= body.data() &&
                               part.bytes.data() + part.bytes.size() <= body.data() + body.size()),
        "a part's bytes lie in the body");
    Require(part.bytes.find("\r\n--XyZ") == std::string_view::npos, "a part holds no delimiter");
  }
  return 0;
}
