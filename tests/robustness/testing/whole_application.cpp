/*
 * Makes up a numbered answer for each question of the Artist form and hands them to ApplicantKeys,
 * followed by the exit.
 */
#include "tests/robustness/testing/whole_application.h"

#include <string>
#include <vector>

#include "divisions/divisions.h"

ApplicantKeys WholeApplication() {
  std::vector<std::string> answers;
  for (const Question& field : QuestionsOf(Artist)) {
    std::string answer = "Answer " + std::to_string(answers.size() + 1);
    // A width of 7 cuts "Answer 3" to "Answer ", and the next line takes off the blank left at the
    // end.
    answer.resize(std::min(answer.size(), static_cast<std::size_t>(field.width)));
    answers.push_back(answer.erase(answer.find_last_not_of(' ') + 1));
  }
  // The second field is the abbreviation that names the report.
  answers[1] = "AB";
  ApplicantKeys applicant;
  applicant.Apply(Artist, answers).Exit();
  return applicant;
}
