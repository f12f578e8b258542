#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

// A property the input broke: says which, and stops the fuzzer with the
// input saved as a crash.
inline void Require(bool holds, std::string_view what) {
  if (holds) return;
  std::fprintf(stderr, "property broken: %.*s\n", static_cast<int>(what.size()), what.data());
  std::abort();
}

// The same, for a check that lists what is wrong: says each.
inline void RequireNone(const std::vector<std::string>& problems, std::string_view what) {
  for (const std::string& problem : problems) std::fprintf(stderr, "%s\n", problem.c_str());
  Require(problems.empty(), what);
}
