/*
 * Lowers only a leading ASCII capital of strerror's text; the rest stays as given.
 */
#include "platform/pc/host_reason.h"

#include <cstring>

namespace pc {

std::string HostReason(int error) {
  std::string reason = std::strerror(error);
  if (!reason.empty() && reason[0] >= 'A' && reason[0] <= 'Z') reason[0] += 'a' - 'A';
  return reason;
}

}  // namespace pc
