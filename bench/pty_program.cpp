/*
 * Runs a child on one side of a pseudo-terminal and keeps what it writes in a single growing
 * buffer, with an arrival time for each piece. The waiting calls all loop over ReadOnce, which
 * also answers the child's terminal queries. No thread reads in the background, so a caller that
 * stops reading leaves queries unanswered and can leave the child blocked on a full terminal. CPU
 * and memory figures come from /proc and need the process to be there still.
 */
#include "bench/pty_program.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <fstream>
#include <stdexcept>
#include <system_error>
#include <thread>

namespace bench {

namespace {

// DECRQM for synchronized output, and the answer of a terminal that knows
// the mode (and has it reset).
constexpr std::string_view kSynchronizedOutputQuery = "\x1b[?2026$p";
constexpr std::string_view kSynchronizedOutputKnown = "\x1b[?2026;2$y";

// Call it straight after the failing call, before anything else can overwrite errno.
[[noreturn]] void Fail(const char* what) {
  throw std::system_error(errno, std::generic_category(), what);
}

}  // namespace

PtyProgram::PtyProgram(const std::vector<std::string>& arguments,
                       const std::filesystem::path& directory,
                       const std::vector<std::string>& environment) {
  // O_NOCTTY keeps this from becoming the benchmark's own controlling terminal, and O_CLOEXEC
  // keeps the master side out of programs it executes.
  master_ = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0) Fail("posix_openpt");
  std::array<char, 128> name{};
  if (ptsname_r(master_, name.data(), name.size()) != 0) Fail("ptsname_r");
  // Set before the launch, so the program finds 25 rows of 80 columns the first time it asks.
  const winsize size{.ws_row = 25, .ws_col = 80, .ws_xpixel = 0, .ws_ypixel = 0};
  if (ioctl(master_, TIOCSWINSZ, &size) != 0) Fail("TIOCSWINSZ");

  started_ = Clock::now();
  child_.emplace(tests::Launch{.argv = arguments,
                               .environment = environment,
                               .directory = directory,
                               .terminal = name.data(),
                               .environmentOnly = true});
}

PtyProgram::~PtyProgram() {
  // The child is dealt with while the master is still open; closing first would hang up the
  // terminal under a running program.
  child_.reset();
  if (master_ >= 0) close(master_);
}

Clock::time_point PtyProgram::Type(std::string_view bytes) {
  // Taken before the first write, so a latency measured from it includes the write itself. The
  // loop goes on after a partial write with the bytes that remain.
  const Clock::time_point at = Clock::now();
  while (!bytes.empty()) {
    const ssize_t n = write(master_, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) Fail("write to the terminal");
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return at;
}

bool PtyProgram::ReadOnce(Clock::duration timeout) {
  if (closed_) return false;
  // A deadline that has just passed gives a negative wait, which ppoll rejects, so it becomes a
  // plain poll. The wait is then split: 1.5 s is 1 s and 500,000,000 ns.
  const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(
      std::max(timeout, Clock::duration::zero()));
  const timespec wait{.tv_sec = static_cast<time_t>(ns.count() / 1'000'000'000),
                      .tv_nsec = static_cast<long>(ns.count() % 1'000'000'000)};
  pollfd p{master_, POLLIN, 0};
  const int ready = ppoll(&p, 1, &wait, nullptr);
  // A signal or a timeout also returns true, since only a closed terminal is false. Callers
  // therefore have to check their own deadlines.
  if (ready < 0 && errno == EINTR) return true;
  if (ready < 0) Fail("ppoll");
  if (ready == 0) return true;
  std::array<char, 65536> bytes{};
  const ssize_t n = read(master_, bytes.data(), bytes.size());
  if (n < 0 && errno == EINTR) return true;
  if (n <= 0) {
    // EIO: every descriptor of the terminal's other side is closed.
    closed_ = true;
    return false;
  }
  const std::size_t from = output_.size();
  // The offset is the buffer's size before the append, so pieces_ stays sorted by offset, as the
  // binary search in ArrivalOf requires.
  pieces_.push_back({from, Clock::now()});
  output_.append(bytes.data(), static_cast<std::size_t>(n));
  AnswerQueries();
  return true;
}

void PtyProgram::AnswerQueries() {
  for (std::size_t at = output_.find(kSynchronizedOutputQuery, scanned_); at != std::string::npos;
       at = output_.find(kSynchronizedOutputQuery, scanned_)) {
    Type(kSynchronizedOutputKnown);
    scanned_ = at + kSynchronizedOutputQuery.size();
  }
  // A query may be split between two reads, so the last 8 bytes, one fewer than the query's 9, are
  // searched again: after 20 bytes the next search starts at 12. The maximum keeps an answered
  // query from being answered twice.
  if (output_.size() >= kSynchronizedOutputQuery.size()) {
    scanned_ = std::max(scanned_, output_.size() - kSynchronizedOutputQuery.size() + 1);
  }
}

void PtyProgram::ReadUntil(Clock::time_point deadline) {
  for (Clock::time_point now = Clock::now(); now < deadline; now = Clock::now()) {
    if (!ReadOnce(deadline - now)) return;
  }
}

bool PtyProgram::ReadUntilSent(std::string_view text, std::size_t from,
                               Clock::time_point deadline) {
  for (Clock::time_point now = Clock::now();; now = Clock::now()) {
    // The search comes before the deadline check, so text that has already arrived counts even
    // when the deadline is past.
    if (output_.find(text, from) != std::string::npos) return true;
    if (now >= deadline || !ReadOnce(deadline - now)) return false;
  }
}

Clock::time_point PtyProgram::ArrivalOf(std::size_t offset) const {
  // Finds the first piece that starts after the offset; the one before it holds the byte. With
  // pieces at 0, 100 and 250, offset 120 belongs to the piece at 100.
  const auto after = std::upper_bound(pieces_.begin(), pieces_.end(), offset,
                                      [](std::size_t o, const Piece& p) { return o < p.offset; });
  if (after == pieces_.begin()) throw std::out_of_range("no output at that offset");
  return std::prev(after)->at;
}

double PtyProgram::CpuSeconds() const {
  long long nanoseconds = 0;
  const std::filesystem::path tasks = "/proc/" + std::to_string(pid()) + "/task";
  for (const auto& task : std::filesystem::directory_iterator(tasks)) {
    std::ifstream schedstat(task.path() / "schedstat");
    long long onCpu = 0;
    // The first number in schedstat is the thread's time on a CPU in nanoseconds; a file that
    // can't be read adds nothing.
    if (schedstat >> onCpu) nanoseconds += onCpu;
  }
  return static_cast<double>(nanoseconds) / 1e9;
}

long PtyProgram::PeakResidentKib() const {
  std::ifstream status("/proc/" + std::to_string(pid()) + "/status");
  for (std::string line; std::getline(status, line);) {
    if (line.starts_with("VmHWM:")) return std::stol(line.substr(6));
  }
  return 0;
}

PtyProgram::Ending PtyProgram::Wait(Clock::duration longest) {
  const Clock::time_point deadline = Clock::now() + longest;
  std::optional<int> status;
  while (!status) {
    // Reading goes on while waiting, so the child can't block on a full terminal. Once the
    // terminal is closed ReadOnce returns at once, and the sleep keeps the loop from spinning.
    if (!ReadOnce(std::chrono::milliseconds(1)))
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    status = child_->Wait(std::chrono::milliseconds(0));
    if (!status && Clock::now() >= deadline) {
      kill(pid(), SIGKILL);
      status = child_->Wait(std::chrono::seconds(10));
    }
  }
  return Ending{.status = *status};
}

}  // namespace bench
