#include <cstdlib>
#include <iostream>

#include <nlohmann/json.hpp>

#include "hq/boards/send.h"
#include "hq/program/commands.h"

namespace hq {
namespace {

// A token file takes precedence, and one that cannot be read gives nothing rather than falling
// back on the variable. Line ends and spaces at the end are cut, since a file usually ends in a
// newline that is no part of the token.
std::optional<std::string> NodeToken(const std::string& tokenFile) {
  std::string token;
  if (!tokenFile.empty()) {
    const auto bytes = ReadWholeFile(tokenFile);
    if (!bytes) return std::nullopt;
    token = *bytes;
  } else if (const char* variable = std::getenv("KESTRION_HQ_TOKEN")) {
    token = variable;
  }
  while (!token.empty() && (token.back() == '\n' || token.back() == '\r' || token.back() == ' '))
    token.pop_back();
  if (token.empty()) return std::nullopt;
  return token;
}

// The answer's one line: its error, or the whole body.
std::string AnswerLine(const std::string& body) {
  // The false makes parse return a discarded value instead of throwing. That is not an object, so
  // a body that is not JSON gives its first line.
  const auto json = nlohmann::json::parse(body, nullptr, false);
  if (json.is_object() && json.contains("error") && json["error"].is_string())
    return json["error"].get<std::string>();
  return body.substr(0, body.find('\n'));
}

}  // namespace

int RunSend(const std::string& url, const std::string& tokenFile,
            const std::vector<std::string>& files) {
  const auto token = NodeToken(tokenFile);
  if (!token) {
    std::cerr << "kestrion-hq: no node token (set KESTRION_HQ_TOKEN or give --token-file)\n";
    return 2;
  }
  int status = 0;
  for (const std::string& file : files) {
    const auto report = ReadWholeFile(file);
    if (!report) {
      std::cerr << file << ": cannot be read\n";
      status = 2;
      continue;
    }
    const Delivery delivery = SendReport(url, *token, *report);
    // 200: the headquarters had that report already.
    if (delivery.status == 201 || delivery.status == 200) {
      const auto json = nlohmann::json::parse(delivery.body, nullptr, false);
      const auto field = [&json](const char* name) {
        return json.is_object() && json.contains(name) ? json[name] : nlohmann::json("?");
      };
      std::cout << file << ": application " << field("id").dump()
                << (delivery.status == 200 ? ", there already" : "") << ", receipt "
                << field("receipt").get<std::string>() << "\n";
    } else {
      std::cerr << file << ": "
                << (delivery.status
                        ? std::to_string(delivery.status) + " " + AnswerLine(delivery.body)
                        : delivery.body)
                << "\n";
      status = 2;
    }
  }
  return status;
}

}  // namespace hq
