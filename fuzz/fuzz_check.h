#pragma once

#include <cstdio>
#include <cstdlib>
#include <string_view>

// A property the input broke: says which, and stops the fuzzer with the
// input saved as a crash.
inline void Require(bool holds, std::string_view what) {
  if (holds) return;
  std::fprintf(stderr, "property broken: %.*s\n", static_cast<int>(what.size()), what.data());
  std::abort();
}
