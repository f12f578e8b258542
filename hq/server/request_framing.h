#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "hq/server/http.h"

namespace hq {

// The refusal of a request whose framing two readers could take two ways
// (RFC 9112, 6.3): more than one Content-Length, Content-Length beside
// Transfer-Encoding, more than one Transfer-Encoding, or an HTTP/1.1
// request without exactly one Host: 400; a Transfer-Encoding other than
// chunked: 501. Each refusal closes the connection, as what follows it on
// the connection cannot be told from a body. Nothing for a sound request.
// `headers` are as received, each occurrence once, in any case.
std::optional<Response> FramingRefusal(
    const std::string& version, const std::vector<std::pair<std::string, std::string>>& headers);

}  // namespace hq
