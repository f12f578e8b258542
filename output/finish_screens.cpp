#include "output/finish_screens.h"

#include <string>

#include "display/colour_cycle.h"
#include "display/console.h"
#include "display/presenter.h"
#include "display/video.h"
#include "entry/application.h"
#include "output/file_name.h"

namespace {

// The finish image of the record's division, with the report's name after
// its row-3 sentence, left in white.
void ShowFinishWithFileName() {
  const DivisionInfo& info = DivisionTable[Application.Division];
  ShowScreen(*info.finishImage, info.finishIdentifier);
  MoveCursor(58, 3);
  SetForeground(15);
  WriteText(Application.FileName.Text());
}

}  // namespace

void ShowPacketFinish() {
  HideCursor();
  ShowFinishWithFileName();
  MoveCursor(66, 6);
  Application.FileName = AbbreviationForFileName(Application.Abbreviation.Text()) +
                         std::string(DivisionTable[Application.Division].packetSuffix);
  WriteText(Application.FileName.Text());
  CycleContinuePrompt();
}

void ShowPlainFinish() {
  ShowFinishWithFileName();
  CycleContinuePrompt();
}
