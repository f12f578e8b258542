/*
 * Describes the six divisions as constant tables and looks them up. Questions form blocks, and
 * blocks form a division; the general block is shared by all six and the references block by five.
 * FindDivision searches the table, DescriptionOf turns a miss into an exception, QuestionsOf joins
 * the blocks into one list, and AnsweredQuestions pairs that list with a record. Row order in the
 * tables is the order in which questions are asked and reported, so moving a row changes both.
 */
#include "divisions/divisions.h"

#include <stdexcept>
#include <string>

#include "resources/screens.h"

namespace {

// A slot and the record's name for it, from the one spelling.
#define SLOT(member) &ApplicationRecord::member, #member

// A kAlone row carries two empty labels, because it continues the answer of the row before it. A
// question with such a continuation uses kAbove, so that both parts of the answer stand under its
// label.
constexpr auto kLine = ReportShape::LabelThenAnswer;
constexpr auto kAbove = ReportShape::LabelAboveAnswer;
constexpr auto kAlone = ReportShape::AnswerAlone;

// column, row, width, slot, the label on the form, the label in the report, its shape
constexpr Question kGeneralQuestions[] = {
    {16, 3, 40, SLOT(RealName), "Real Name:", "Real Name: ", kLine},
    {75, 3, 2, SLOT(Abbreviation), "Two Digit Abbr:", "Two Digit Abbreviation: ", kLine},
    {16, 4, 61, SLOT(Handle), "Handle(s):", "Handle: ", kLine},
    {21, 5, 56, SLOT(StreetAddress), "Street Address:", "Street Address: ", kLine},
    {29, 6, 48, SLOT(CityStateZipCountry),
     "City/State/Zip/Country:", "City/State/Zip/Country: ", kLine},
    {25, 7, 52, SLOT(VoicePhone), "Voice Phone Number:", "Voice Phone: ", kLine},
    {24, 8, 53, SLOT(DataPhone), "Data Phone Number:", "Data Phone: ", kLine},
    {25, 9, 52, SLOT(BirthdateAge), "Birth Date and Age:", "Birthdate/Age: ", kLine},
};

// Areas end at column 76, so width is 77 minus column: 77 - 51 = 26 for the first, 77 - 5 = 72 for
// a full line. RealName is the exception, ending at 55 to leave room for the abbreviation on the
// same row.
constexpr Question kReferencesQuestions[] = {
    {51, 11, 26, SLOT(Answer1),
     "List Atleast 3 People Who Will Vouch For You:", "3 or more Vouchers: ", kAbove},
    {5, 12, 72, SLOT(Answer2), "", "", kAlone},
    {5, 14, 72, SLOT(Answer3),
     "List Atleast 3 Boards You Are Valadated On With Above Regular User Access:",
     "3 or more BBS References: ", kAbove},
    {5, 15, 72, SLOT(Answer4), "", "", kAlone},
};

// Answer1 to Answer4 belong to the references block, so the division's own questions begin at
// Answer5. The same slots carry other questions in other divisions: Answer7 is a number of screens
// here and years of coding for Coders. A record's answers can be read just with the division that
// asked them.
constexpr Question kArtistQuestions[] = {
    {5, 18, 72, SLOT(Answer5),
     "Have You Ever Drawn For Any Other Group Before? If Yes, Which Groups?",
     "Have you ever drawn for any other groups: ", kAbove},
    {5, 19, 72, SLOT(Answer6), "", "", kAlone},
    {63, 20, 14, SLOT(Answer7), "How Many ANSi Screens (100+ Lines) Can You Do Per Month?:",
     "How many ANSis per Month: ", kLine},
    {49, 21, 28, SLOT(Answer8),
     "How Many RiP Screens Can You Do Per Month?:", "How many RiPs per Month: ", kLine},
    {49, 22, 28, SLOT(Answer9),
     "How Many VGA Screens Can You Do Per Month?:", "How many VGAs per Month: ", kLine},
};

// Answer8 is asked beside its label on the form but reported as kAbove, since Answer9 continues it
// on the next row.
constexpr Question kCodersQuestions[] = {
    {5, 18, 72, SLOT(Answer5),
     "Have You Ever Coded For Any Other Group Before? If Yes, Which Groups?",
     "Have you ever coded for any other groups: ", kAbove},
    {5, 19, 72, SLOT(Answer6), "", "", kAlone},
    {37, 20, 40, SLOT(Answer7),
     "How Long Have You Been Coding?:", "How long have you been coding: ", kLine},
    {37, 21, 40, SLOT(Answer8),
     "What Languages Do You Code In?:", "What Languages do you code in: ", kAbove},
    {5, 22, 72, SLOT(Answer9), "", "", kAlone},
};

// Six questions, one more than Artist, Coders and Lit have, which takes this form down to row 23
// and into Answer10.
constexpr Question kMusicQuestions[] = {
    {5, 18, 72, SLOT(Answer5),
     "Have You Ever Composed For Any Other Group Before? If Yes, Which Groups?",
     "Have you ever composed for any other groups: ", kAbove},
    {5, 19, 72, SLOT(Answer6), "", "", kAlone},
    {45, 20, 32, SLOT(Answer7),
     "How Long Have You Been Using Trackers?:", "How long have you been using trackers: ", kLine},
    {46, 21, 31, SLOT(Answer8),
     "How Long Have You Been Composing Music?:", "How long have you been composing music: ", kLine},
    {32, 22, 45, SLOT(Answer9), "What Trackers Do You Use?:", "What Trackers do you use: ", kLine},
    {51, 23, 26, SLOT(Answer10),
     "How Many Songs Can You Do Per Month (Approx):", "How many songs per month: ", kLine},
};

// The areas that share a row with their label start where the label ends, so a longer label means
// a narrower answer: column 44 leaves 33 cells, column 57 leaves 20.
constexpr Question kLitQuestions[] = {
    {5, 18, 72, SLOT(Answer5),
     "Have You Ever Written For Any Other Group Before? If Yes, Which Groups?",
     "Have you ever wrote for any other groups: ", kAbove},
    {5, 19, 72, SLOT(Answer6), "", "", kAlone},
    {44, 20, 33, SLOT(Answer7),
     "What Type Of Literature Do You Write?:", "What type of Lit do you write: ", kLine},
    {52, 21, 25, SLOT(Answer8), "How Many Pieces Can You Do Per Month (Approx):",
     "How many pieces can you write per month: ", kLine},
    {57, 22, 20, SLOT(Answer9), "Did You Ever Write Technical Manuals For Programs?:",
     "Can you write technical manuals for programs: ", kLine},
};

// Starts at row 11 and Answer1, the place the references block has on the other forms, and uses
// twelve slots. Answer12 is reported under its label although no continuation row follows.
constexpr Question kDistributionQuestions[] = {
    {15, 11, 62, SLOT(Answer1), "BBS Name:", "BBS Name: ", kLine},
    {26, 12, 51, SLOT(Answer2), "BBS Phone Number(s):", "BBS Phone(s): ", kLine},
    {21, 13, 56, SLOT(Answer3), "Meggage of BBS:", "Meggage of BBS: ", kLine},
    {28, 14, 49, SLOT(Answer4), "Modems Used On System:", "Modems Used: ", kLine},
    {23, 15, 54, SLOT(Answer5), "Software Running:", "Software Running: ", kLine},
    {30, 16, 47, SLOT(Answer6), "Networks with Addresses:", "Network Addresses: ", kAbove},
    {5, 17, 72, SLOT(Answer7), "", "", kAlone},
    {19, 18, 58, SLOT(Answer8), "Affiliations:", "Group Affiliations: ", kAbove},
    {5, 19, 72, SLOT(Answer9), "", "", kAlone},
    {17, 20, 60, SLOT(Answer10), "References:", "References: ", kAbove},
    {5, 21, 72, SLOT(Answer11), "", "", kAlone},
    {12, 22, 65, SLOT(Answer12), "Other:", "Other Information: ", kAbove},
};

// Begins at row 17, not 18, because the first label stands to the left of its area instead of on
// the row above.
constexpr Question kCourierQuestions[] = {
    {53, 17, 24, SLOT(Answer5), "Any Affiliations That You Were In As A Courier:",
     "What other affiliations did you have: ", kAbove},
    {5, 18, 72, SLOT(Answer6), "", "", kAlone},
    {38, 19, 39, SLOT(Answer7),
     "What Type Of Modems Do You Own?:", "What type of modems do you own: ", kLine},
    {51, 20, 26, SLOT(Answer8),
     "Are You Willing To Make Long Distance Calls?:", "Will you pay for LD calls: ", kLine},
    {70, 21, 7, SLOT(Answer9), "Do You Have Internet Access To Get On The QiRVAL Mailing System?:",
     "Do you want to be hooked into the kESTRiON Internet mailing: ", kLine},
    {24, 22, 53, SLOT(Answer10), "Other Information:", "Other Important Information: ", kAbove},
    {5, 23, 72, SLOT(Answer11), "", "", kAlone},
};

#undef SLOT

// The number is the length of the whole heading line, title included: "General Information" has 19
// characters, which leaves 25 of the 44 for the rest.
constexpr Block kGeneral = {"General Information", 44, kGeneralQuestions};
constexpr Block kReferences = {"Vouchers / BBS References", 46, kReferencesQuestions};
constexpr Block kArtist = {"Artist Information", 46, kArtistQuestions};
constexpr Block kCoders = {"Coders Information", 46, kCodersQuestions};
constexpr Block kMusic = {"Music Information", 46, kMusicQuestions};
constexpr Block kLit = {"Literature Information", 46, kLitQuestions};
constexpr Block kDistribution = {"Distribution Information", 46, kDistributionQuestions};
constexpr Block kCourier = {"Courier Information", 46, kCourierQuestions};

// The lists point at shared blocks, so an edit to kGeneral or kReferences reaches every division
// that lists it. Blocks and lists hold spans and pointers, not copies, so the arrays behind them
// must keep static storage.
constexpr const Block* kArtistBlocks[] = {&kGeneral, &kReferences, &kArtist};
constexpr const Block* kCodersBlocks[] = {&kGeneral, &kReferences, &kCoders};
constexpr const Block* kMusicBlocks[] = {&kGeneral, &kReferences, &kMusic};
constexpr const Block* kLitBlocks[] = {&kGeneral, &kReferences, &kLit};
// Leaves out kReferences: both blocks use Answer1 to Answer4, and together they would ask for the
// same slots twice.
constexpr const Block* kDistributionBlocks[] = {&kGeneral, &kDistribution};
constexpr const Block* kCourierBlocks[] = {&kGeneral, &kReferences, &kCourier};

// Rows stand in menu order, numbered from 1. The two divisions with an empty packet suffix are
// also the ones that close with commfnsh; a new row should keep that pairing, which the tests
// check.
const DivisionDescription kDivisions[] = {
    {Artist, "Artist", &ArtData, "ArtData", "-ART.APP", "-ART.ZIP",
     " - Artist Division Application", &FNSHDATA, "FNSHDATA", kArtistBlocks},
    {Coders, "Coders", &CodeData, "CodeData", "-CODE.APP", "-CODE.ZIP",
     " - Coders Division Application", &FNSHDATA, "FNSHDATA", kCodersBlocks},
    {Music, "Music", &MusiData, "MusiData", "-MUSIC.APP", "-MUSIC.ZIP",
     " - Music Division Application", &FNSHDATA, "FNSHDATA", kMusicBlocks},
    {Lit, "Lit", &LitData, "LitData", "-LIT.APP", "-LIT.ZIP", " - Lit Division Application",
     &FNSHDATA, "FNSHDATA", kLitBlocks},
    {Distribution, "Distribution", &DistData, "DistData", "-DISTR.APP", "",
     " - kESTRiON Distribution Application", &commfnsh, "commfnsh", kDistributionBlocks},
    {Courier, "Courier", &CourData, "CourData", "-COUR.APP", "", " - kESTRiON Courier Application",
     &commfnsh, "commfnsh", kCourierBlocks},
};

}  // namespace

