#pragma once

#include <chrono>
#include <map>
#include <mutex>
#include <string>

namespace hq {

// Refuses logins by a name, or from an address, that failed too often
// lately: at most `perName` failures by one name and `perAddress` from one
// address in `window`; a refused attempt is not tried at all.
class LoginThrottle {
 public:
  using Clock = std::chrono::steady_clock;
  LoginThrottle(unsigned perName = 5, unsigned perAddress = 20,
                Clock::duration window = std::chrono::minutes(15))
      : perName_(perName), perAddress_(perAddress), window_(window) {}

  bool Allowed(const std::string& name, const std::string& address,
               Clock::time_point now = Clock::now());
  void Failed(const std::string& name, const std::string& address,
              Clock::time_point now = Clock::now());
  // A right password clears the name's failures, not the address's.
  void Succeeded(const std::string& name);

 private:
  struct Failures {
    unsigned count = 0;
    Clock::time_point first;
  };
  bool Over(std::map<std::string, Failures>& failures, const std::string& key, unsigned limit,
            Clock::time_point now);

  unsigned perName_;
  unsigned perAddress_;
  Clock::duration window_;
  std::mutex mutex_;
  std::map<std::string, Failures> byName_;
  std::map<std::string, Failures> byAddress_;
};

}  // namespace hq
