#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/headless/timeline.h"
#include "platform/pc/adapter.h"
#include "platform/pc/disk.h"
#include "platform/pc/frame.h"
#include "platform/pc/trace.h"

namespace headless {

// Every member has a default initializer, so Options{.adapter = ...} names
// only what it changes without a missing-initializer warning.
struct Options {
  pc::Adapter adapter = pc::Adapter::Vga;
  // Once every key has been pressed, the run ends after this much machine
  // time in which the program has gone on without ending.
  std::uint64_t idleLimitMs = 5'000;
  // On: the run also ends once every key has been given and the program
  // checks for a key and finds none, rather than going on with whatever it
  // does meanwhile until the idle limit (a fuzzer's many short runs).
  bool endAtKeyCheck = false;
  // Disk operations made to fail, in order, each with its DOS error code.
  std::vector<std::pair<pc::DiskOperation, int>> faults{};
  // Where files are written; empty means a fresh scratch directory, removed
  // after the run.
  std::filesystem::path directory{};
  // Off: the result's trace stays empty, and a long run keeps no record of
  // every call it made.
  bool trace = true;
  // Off: every status read of a retrace wait takes its own bus cycle, as the
  // reference the machine's skipping is checked and measured against.
  bool skipStatusPolls = true;
};

enum class Outcome {
  Returned,   // the program function returned
  Exited,     // the program ended the process (Terminate)
  OutOfKeys,  // every key was used and the program went on waiting
};

struct Result {
  Outcome outcome = Outcome::Returned;
  int status = 0;                              // the exit status when Exited
  pc::Frame screen{};                          // the adapter's state at the end
  pc::Trace trace{};                           // what the program asked of the machine
  std::map<std::string, std::string> files{};  // files in the directory at the end, name to bytes
  pc::timing::Nanoseconds elapsed = 0;         // machine time at the end
};

// Runs `program` on a fresh machine, with the program's process-wide state
// as a new process has it, and `keys` fed to it on the machine clock.
// Pauses and retrace waits cost no real time.
Result Run(const Timeline& keys, const std::function<void()>& program, const Options& options = {});

// Text of one screen row (1-based) of a frame, characters only.
std::string RowText(const pc::Frame& frame, int row);

}  // namespace headless
