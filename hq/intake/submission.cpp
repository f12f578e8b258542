#include "hq/intake/submission.h"

#include "hq/intake/header_values.h"
#include "hq/intake/multipart.h"

namespace hq {
namespace {

constexpr std::size_t kPartOverhead = 1024;

bool IsCodePage437(std::string_view charset) {
  const std::string name = LowerCase(charset);
  return name == "ibm437" || name == "cp437" || name == "437" || name == "ibm-437";
}

std::variant<Submission, Refusal> CheckReport(std::string_view report, const IntakeLimits& limits) {
  if (report.size() > limits.reportBytes)
    return Refusal{413,
                   "the report is larger than " + std::to_string(limits.reportBytes) + " bytes"};
  auto read = ReadApplication(report);
  if (auto* notReport = std::get_if<NotAReport>(&read))
    return Refusal{422, "not an application report: " + notReport->message};
  if (!NamesSomeone(std::get<Application>(read))) return Refusal{422, std::string(kNamesNoOne)};
  return Submission{std::string(report), std::move(std::get<Application>(read)), {}};
}

std::variant<Submission, Refusal> CheckParts(const std::vector<FormPart>& parts,
                                             const IntakeLimits& limits) {
  const FormPart* report = nullptr;
  std::vector<Work> works;
  std::size_t worksBytes = 0;
  for (const FormPart& part : parts) {
    if (part.name == "report") {
      if (report) return Refusal{400, "more than one part \"report\""};
      report = &part;
    } else if (part.name == "works") {
      // A file field left empty is sent as a part without a name or bytes.
      if (part.bytes.empty() && part.fileName.empty()) continue;
      // Tested before the work is added, so exactly worksFiles works are accepted and the next one
      // is refused.
      if (works.size() == limits.worksFiles)
        return Refusal{413, "more than " + std::to_string(limits.worksFiles) + " works"};
      // The sum is checked before the bytes are copied, so a work that goes over the limit is not
      // duplicated in memory.
      worksBytes += part.bytes.size();
      if (worksBytes > limits.worksBytes)
        return Refusal{413, "the works are larger than " + std::to_string(limits.worksBytes) +
                                " bytes in all"};
      works.push_back({part.fileName, std::string(part.bytes)});
    } else {
      return Refusal{400, "a part other than \"report\" and \"works\""};
    }
  }
  if (!report) return Refusal{400, "no part \"report\""};
  auto checked = CheckReport(report->bytes, limits);
  if (auto* submission = std::get_if<Submission>(&checked)) {
    // Whether works are allowed depends on the division read from the report, which may come after
    // them in the body, so this waits until the parts are sorted and the report is parsed.
    if (!works.empty() && submission->application.packetName.empty())
      return Refusal{422, "the " + submission->application.divisionName +
                              " division takes the report alone, without works"};
    submission->works = std::move(works);
  }
  return checked;
}

}  // namespace

std::size_t MaxBodyBytes(const IntakeLimits& limits) {
  // Adds kPartOverhead for worksFiles + 2 parts on top of the content: with 10 works allowed, that
  // is 12 * 1024 = 12288 bytes.
  return limits.reportBytes + limits.worksBytes + (limits.worksFiles + 2) * kPartOverhead;
}

std::variant<Submission, Refusal> CheckSubmission(std::string_view contentType,
                                                  std::string_view body,
                                                  const IntakeLimits& limits) {
  const auto type = ParseHeaderValue(contentType);
  if (type && type->item == "text/plain") {
    const auto charset = type->parameters.find("charset");
    // A missing charset is accepted; only one that names another encoding is refused.
    if (charset != type->parameters.end() && !IsCodePage437(charset->second))
      return Refusal{415, "a report is sent as text/plain; charset=IBM437"};
    return CheckReport(body, limits);
  }
  if (type && type->item == "multipart/form-data") {
    const auto boundary = type->parameters.find("boundary");
    if (boundary == type->parameters.end()) return Refusal{400, "multipart without a boundary"};
    // The cap lies above the works limit, so a report with one work too many still reaches
    // CheckParts, whose refusal names the number allowed.
    const auto parts = SplitMultipart(body, boundary->second, limits.worksFiles + 8);
    if (const auto* fault = std::get_if<MultipartFault>(&parts))
      return Refusal{fault->tooMany ? 413 : 400, "multipart: " + fault->message};
    return CheckParts(std::get<std::vector<FormPart>>(parts), limits);
  }
  // A content type that could not be parsed ends here too.
  return Refusal{415, "send a report as text/plain; charset=IBM437 or multipart/form-data"};
}

}  // namespace hq
