/*
 * Builds an applicant's keys in two forms at once, a timeline for the headless machine and bytes
 * for a terminal, with the record the answers should fill. Whatever is typed goes into both forms,
 * which keeps them in step. The menu position carries over between calls, so their order is the
 * order of the keys.
 */
#include "tests/robustness/testing/applicant_keys.h"

#include <algorithm>
#include <stdexcept>

#include "divisions/divisions.h"

namespace {

constexpr int kMenuEntries = 7;

bool Accepted(char character) {
  const auto code = static_cast<unsigned char>(character);
  return code >= 32 && code <= 125;
}

}  // namespace

void ApplicantKeys::Enter() {
  keys_.Enter();
  typed_ += '\r';
}

// Goes down only and wraps, so from 6 to 2 takes three presses, by way of 7 and 1. A selection
// outside 1 to 7 would loop for ever.
void ApplicantKeys::MoveTo(int selection) {
  for (; selection_ != selection; selection_ = selection_ % kMenuEntries + 1) {
    keys_.Down();
    typed_ += "\x1b[B";
  }
  Enter();
}

ApplicantKeys& ApplicantKeys::Apply(Division division, const std::vector<std::string>& answers) {
  const std::vector<Question> fields = QuestionsOf(division);
  if (answers.size() != fields.size()) throw std::invalid_argument("one answer for each field");
  MoveTo(division);
  record_.Division = division;
  for (std::size_t i = 0; i < fields.size(); ++i) {
    const std::string& answer = answers[i];
    if (answer.size() > static_cast<std::size_t>(fields[i].width) || answer.ends_with(' ') ||
        !std::all_of(answer.begin(), answer.end(), Accepted))
      throw std::invalid_argument("an answer the field would not keep as typed: " + answer);
    keys_.Text(answer);
    typed_ += answer;
    Enter();
    // The slot holds one of several member pointer types, and visit makes the assignment that
    // suits it.
    std::visit([&](auto slot) { record_.*slot = answer; }, fields[i].slot);
  }
  keys_.Key(' ');
  typed_ += ' ';
  return *this;
}

ApplicantKeys& ApplicantKeys::Exit() {
  MoveTo(kMenuEntries);
  return *this;
}

ApplicantKeys ArtistApplicantThenExit() {
  ApplicantKeys applicant;
  applicant
      .Apply(Artist, {"Jane", "AB", "Pixel", "12 Elm", "Springfield", "555-0101", "555-0102",
                      "1975", "Ann", "Cy", "Pit", "Side", "ACiD", "Fire", "3", "2", "1"})
      .Exit();
  return applicant;
}
