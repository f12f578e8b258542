#pragma once

#include <array>
#include <cstdint>

// Direct control of an EGA or VGA adapter: detection, the text cursor, the
// system's font, the text mode, and palette fades in step with the retrace.

// The palette being faded: 256 entries of red, green, blue (0-63) in DAC order.
extern std::array<std::uint8_t, 768>& FadeBuffer;
// The level the last fade step reached, 0 (black) to 63 (full palette).
extern std::uint16_t& PaletteLevel;
// On: nothing moves. A fade is one step, straight to its last level, and the
// shimmering texts stand in one steady colour of their cycle.
extern bool& StillScreens;

// Asks the BIOS afresh each time; CGA and MDA do not answer the query.
bool HasEgaOrVga();

// HideCursor saves the shape the BIOS reports, even when it is already the
// hidden one; ShowCursor puts the saved shape back.
void HideCursor();
void ShowCursor();

void LoadScreenFont();
// Mode 3: clears the screen and restores the adapter's font, palette and a
// visible cursor.
void ResetTextMode();

void BlackOutPalette();
// Interleaves the planes of ScreenPalette into FadeBuffer.
void BuildFadePalette();
// Returns just after a vertical retrace has ended.
void WaitVerticalRetrace();
// Writes the whole DAC with FadeBuffer scaled by level / 63.
void SetPaletteLevel(unsigned level);
// 64 steps, one a frame: a retrace wait, a DAC write and a pause.
void FadeOut(unsigned pauseMs);
void FadeIn(unsigned pauseMs);
