#include "display/presenter.h"

#include "display/console.h"
#include "display/video.h"

void ShowScreen(const ScreenImage& image, std::string_view identifier) {
  constexpr unsigned kFadePauseMs = 2;
  if (HasEgaOrVga()) {
    BuildFadePalette();
    FadeOut(kFadePauseMs);
    ResetTextMode();
  }
  // The mode reset restored the adapter's font and palette; the image goes
  // on while the palette is black, so it is never seen in them.
  if (HasEgaOrVga()) {
    LoadScreenFont();
    BlackOutPalette();
  }
  PutScreen(image);
  if (identifier == "mainmenu") {
    MoveCursor(59, 13);
    WriteText("v1.oo");
    MoveCursor(24, 25);
    WriteText("1994");
  }
  if (HasEgaOrVga()) {
    BuildFadePalette();
    FadeIn(kFadePauseMs);
  }
}
