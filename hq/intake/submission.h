#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "hq/report/application.h"
#include "hq/store/store.h"

namespace hq {

// What one submission may hold; each is a setting of the server.
struct IntakeLimits {
  std::size_t reportBytes = 16 * 1024;  // a report is under 4 KiB
  std::size_t worksBytes = 16 * 1024 * 1024;
  std::size_t worksFiles = 20;
};

// The most a whole body may be: the report, the works and the parts'
// headers and boundaries.
std::size_t MaxBodyBytes(const IntakeLimits& limits);

struct Submission {
  std::string report;
  Application application;
  std::vector<Work> works;
};

// Why a submission is not taken: the HTTP status and one line.
struct Refusal {
  int status;
  std::string message;
};

// Checks a body sent to the intake with its Content-Type: a report
// (text/plain; charset=IBM437) alone, or multipart/form-data with a part
// `report` and, for the divisions that send a packet, parts `works`. Only a
// report the reader takes is taken.
std::variant<Submission, Refusal> CheckSubmission(std::string_view contentType,
                                                  std::string_view body,
                                                  const IntakeLimits& limits);

}  // namespace hq
