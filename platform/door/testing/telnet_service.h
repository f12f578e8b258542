#pragma once

#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <string>

namespace door::testing {

// systemd-socket-activate serving `program --telnet` on a free loopback
// port, as the README has it, in a process group of its own that is ended
// when this goes.
class TelnetService {
 public:
  TelnetService(const std::filesystem::path& program, const std::filesystem::path& reports);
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
