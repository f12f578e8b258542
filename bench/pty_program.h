#pragma once

#include <sys/types.h>

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tests/testing/child_process.h"

namespace bench {

using Clock = std::chrono::steady_clock;

// A program run on a pseudo-terminal of 80x25 as a person's terminal would
// run it: what it writes is read as it comes, with the moment each piece
// arrived, and the terminal answers that it knows synchronized output.
class PtyProgram {
 public:
  // Starts `arguments` (the program first) in `directory` with only the
  // given environment.
  PtyProgram(const std::vector<std::string>& arguments, const std::filesystem::path& directory,
             const std::vector<std::string>& environment);
  // A program still running is killed.
  ~PtyProgram();
  PtyProgram(const PtyProgram&) = delete;
  PtyProgram& operator=(const PtyProgram&) = delete;

  pid_t pid() const { return child_->pid(); }
  // Just before the program was started.
  Clock::time_point started() const { return started_; }

  // Types `bytes` into the terminal; the moment they were written.
  Clock::time_point Type(std::string_view bytes);

  // Reads what the program writes until `deadline`, or until it ends.
  void ReadUntil(Clock::time_point deadline);
  void ReadFor(Clock::duration duration) { ReadUntil(Clock::now() + duration); }
  // Reads until `text` has come after byte `from` of the output; false
  // when the deadline passed first.
  bool ReadUntilSent(std::string_view text, std::size_t from, Clock::time_point deadline);

  // Everything written so far, and the moment byte `offset` arrived.
  const std::string& output() const { return output_; }
  Clock::time_point ArrivalOf(std::size_t offset) const;

  // The terminal is closed: the program has ended.
  bool closed() const { return closed_; }

  // CPU time the program has used so far, all its threads.
  double CpuSeconds() const;
  // The most memory the program has held resident since it started
  // (VmHWM); 0 once it has ended. Unlike the peak a parent is told at the
  // end, it leaves out what the forked process held before it ran the
  // program.
  long PeakResidentKib() const;

  struct Ending {
    int status = -1;  // the exit status, 128 + the signal when killed by one
  };
  // Reads until the program ends, at most `longest`; kills it after that.
  Ending Wait(Clock::duration longest);

 private:
  // One read of what the program wrote, waiting at most `timeout`; false
  // when the terminal is closed.
  bool ReadOnce(Clock::duration timeout);
  void AnswerQueries();

  int master_ = -1;
  std::optional<tests::ChildProcess> child_;
  Clock::time_point started_;
  std::string output_;
  struct Piece {
    std::size_t offset;
    Clock::time_point at;
  };
  std::vector<Piece> pieces_;
  std::size_t scanned_ = 0;  // output searched for queries up to here
  bool closed_ = false;
};

}  // namespace bench
