#include "entry/division_form.h"

#include "display/presenter.h"
#include "display/video.h"
#include "entry/application.h"
#include "entry/form_blocks.h"
#include "output/finish_screens.h"
#include "output/report_writer.h"
#include "resources/screens.h"

void RunDivisionForm(Division division) {
  const DivisionInfo& info = DivisionTable[division];
  ShowScreen(*info.formImage, info.formIdentifier);
  Application.Division = division;

  EnterGeneralBlock();
  if (division != Distribution) EnterReferencesBlock();
  EnterFields(DivisionQuestionFields(division));

  if (!info.packetSuffix.empty()) {
    HideCursor();
    WriteApplicationFile();
    ShowPacketFinish();
  } else {
    WriteApplicationFile();
    HideCursor();
    ShowPlainFinish();
  }

  if (HasEgaOrVga()) ShowScreen(mainmenu, "mainmenu");
}
