#pragma once

#include <cctype>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "divisions/divisions.h"

// The hand-written reports in output/testdata/ of a whole application to
// each division, and the answers typed for them.

// The file of `division`'s report: its name in lower case.
inline std::string ReportFixtureFile(Division division) {
  std::string file(DescriptionOf(division).name);
  for (char& c : file) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return file + ".txt";
}

// The answers typed into `division`'s form for its report, in the order the
// form asks them; none is blank.
inline std::vector<std::string> ReportFixtureAnswers(Division division) {
  // By the report heading of the block that asks them.
  static const std::map<std::string_view, std::vector<std::string>> kAnswers = {
      {"General Information",
       {"Jane Q. Public", "JQ", "Pixel Witch", "12 Elm Street", "Springfield/IL/62701/USA",
        "(217) 555-0101", "(217) 555-0102", "04/07/1975, 19"}},
      {"Vouchers / BBS References",
       {"Ann Able, Bob Baker", "Cy Cole", "The Pit (217) 555-0110", "Dark Side (217) 555-0111"}},
      {"Artist Information", {"ACiD, iCE", "Fire Crew", "3 or 4", "2 RiPs", "1 VGA"}},
      {"Coders Information", {"Future Crew", "Triton", "6 years", "Pascal, C", "x86 assembler"}},
      {"Music Information",
       {"Kosmic", "Five Musicians", "3 years", "8 years", "FastTracker, ScreamTracker", "4 songs"}},
      {"Literature Information",
       {"Dark Prose", "Ink Well", "Poetry and fiction", "2 or 3", "Yes, two"}},
      {"Distribution Information",
       {"The Crypt", "(217) 555-0120", "2.4 gigabytes", "USR 28.8", "Renegade 05-11",
        "FidoNet 1:234/5", "RiME 6789", "iCE WHQ", "ACiD dist site", "Sysop Sam", "Sysop Sue",
        "Open 24 hours"}},
      {"Courier Information",
       {"RiSC", "Genesis", "ZyXEL 19.2", "Yes, some", "Sure", "  Leading blanks kept   ",
        "Calls nightly"}},
  };
  std::vector<std::string> answers;
  for (const Block* block : DescriptionOf(division).blocks) {
    const std::vector<std::string>& ofBlock = kAnswers.at(block->heading);
    answers.insert(answers.end(), ofBlock.begin(), ofBlock.end());
  }
  return answers;
}
