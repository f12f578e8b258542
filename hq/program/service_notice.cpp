#include "hq/program/service_notice.h"

#include <curl/curl.h>
#include <systemd/sd-daemon.h>

#include <chrono>

namespace hq {
namespace {

// Whether the server answered the request 200 within the time.
bool Answers(const std::string& url, std::chrono::milliseconds within) {
  CURL* curl = curl_easy_init();
  if (!curl) return false;
  curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
  curl_easy_setopt(curl, CURLOPT_NOBODY, 1L);
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(curl, CURLOPT_NOPROXY, "*");
  curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, static_cast<long>(within.count()));
  long status = 0;
  const bool answered = curl_easy_perform(curl) == CURLE_OK &&
                        curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status) == CURLE_OK &&
                        status == 200;
  curl_easy_cleanup(curl);
  return answered;
}

}  // namespace

ServiceNotice::ServiceNotice(std::string url) : url_(std::move(url)) {
  sd_notify(0, "READY=1");
  std::uint64_t period = 0;
  if (sd_watchdog_enabled(0, &period) > 0 && period > 0)
    watcher_ = std::thread(&ServiceNotice::Watch, this, period);
}

ServiceNotice::~ServiceNotice() {
  Stopping();
  if (watcher_.joinable()) watcher_.join();
}

void ServiceNotice::Stopping() {
  {
    const std::lock_guard lock(mutex_);
    if (stopping_) return;
    stopping_ = true;
  }
  wake_.notify_all();
  sd_notify(0, "STOPPING=1");
}

void ServiceNotice::Watch(std::uint64_t periodMicroseconds) {
  const auto half = std::chrono::milliseconds(periodMicroseconds / 2000);
  std::unique_lock lock(mutex_);
  while (!wake_.wait_for(lock, half, [this] { return stopping_; })) {
    lock.unlock();
    if (Answers(url_, half)) sd_notify(0, "WATCHDOG=1");
    lock.lock();
  }
}

}  // namespace hq
