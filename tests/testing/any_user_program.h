#pragma once

#include <filesystem>

namespace tests {

// A path at which any user can run `program`: the program itself where every
// folder above it lets others through, otherwise a copy in a folder of the
// temporary directory, made once and removed when the test program ends. A
// test that runs the program as another user (to meet a folder root could
// write to) needs it where the project lies under /root.
std::filesystem::path AnyUserProgram(const std::filesystem::path& program);

}  // namespace tests
