#include "hq/report/application.h"

namespace hq {

// The view points into the answer itself, so it must not outlive the application.
std::string_view Application::Text(std::string_view slot) const {
  for (const Answer& answer : answers)
    if (answer.slot == slot) return answer.text;
  return {};
}

bool NamesSomeone(const Application& application) {
  const auto blank = [](std::string_view text) {
    return text.find_first_not_of(" \t") == std::string_view::npos;
  };
  return !blank(application.Text("RealName")) || !blank(application.Text("Abbreviation"));
}

nlohmann::ordered_json ApplicationJson(const Application& application) {
  nlohmann::ordered_json fields = nlohmann::ordered_json::object();
  for (const Answer& answer : application.answers) fields[answer.slot] = answer.text;
  return {{"division", application.division},
          {"division_name", application.divisionName},
          {"board", {{"name", application.boardName}, {"number", application.boardNumber}}},
          {"fields", fields}};
}

}  // namespace hq
