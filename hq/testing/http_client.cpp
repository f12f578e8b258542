#include "hq/testing/http_client.h"

#include <curl/curl.h>

#include <memory>
#include <regex>
#include <stdexcept>

namespace hq::testing {
namespace {

// libcurl may deliver a body in several pieces, so each is appended. Returning any other count
// than the one received would abort the transfer.
std::size_t AppendBody(char* data, std::size_t size, std::size_t count, void* answer) {
  static_cast<HttpAnswer*>(answer)->body.append(data, size * count);
  return size * count;
}

// Receives one whole header line per call: "Content-Type: text/html\r\n" is stored as
// "content-type" with "text/html". The status line and the closing blank line have no colon and
// are skipped; a repeated name replaces the earlier value.
std::size_t AppendHeader(char* data, std::size_t size, std::size_t count, void* answer) {
  const std::string line(data, size * count);
  const auto colon = line.find(':');
  if (colon != std::string::npos) {
    std::string name = line.substr(0, colon);
    // tolower is undefined for negative values, which a plain char above 127 can be.
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    std::string value = line.substr(colon + 1);
    while (!value.empty() && (value.front() == ' ')) value.erase(0, 1);
    while (!value.empty() && (value.back() == '\r' || value.back() == '\n')) value.pop_back();
    static_cast<HttpAnswer*>(answer)->headers[name] = value;
  }
  return size * count;
}

}  // namespace

HttpAnswer Http(const std::string& method, const std::string& url,
                const std::vector<std::string>& headers, const std::string& body,
                long timeoutSeconds) {
  const std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> curl(curl_easy_init(),
                                                                 curl_easy_cleanup);
  curl_slist* list = nullptr;
  for (const auto& header : headers) list = curl_slist_append(list, header.c_str());
  // libcurl's own "Expect: 100-continue" would wait a second on each large body.
  list = curl_slist_append(list, "Expect:");
  // libcurl does not copy the list, so it has to live until the transfer is over.
  const std::unique_ptr<curl_slist, decltype(&curl_slist_free_all)> keep(list, curl_slist_free_all);
  HttpAnswer answer;
  curl_easy_setopt(curl.get(), CURLOPT_URL, url.c_str());
  // This changes only the method's name in the request; the POST and HEAD cases below change how
  // libcurl behaves. A body given with another method is not sent.
  curl_easy_setopt(curl.get(), CURLOPT_CUSTOMREQUEST, method.c_str());
  curl_easy_setopt(curl.get(), CURLOPT_HTTPHEADER, list);
  if (method == "POST") {
    // The bytes are not copied either, and the explicit size lets them contain zeros.
    curl_easy_setopt(curl.get(), CURLOPT_POSTFIELDS, body.data());
    curl_easy_setopt(curl.get(), CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
  }
  // Without this libcurl would wait for a body that an answer to HEAD does not have.
  if (method == "HEAD") curl_easy_setopt(curl.get(), CURLOPT_NOBODY, 1L);
  curl_easy_setopt(curl.get(), CURLOPT_WRITEFUNCTION, AppendBody);
  curl_easy_setopt(curl.get(), CURLOPT_WRITEDATA, &answer);
  curl_easy_setopt(curl.get(), CURLOPT_HEADERFUNCTION, AppendHeader);
  curl_easy_setopt(curl.get(), CURLOPT_HEADERDATA, &answer);
  curl_easy_setopt(curl.get(), CURLOPT_TIMEOUT, timeoutSeconds);
  curl_easy_setopt(curl.get(), CURLOPT_NOSIGNAL, 1L);
  // After a failure the status stays 0, though headers or part of a body may already be stored.
  if (curl_easy_perform(curl.get()) == CURLE_OK)
    curl_easy_getinfo(curl.get(), CURLINFO_RESPONSE_CODE, &answer.status);
  return answer;
}

std::pair<std::string, std::string> MultipartBody(const std::vector<Part>& parts) {
  // The boundary is fixed, so no part may contain it.
  const std::string boundary = "kestrionBoundary7MA4YWxkTrZu0gW";
  std::string body;
  for (const Part& part : parts) {
    body += "--" + boundary + "\r\nContent-Disposition: form-data; name=\"" + part.name + "\"";
    if (!part.fileName.empty()) body += "; filename=\"" + part.fileName + "\"";
    body += "\r\nContent-Type: application/octet-stream\r\n\r\n" + part.bytes + "\r\n";
  }
  // The two dashes at the end mark the last boundary; with no parts this line is the whole body.
  body += "--" + boundary + "--\r\n";
  return {body, "Content-Type: multipart/form-data; boundary=" + boundary};
}

HttpAnswer PostLogin(const std::string& base, const std::vector<std::string>& headers,
                     const std::string& fields) {
  const HttpAnswer form = Http("GET", base + "/council/login", headers);
  const std::string cookie = form.Header("set-cookie");
  std::smatch csrf;
  std::regex_search(form.body, csrf, std::regex("name=\"csrf\" value=\"([0-9a-f]+)\""));
  std::vector<std::string> sent = headers;
  sent.push_back("Content-Type: application/x-www-form-urlencoded");
  sent.push_back("Cookie: " + cookie.substr(0, cookie.find(';')));
  return Http("POST", base + "/council/login", sent,
              fields + "&csrf=" + (csrf.size() > 1 ? csrf[1].str() : ""));
}

}  // namespace hq::testing
