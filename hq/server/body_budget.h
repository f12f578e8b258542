#pragma once

#include <atomic>
#include <cstddef>

namespace hq {

// The bytes of request bodies held in memory at once, every request's
// together, so that many large uploads at once cannot exhaust it: a
// request that would go over is refused (503) and tried again later.
class BodyBudget {
 public:
  explicit BodyBudget(std::size_t most) : most_(most) {}

  // False, and nothing taken, when `bytes` more would go over.
  bool Take(std::size_t bytes) {
    std::size_t held = held_.load();
    do {
      if (bytes > most_ - held) return false;
    } while (!held_.compare_exchange_weak(held, held + bytes));
    return true;
  }
  void Give(std::size_t bytes) { held_ -= bytes; }

 private:
  std::size_t most_;
  std::atomic<std::size_t> held_ = 0;
};

}  // namespace hq
