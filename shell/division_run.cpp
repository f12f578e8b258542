#include "shell/division_run.h"

#include "display/presenter.h"
#include "display/video.h"
#include "divisions/divisions.h"
#include "entry/division_form.h"
#include "entry/entry_state.h"
#include "output/finish_screens.h"
#include "output/report_writer.h"
#include "resources/screens.h"

void RunDivision(Division division) {
  RunDivisionForm(division, Application);
  // A packet's report is written with the cursor already hidden, a plain
  // one before the cursor is hidden: each closing screen's own order.
  if (!DescriptionOf(division).packetSuffix.empty()) {
    HideCursor();
    WriteApplicationFile(Application);
    ShowPacketFinish(Application);
  } else {
    WriteApplicationFile(Application);
    HideCursor();
    ShowPlainFinish(Application);
  }
  if (HasEgaOrVga()) ShowScreen(mainmenu, "mainmenu");
}
