#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <ctime>
#include <map>
#include <string>

#include "hq/council/credentials.h"
#include "hq/server/headquarters.h"
#include "hq/server/request_for_test.h"
#include "hq/testing/http_client.h"
#include "hq/testing/reports.h"
#include "hq/testing/scratch_folder.h"

namespace hq::testing {

inline constexpr const char* kReportType = "text/plain; charset=IBM437";

// The form key the in-process headquarters' CSRF tokens are made with.
inline const std::string kFormKey(32, 'k');

inline ServerSettings Unlimited() {
  ServerSettings settings;
  settings.formKey = kFormKey;
  settings.rate = 0;
  return settings;
}

// A POST of the login form as a browser sends it: with its pre-session
// cookie and the token the form carried, made with `formKey`.
inline Request LoginRequest(const std::string& name, const std::string& password,
                            const std::string& formKey = kFormKey) {
  static const std::string preSession = NewToken();
  Request request = Ask("POST", "/council/login");
  request.cookies[std::string(kLoginCookie)] = preSession;
  request.form = {{"name", name}, {"password", password}, {"csrf", CsrfToken(formKey, preSession)}};
  return request;
}

// The headquarters in process on a scratch store with one member, alice,
// logged in twice, and an Artist's application (with works) and a
// Courier's (with none), taken by the intake.
class InProcess {
 protected:
  InProcess() {
    static const std::string hash = HashPassword("open sesame");
    store.SetMember("alice", hash);
    const std::int64_t now = std::time(nullptr);
    store.AddSession(TokenHash(session), "alice", now, now + 3600);
    store.AddSession(TokenHash(otherSession), "alice", now, now + 3600);
    const auto [body, type] =
        MultipartBody({{"report", "AB-ART.APP", SampleReport(Artist, "<b>Bold</b>")},
                       {"works", "LOGO.ANS", "art"}});
    artist = Submit(type.substr(type.find(' ') + 1), body);
    courier = Submit(kReportType, SampleReport(Courier, "Cat"));
  }

  std::int64_t Submit(const std::string& type, const std::string& body) {
    Request request = Ask("POST", "/api/applications");
    request.contentType = type;
    request.body = body;
    const Response response = hq.Handle(request);
    EXPECT_EQ(response.status, 201) << response.body;
    return std::stoll(HeaderOf(response, "Location").substr(22));
  }

  Request Get(const std::string& path) {
    Request request = Ask("GET", path);
    request.cookies[std::string(kSessionCookie)] = session;
    return request;
  }

  Request Post(const std::string& path, std::map<std::string, std::string> form) {
    Request request = Get(path);
    request.method = "POST";
    request.form = std::move(form);
    request.form.emplace("csrf", CsrfToken(kFormKey, session));
    return request;
  }

  ScratchFolder data;
  Store store{data.path()};
  Headquarters hq{store, Unlimited()};
  std::string session = NewToken();
  std::string otherSession = NewToken();
  std::int64_t artist = 0;
  std::int64_t courier = 0;
};

}  // namespace hq::testing
