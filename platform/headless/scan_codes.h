#pragma once

#include <cstdint>

namespace headless {

// The scan code of the US-keyboard key that types `character`, as the BIOS
// puts it beside the character in the keyboard buffer; 0 for a character no
// key types (the Alt+number-pad codes).
std::uint8_t ScanCodeOf(std::uint8_t character);

}  // namespace headless
