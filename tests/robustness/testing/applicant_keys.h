#pragma once

#include <string>
#include <vector>

#include "divisions/application_record.h"
#include "divisions/division.h"
#include "platform/headless/timeline.h"

// The keys of an applicant at the keyboard, from the program's start: the
// menu moved to a division, its form typed through, the closing screen left;
// and the record the forms have filled so far, as the program keeps it.
class ApplicantKeys {
 public:
  // Chooses `division` on the menu, types one answer for each of its
  // fields, ending each with Enter, and presses a key on the closing
  // screen. Each answer must fit its field and hold only characters the
  // field accepts.
  ApplicantKeys& Apply(Division division, const std::vector<std::string>& answers);
  // Chooses Exit.
  ApplicantKeys& Exit();

  const headless::Timeline& keys() const { return keys_; }
  // The same keys as a terminal sends them.
  const std::string& typed() const { return typed_; }
  const ApplicationRecord& record() const { return record_; }

 private:
  void MoveTo(int selection);
  void Enter();

  headless::Timeline keys_;
  std::string typed_;
  ApplicationRecord record_;
  int selection_ = 1;
};

// An Artist applicant with a short answer for every field, who chooses Exit
// once the report is written.
ApplicantKeys ArtistApplicantThenExit();
