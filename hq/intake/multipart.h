#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace hq {

// One part of a multipart/form-data body; `bytes` points into the body.
struct FormPart {
  std::string name;
  std::string fileName;
  bool hasFileName = false;
  std::string_view bytes;
};

struct MultipartFault {
  bool tooMany = false;  // more than the parts allowed
  std::string message;
};

// Splits a multipart/form-data body by its boundary into at most
// `maxParts` parts, each with a Content-Disposition of form-data and a name.
std::variant<std::vector<FormPart>, MultipartFault> SplitMultipart(std::string_view body,
                                                                   std::string_view boundary,
                                                                   std::size_t maxParts);

}  // namespace hq
