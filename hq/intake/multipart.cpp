/*
 * Walks through the body from delimiter to delimiter, cutting out a part's headers and bytes at
 * each step and having ReadPartHeaders check the headers. The first fault ends the walk and no
 * parts are returned. Text before the first delimiter and after the closing one is ignored.
 */
#include "hq/intake/multipart.h"

#include "hq/intake/header_values.h"

namespace hq {
namespace {

constexpr std::size_t kMaxPartHeaders = 8192;

MultipartFault Fault(std::string message) {
  return {false, std::move(message)};
}

// The part's headers: only Content-Disposition is read, the others (a
// Content-Type) are let be.
std::variant<FormPart, MultipartFault> ReadPartHeaders(std::string_view headers) {
  FormPart part;
  bool disposition = false;
  while (!headers.empty()) {
    const auto end = headers.find("\r\n");
    const std::string_view line = headers.substr(0, end);
    // The caller cuts the headers off before the blank line, so the last line has no CR LF and
    // takes the rest.
    headers.remove_prefix(end == std::string_view::npos ? headers.size() : end + 2);
    const auto colon = line.find(':');
    if (colon == std::string_view::npos) return Fault("a part's header has no colon");
    if (LowerCase(line.substr(0, colon)) != "content-disposition") continue;
    const auto value = ParseHeaderValue(line.substr(colon + 1));
    if (!value || value->item != "form-data") return Fault("a part is not form-data");
    const auto name = value->parameters.find("name");
    if (name == value->parameters.end()) return Fault("a part has no name");
    part.name = name->second;
    const auto fileName = value->parameters.find("filename");
    // Tells an empty file name, filename="", from a part that gave none.
    part.hasFileName = fileName != value->parameters.end();
    if (part.hasFileName) part.fileName = fileName->second;
    disposition = true;
  }
  if (!disposition) return Fault("a part has no Content-Disposition");
  return part;
}

}  // namespace

std::variant<std::vector<FormPart>, MultipartFault> SplitMultipart(std::string_view body,
                                                                   std::string_view boundary,
                                                                   std::size_t maxParts) {
  // An empty boundary would turn any line starting with two dashes into a delimiter.
  if (boundary.empty() || boundary.size() > 70)
    return Fault("the boundary is not 1 to 70 characters");
  const std::string first = "--" + std::string(boundary);
  const std::string delimiter = "\r\n" + first;
  // The first delimiter may stand at the very start, without a line before it.
  std::size_t at;
  if (body.starts_with(first))
    at = first.size();
  else if (const auto found = body.find(delimiter); found != std::string_view::npos)
    at = found + delimiter.size();
  else
    return Fault("the body has no boundary");

  std::vector<FormPart> parts;
  for (;;) {
    std::string_view rest = body.substr(at);
    if (rest.starts_with("--")) return parts;
    // Blanks may follow a delimiter before its line ends.
    while (!rest.empty() && (rest.front() == ' ' || rest.front() == '\t')) rest.remove_prefix(1);
    if (!rest.starts_with("\r\n")) return Fault("a boundary line does not end in CR LF");
    rest.remove_prefix(2);
    const auto headersEnd = rest.find("\r\n\r\n");
    // A blank line right after the delimiter means no headers; the search above would skip it and
    // find a later blank line inside the content.
    const bool noHeaders = rest.starts_with("\r\n");
    if (!noHeaders && (headersEnd == std::string_view::npos || headersEnd > kMaxPartHeaders))
      return Fault("a part's headers do not end");
    const std::string_view headers = noHeaders ? std::string_view() : rest.substr(0, headersEnd);
    rest.remove_prefix(noHeaders ? 2 : headersEnd + 4);
    // The CR LF before the boundary belongs to the delimiter, so it is left out of the part's
    // bytes.
    const auto end = rest.find(delimiter);
    if (end == std::string_view::npos) return Fault("the body ends inside a part");
    // Tested once another whole part is found: with maxParts 3, three parts pass and the fourth is
    // a fault.
    if (parts.size() == maxParts) return MultipartFault{true, "too many parts"};
    auto part = ReadPartHeaders(headers);
    if (auto* fault = std::get_if<MultipartFault>(&part)) return *fault;
    // Only a view is stored, so the body must outlive the returned parts.
    std::get<FormPart>(part).bytes = rest.substr(0, end);
    parts.push_back(std::move(std::get<FormPart>(part)));
    // The view still points into the body, so the pointer difference is its offset; adding the
    // content and the delimiter lands just behind the boundary, where the loop expects to start.
    at = static_cast<std::size_t>(rest.data() - body.data()) + end + delimiter.size();
  }
}

}  // namespace hq
