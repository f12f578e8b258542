/*
 * Converts between adapters and their lower-case names through one table searched in both
 * directions, so a name that parses prints back unchanged. Matching is exact: "vga" gives Vga,
 * while "VGA" gives nullopt.
 */
#include "platform/pc/adapter.h"

#include <array>
#include <utility>

namespace pc {

namespace {

constexpr std::array<std::pair<Adapter, std::string_view>, 4> kNames = {{
    {Adapter::Vga, "vga"},
    {Adapter::Ega, "ega"},
    {Adapter::Cga, "cga"},
    {Adapter::Mda, "mda"},
}};

}  // namespace

std::optional<Adapter> ParseAdapter(std::string_view name) {
  for (const auto& [adapter, text] : kNames) {
    if (text == name) return adapter;
  }
  return std::nullopt;
}

std::string_view AdapterName(Adapter adapter) {
  for (const auto& [candidate, text] : kNames) {
    if (candidate == adapter) return text;
  }
  return "?";
}

}  // namespace pc
