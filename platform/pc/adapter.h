#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace pc {

// The display adapter the emulated PC has. EGA and VGA answer the EGA
// information query; CGA and MDA do not, so the program treats them alike.
enum class Adapter : std::uint8_t { Vga, Ega, Cga, Mda };

std::optional<Adapter> ParseAdapter(std::string_view name);
std::string_view AdapterName(Adapter adapter);

}  // namespace pc
