#include "entry/application.h"

#include "resources/screens.h"

ApplicationRecord Application;

std::string_view SlotText(RecordSlot slot) {
  return std::visit([](auto member) { return (Application.*member).Text(); }, slot);
}

void StoreInSlot(RecordSlot slot, std::string_view text) {
  std::visit([text](auto member) { (Application.*member).Assign(text); }, slot);
}

const std::array<DivisionInfo, 7> DivisionTable = {{
    {},
    {&ArtData, "ArtData", "-ART.APP", " - Artist Division Application", "-ART.ZIP", &FNSHDATA,
     "FNSHDATA"},
    {&CodeData, "CodeData", "-CODE.APP", " - Coders Division Application", "-CODE.ZIP", &FNSHDATA,
     "FNSHDATA"},
    {&MusiData, "MusiData", "-MUSIC.APP", " - Music Division Application", "-MUSIC.ZIP", &FNSHDATA,
     "FNSHDATA"},
    {&LitData, "LitData", "-LIT.APP", " - Lit Division Application", "-LIT.ZIP", &FNSHDATA,
     "FNSHDATA"},
    {&DistData, "DistData", "-DISTR.APP", " - kESTRiON Distribution Application", "", &commfnsh,
     "commfnsh"},
    {&CourData, "CourData", "-COUR.APP", " - kESTRiON Courier Application", "", &commfnsh,
     "commfnsh"},
}};
