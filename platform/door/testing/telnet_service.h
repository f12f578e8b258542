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
  // `arguments` go to each caller's program after --telnet and --reports;
  // the callers' log lines go to `log`, or nowhere.
  TelnetService(const std::filesystem::path& program, const std::filesystem::path& reports,
                const std::vector<std::string>& arguments = {},
                const std::filesystem::path& log = {});
  // The same for any `command` that takes its connection on standard input
  // and output.
  explicit TelnetService(const std::vector<std::string>& command,
                         const std::filesystem::path& log = {});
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
