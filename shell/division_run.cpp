#include "shell/division_run.h"

#include "display/presenter.h"
#include "display/video.h"
#include "divisions/divisions.h"
#include "entry/application.h"
#include "entry/division_form.h"
#include "output/finish_screens.h"
#include "output/report_writer.h"
#include "resources/screens.h"

void RunDivision(Division division) {
  RunDivisionForm(division, Application);
  // The packet screen hides the cursor itself as well; the order of the
  // hiding and the writing is each screen's own.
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
