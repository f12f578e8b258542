#include "platform/pc/unwritten_file_message.h"

#include "platform/host/reason.h"

namespace pc {

namespace {

// The runtime's own words, for a failure that has no host error behind it.
std::string DosReason(int dosError) {
  switch (dosError) {
    case 2:
      return "file not found";
    case 3:
      return "path not found";
    case 4:
      return "too many open files";
    case 5:
      return "file access denied";
    case 6:
      return "invalid file handle";
    case 101:
      return "disk write error";
    default:
      return "error " + std::to_string(dosError);
  }
}

}  // namespace

std::optional<std::string> UnwrittenFileMessage(const std::optional<FileFailure>& failure,
                                                int exitStatus) {
  constexpr int kOpeningFailed = 1;
  if (!failure) return std::nullopt;
  if (failure->operation == DiskOperation::Create) {
    if (exitStatus != kOpeningFailed || failure->hostError == 0) return std::nullopt;
    return failure->name + " was not created: " + host::Reason(failure->hostError);
  }
  if (failure->dosError != exitStatus) return std::nullopt;
  const std::string reason =
      failure->hostError != 0 ? host::Reason(failure->hostError) : DosReason(failure->dosError);
  return failure->name + " was not written: " + reason + " (status " + std::to_string(exitStatus) +
         ")";
}

}  // namespace pc
