/*
 * Shows the division's finish image with the report's name on it and ends with the continue
 * prompt. For a packet the order matters: FileName still holds the report's name when the image is
 * shown, and only then takes the packet's.
 */
#include "output/finish_screens.h"

#include <string>

#include "display/colour_cycle.h"
#include "display/console.h"
#include "display/presenter.h"
#include "display/video.h"
#include "divisions/divisions.h"
#include "output/file_name.h"

namespace {

// The finish image of the record's division, with the report's name after
// its row-3 sentence, left in white.
void ShowFinishWithFileName(const ApplicationRecord& record) {
  const DivisionDescription& description = DescriptionOf(record.Division);
  ShowScreen(*description.finishImage, description.finishIdentifier);
  MoveCursor(58, 3);
  SetForeground(15);
  WriteText(record.FileName.Text());
}

}  // namespace

void ShowPacketFinish(ApplicationRecord& record) {
  HideCursor();
  ShowFinishWithFileName(record);
  MoveCursor(66, 6);
  // From here on the report's name is gone from the record, so a caller that still needs it must
  // keep a copy.
  record.FileName = AbbreviationForFileName(record.Abbreviation.Text()) +
                    std::string(DescriptionOf(record.Division).packetSuffix);
  // Written in the white that the report's name was left in.
  WriteText(record.FileName.Text());
  CycleContinuePrompt();
}

void ShowPlainFinish(const ApplicationRecord& record) {
  ShowFinishWithFileName(record);
  CycleContinuePrompt();
}
