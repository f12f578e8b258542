/*
 * Attaches the face and installs the machine before the program starts; its ProcessEnded exception
 * becomes the exit status.
 */
#include "platform/run_on.h"

#include "platform/pc/dos.h"
#include "shell/program.h"

int RunOn(pc::Machine& machine, pc::Face& face) {
  machine.AttachFace(&face);
  pc::InstallMachine(&machine);
  try {
    RunProgram();
  } catch (const pc::ProcessEnded& ended) {
    return ended.status;
  }
}
