#pragma once

#include <string>
#include <vector>

#include "entry/division.h"

// The hand-written reports in output/testdata/ of a whole application to
// each division, and the answers typed for them.

// The file of `division`'s report.
inline std::string ReportFixtureFile(Division division) {
  switch (division) {
    case Artist:
      return "artist.txt";
    case Coders:
      return "coders.txt";
    case Music:
      return "music.txt";
    case Lit:
      return "lit.txt";
    case Distribution:
      return "distribution.txt";
    case Courier:
      return "courier.txt";
  }
  return {};
}

// The answers typed into `division`'s form for its report, in the order the
// form asks them; none is blank.
inline std::vector<std::string> ReportFixtureAnswers(Division division) {
  std::vector<std::string> answers = {"Jane Q. Public",
                                      "JQ",
                                      "Pixel Witch",
                                      "12 Elm Street",
                                      "Springfield/IL/62701/USA",
                                      "(217) 555-0101",
                                      "(217) 555-0102",
                                      "04/07/1975, 19"};
  if (division != Distribution) {
    answers.insert(answers.end(), {"Ann Able, Bob Baker", "Cy Cole", "The Pit (217) 555-0110",
                                   "Dark Side (217) 555-0111"});
  }
  switch (division) {
    case Artist:
      answers.insert(answers.end(), {"ACiD, iCE", "Fire Crew", "3 or 4", "2 RiPs", "1 VGA"});
      break;
    case Coders:
      answers.insert(answers.end(),
                     {"Future Crew", "Triton", "6 years", "Pascal, C", "x86 assembler"});
      break;
    case Music:
      answers.insert(answers.end(), {"Kosmic", "Five Musicians", "3 years", "8 years",
                                     "FastTracker, ScreamTracker", "4 songs"});
      break;
    case Lit:
      answers.insert(answers.end(),
                     {"Dark Prose", "Ink Well", "Poetry and fiction", "2 or 3", "Yes, two"});
      break;
    case Distribution:
      answers.insert(answers.end(), {"The Crypt", "(217) 555-0120", "2.4 gigabytes", "USR 28.8",
                                     "Renegade 05-11", "FidoNet 1:234/5", "RiME 6789", "iCE WHQ",
                                     "ACiD dist site", "Sysop Sam", "Sysop Sue", "Open 24 hours"});
      break;
    case Courier:
      answers.insert(answers.end(), {"RiSC", "Genesis", "ZyXEL 19.2", "Yes, some", "Sure",
                                     "  Leading blanks kept   ", "Calls nightly"});
      break;
  }
  return answers;
}
