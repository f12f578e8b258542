#include "hq/program/keep_decided.h"

#include <chrono>
#include <ctime>

#include "hq/log/log.h"

namespace hq {
namespace {

constexpr std::chrono::hours kLook{1};

// `days` days before now, as the store writes times.
std::string DaysAgo(int days) {
  const std::time_t then = std::time(nullptr) - std::time_t{days} * 24 * 3600;
  std::tm utc{};
  gmtime_r(&then, &utc);
  char text[32];
  std::strftime(text, sizeof text, "%FT%TZ", &utc);
  return text;
}

}  // namespace

KeepDecided::KeepDecided(Store& store, int days) : store_(store), days_(days) {
  EraseDue();
  thread_ = std::thread(&KeepDecided::Run, this);
}

KeepDecided::~KeepDecided() {
  {
    const std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_one();
  thread_.join();
}

void KeepDecided::EraseDue() {
  const std::string reason = "kept " + std::to_string(days_) + " days after the decision";
  for (const std::int64_t id : store_.DecidedBefore(DaysAgo(days_))) {
    if (store_.Erase(id, "kestrion-hq", reason) == EraseOutcome::kErased)
      log::Info("application erased", {{"id", id}, {"why", reason}});
  }
}

void KeepDecided::Run() {
  std::unique_lock lock(mutex_);
  while (!wake_.wait_for(lock, kLook, [this] { return stopping_; })) {
    lock.unlock();
    try {
      EraseDue();
    } catch (const StoreError& error) {
      log::Error("erase of decided applications failed", {{"error", error.what()}});
    }
    lock.lock();
  }
}

}  // namespace hq
