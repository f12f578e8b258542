/*
 * Posts one report to an intake over HTTP with libcurl and returns the status with the answer's
 * text. Any status the server gives, a refusal too, comes back as it is; status 0 means that no
 * complete answer came, and the body then holds the reason. The handle and the header list are
 * freed on every return path.
 */
#include "hq/boards/send.h"

#include <curl/curl.h>

#include <memory>

namespace hq {
namespace {

// libcurl may call this several times for one answer. Returning anything but the full size would
// make it abort the transfer.
std::size_t Append(char* data, std::size_t size, std::size_t count, void* into) {
  static_cast<std::string*>(into)->append(data, size * count);
  return size * count;
}

std::string IntakeUrl(std::string url) {
  if (url.find("/api/applications") != std::string::npos) return url;
  while (!url.empty() && url.back() == '/') url.pop_back();
  return url + "/api/applications";
}

}  // namespace

Delivery SendReport(const std::string& url, const std::string& token, const std::string& report) {
  const std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> curl(curl_easy_init(),
                                                                 curl_easy_cleanup);
  if (!curl) return {0, "libcurl cannot start"};
  const std::string target = IntakeUrl(url);
  const std::string authorization = "Authorization: Bearer " + token;
  curl_slist* headers = curl_slist_append(nullptr, "Content-Type: text/plain; charset=IBM437");
  headers = curl_slist_append(headers, authorization.c_str());
  // libcurl does not copy the header list, so it has to live until the transfer is over.
  const std::unique_ptr<curl_slist, decltype(&curl_slist_free_all)> keep(headers,
                                                                         curl_slist_free_all);
  Delivery delivery;
  curl_easy_setopt(curl.get(), CURLOPT_URL, target.c_str());
  curl_easy_setopt(curl.get(), CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(curl.get(), CURLOPT_HTTPHEADER, headers);
  // The bytes are not copied either, and the size is set apart so that a zero byte in the report
  // does not cut it short.
  curl_easy_setopt(curl.get(), CURLOPT_POSTFIELDS, report.data());
  curl_easy_setopt(curl.get(), CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(report.size()));
  curl_easy_setopt(curl.get(), CURLOPT_WRITEFUNCTION, Append);
  curl_easy_setopt(curl.get(), CURLOPT_WRITEDATA, &delivery.body);
  curl_easy_setopt(curl.get(), CURLOPT_TIMEOUT, 60L);
  // Keeps libcurl from using signals for its timeouts, which does not go well with threads.
  curl_easy_setopt(curl.get(), CURLOPT_NOSIGNAL, 1L);
  const CURLcode code = curl_easy_perform(curl.get());
  if (code != CURLE_OK) return {0, curl_easy_strerror(code)};
  curl_easy_getinfo(curl.get(), CURLINFO_RESPONSE_CODE, &delivery.status);
  return delivery;
}

}  // namespace hq
