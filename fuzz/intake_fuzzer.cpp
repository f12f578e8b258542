// Any bytes as a submission to the intake, its first line the
// Content-Type: refused with a status the intake answers and one line, or
// taken with a report that reads back, out of the body itself, and works
// within the limits, for a division that sends them.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz/fuzz_check.h"
#include "hq/intake/submission.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const auto newline = input.find('\n');
  const std::string_view type = input.substr(0, newline);
  const std::string_view body = newline == std::string_view::npos ? "" : input.substr(newline + 1);
  hq::IntakeLimits limits;
  limits.reportBytes = 8192;
  limits.worksBytes = 4096;
  limits.worksFiles = 3;
  const auto checked = hq::CheckSubmission(type, body, limits);
  if (const auto* refusal = std::get_if<hq::Refusal>(&checked)) {
    Require(refusal->status == 400 || refusal->status == 413 || refusal->status == 415 ||
                refusal->status == 422,
            "a refusal is 400, 413, 415 or 422");
    Require(!refusal->message.empty() && refusal->message.find('\n') == std::string::npos,
            "a refusal says why in one line");
    return 0;
  }
  const auto& submission = std::get<hq::Submission>(checked);
  Require(body.find(submission.report) != std::string_view::npos, "the report is the body's own");
  Require(submission.report.size() <= limits.reportBytes, "the report is within its limit");
  Require(std::holds_alternative<hq::Application>(hq::ReadApplication(submission.report)),
          "the report reads back");
  Require(submission.works.size() <= limits.worksFiles, "no more works than allowed");
  std::size_t worksBytes = 0;
  for (const auto& work : submission.works) worksBytes += work.bytes.size();
  Require(worksBytes <= limits.worksBytes, "the works are within their limit");
  Require(submission.works.empty() || !submission.application.packetName.empty(),
          "works only for a division with a packet");
  return 0;
}
