/*
 * Runs a program function on a machine made for that one call and gathers what it leaves behind.
 * Run settles which directory the files go to, RunIn drives the program and turns the way it ended
 * into an Outcome, and RunAndCollect reads the directory back once RunIn has returned.
 */
#include "platform/headless/run.h"

#include <fstream>
#include <iterator>
#include <stdexcept>

#include "platform/headless/headless_face.h"
#include "platform/headless/scratch_directory.h"
#include "platform/pc/machine.h"
#include "platform/pc/run.h"
#include "shell/process_state.h"

namespace headless {

namespace {

namespace fs = std::filesystem;

std::map<std::string, std::string> ReadFiles(const fs::path& directory) {
  std::map<std::string, std::string> files;
  for (const fs::directory_entry& entry : fs::directory_iterator(directory)) {
    // is_regular_file follows links, so a link to a file needs its own test to be left out.
    // Subdirectories are not entered.
    if (!entry.is_regular_file() || entry.is_symlink()) continue;
    std::ifstream in(entry.path(), std::ios::binary);
    // Indexing creates the entry even when nothing is read, so an empty file appears with an empty
    // string.
    files[entry.path().filename().string()].assign(std::istreambuf_iterator<char>(in), {});
  }
  return files;
}

Result RunIn(const fs::path& directory, const Timeline& keys, const std::function<void()>& program,
             const Options& options) {
  pc::Machine machine(options.adapter, directory);
  machine.EnableTrace(options.trace);
  machine.SkipStatusPolls(options.skipStatusPolls);
  for (const auto& [operation, dosError] : options.faults)
    machine.disk().FailNext(operation, dosError);
  HeadlessFace face(keys, options.idleLimitMs, options.endAtKeyCheck);

  Result result;
  // Only OutOfKeys becomes an outcome; another exception from the program passes through to the
  // caller of Run.
  try {
    const pc::RunEnd end = pc::Run(machine, face, program);
    // The presence of a status decides, not its value: a program that exits with 0 still counts as
    // Exited.
    result.outcome = end.status ? Outcome::Exited : Outcome::Returned;
    result.status = end.status.value_or(0);
  } catch (const OutOfKeys&) {
    result.outcome = Outcome::OutOfKeys;
  }
  result.screen = machine.Snapshot();
  result.trace = machine.TakeTrace();
  result.elapsed = machine.Now();
  return result;
}

// The files as the end of the program leaves them: what it never closed
// goes with the machine.
Result RunAndCollect(const fs::path& directory, const Timeline& keys,
                     const std::function<void()>& program, const Options& options) {
  Result result = RunIn(directory, keys, program, options);
  result.files = ReadFiles(directory);
  return result;
}

}  // namespace

Result Run(const Timeline& keys, const std::function<void()>& program, const Options& options) {
  ResetProcessState();
  if (!options.directory.empty()) return RunAndCollect(options.directory, keys, program, options);
  // Must outlive the call below, which reads the files into the result before the directory is
  // removed.
  const ScratchDirectory scratch;
  return RunAndCollect(scratch.path(), keys, program, options);
}

std::string RowText(const pc::Frame& frame, int row) {
  if (row < 1 || row > pc::kRows) throw std::out_of_range("screen row " + std::to_string(row));
  std::string text(pc::kColumns, ' ');
  // A cell is two bytes, the character first, so with 80 columns row 2 starts at byte 160.
  const std::size_t first = static_cast<std::size_t>(row - 1) * pc::kColumns * 2;
  for (std::size_t column = 0; column < text.size(); ++column) {
    text[column] = static_cast<char>(frame.text[first + column * 2]);
  }
  return text;
}

}  // namespace headless
