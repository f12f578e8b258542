#pragma once

#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace door::testing {

// systemd-socket-activate serving `program --telnet` on a free loopback
// port, as the README has it, in a process group of its own that is ended
// when this goes.
class TelnetService {
 public:
  TelnetService(const std::filesystem::path& program, const std::filesystem::path& reports);
  // The same for any `command` that takes its connection on standard input
  // and output.
  explicit TelnetService(const std::vector<std::string>& command);
  ~TelnetService();
  TelnetService(const TelnetService&) = delete;
  TelnetService& operator=(const TelnetService&) = delete;

  std::uint16_t port() const { return port_; }
  pid_t pid() const { return pid_; }

 private:
  std::uint16_t port_;
  pid_t pid_ = -1;
};

}  // namespace door::testing
