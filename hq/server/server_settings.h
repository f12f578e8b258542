#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "hq/intake/submission.h"

namespace hq {

struct ServerSettings {
  std::string listen = "127.0.0.1:8080";
  std::filesystem::path page;  // empty: no page served
  unsigned rate = 10;          // submissions a minute from one address, 0 for no limit
  std::string proxy;           // the reverse proxy's address, whose forwarded address is taken
  IntakeLimits limits;
  unsigned connections = 64;
  // Connections from one address; none: its share, PerAddressShare.
  std::optional<unsigned> perAddress;
  unsigned threads = 8;          // the pool answering requests; none waits for the disk
  unsigned idleTimeout = 10;     // seconds without a byte
  unsigned requestTimeout = 30;  // seconds for a whole request, however it trickles
  std::size_t bodiesInMemory = std::size_t{256} << 20;  // bytes of bodies held at once
  unsigned sessionHours = 12;
  // Keys the sessions' CSRF tokens; kept outside the store (FormKey). Empty:
  // one made for the run.
  std::string formKey;
  // The members who must agree, kept in the store at start; 0 keeps the
  // store's (1 until one is set).
  int quorum = 0;
  // Told of each application taken, once it is on the disk.
  std::function<void(std::int64_t id)> onNew;
  // Told of each application the council's votes make accepted or
  // rejected.
  std::function<void(std::int64_t id)> onDecided;
};

// The connections one address may hold unless told: an eighth of all
// (at least one), so that a few addresses trickling under the idle timeout
// cannot hold every connection.
constexpr unsigned PerAddressShare(unsigned connections) {
  return connections / 8 > 0 ? connections / 8 : 1;
}

}  // namespace hq
