#pragma once

#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

namespace hq {

// One question of a division's form with the applicant's answer.
struct Answer {
  std::string slot;         // the record's slot: "RealName", "Answer12"
  std::string reportLabel;  // its label in the report, empty where it has none
  std::string formLabel;    // what the form asks
  std::string text;         // UTF-8
};

// A report read back into what the applicant typed.
struct Application {
  int division = 0;  // its number in the description of the divisions
  std::string divisionName;
  std::string boardName;        // the headquarters board named in the footer
  std::string boardNumber;      // and its number
  std::vector<Answer> answers;  // in the form's order
  std::string reportName;       // AB-ART.APP
  std::string packetName;       // AB-ART.ZIP; empty where the report is sent alone

  // The answer in `slot`, or an empty text.
  std::string_view Text(std::string_view slot) const;
};

// A report whose real name and abbreviation are both blank names no one:
// the program writes it when every field is left, and it is no
// application.
bool NamesSomeone(const Application& application);
inline constexpr std::string_view kNamesNoOne =
    "an application needs at least a name or an abbreviation";

// Why bytes are not one of our reports: "line 7: expected ...".
struct NotAReport {
  std::string message;
};

// Reads a report's exact bytes; only a report that writes back to the same
// bytes is read.
std::variant<Application, NotAReport> ReadApplication(std::string_view bytes);

// {"division", "division_name", "board": {"name", "number"}, "fields":
// {slot: text}}, the slots the division's form asks.
nlohmann::ordered_json ApplicationJson(const Application& application);

}  // namespace hq
