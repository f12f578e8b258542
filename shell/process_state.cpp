#include "shell/process_state.h"

#include "display/console.h"
#include "display/video.h"
#include "entry/application.h"
#include "entry/field.h"
#include "menu/main_menu.h"

void ResetProcessState() {
  Application = ApplicationRecord{};
  TextAttr = 0x07;
  ForgetPendingScanCode();
  FadeBuffer = {};
  PaletteLevel = 0;
  ForgetSavedCursorShape();
  Selection = 1;
  SetMenuRow();
  FieldColours = true;
  FieldUpperCase = false;
  FieldCharset = DefaultFieldCharset();
}