// The span views static storage, so it and references to its elements stay valid while the program
// runs.
std::span<const DivisionDescription> Divisions() {
  return kDivisions;
}

// Takes a plain int, so a number that belongs to no division can be asked about and gives null.
const DivisionDescription* FindDivision(int number) {
  for (const DivisionDescription& division : kDivisions) {
    if (division.number == number) return &division;
  }
  return nullptr;
}

// For callers that already hold a Division. A value cast from an unlisted number still gets here,
// and it throws instead of returning null.
const DivisionDescription& DescriptionOf(Division division) {
  const DivisionDescription* found = FindDivision(division);
  if (found == nullptr)
    throw std::invalid_argument("no division " + std::to_string(static_cast<int>(division)));
  return *found;
}

// Joins the blocks in order; Artist gives 8 + 4 + 5 = 17 questions. An unknown division throws
// from DescriptionOf.
std::vector<Question> QuestionsOf(Division division) {
  std::vector<Question> questions;
  for (const Block* block : DescriptionOf(division).blocks)
    questions.insert(questions.end(), block->questions.begin(), block->questions.end());
  return questions;
}

// The text field is a string_view, so the result does not own the answers: keep the record alive
// and unchanged while the list is in use.
std::vector<AnsweredQuestion> AnsweredQuestions(Division division,
                                                const ApplicationRecord& record) {
  std::vector<AnsweredQuestion> answered;
  for (const Question& question : QuestionsOf(division))
    answered.push_back({question.slotName, question.reportLabel, question.formLabel,
                        SlotText(record, question.slot)});
  return answered;
}
