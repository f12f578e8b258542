// Bytes to the terminal on the headless machine's virtual clock, in each
// colour mode and scene: the screen writer beside the floor, a full redraw
// of every frame and ncurses. Exits 1 when a budget is broken.
#include <clocale>
#include <cstdio>
#include <string>
#include <vector>

#include "bench/curses_peer.h"
#include "bench/run_encoder.h"
#include "bench/table.h"
#include "platform/headless/testing/session.h"
#include "platform/terminal/screen_writer.h"

namespace {

using terminal::ColourMode;

// The screen writer may spend a fifth more than the floor.
constexpr double kMostOverFloor = 1.2;
// A fade by palette costs at most a tenth of one re-sent cell by cell.
constexpr double kMostPaletteFade = 0.1;

struct Counts {
  std::size_t writer = 0;
  std::size_t floor = 0;
  std::size_t full = 0;
  std::size_t curses = 0;
};

struct Mode {
  ColourMode mode;
  const char* name;
};

constexpr Mode kModes[] = {
    {ColourMode::TrueColour, "24-bit"},
    {ColourMode::Colours256, "256"},
    {ColourMode::Colours16, "16"},
};

// What a BBS caller is sent: code page 437, bold and blink.
constexpr terminal::WriterDialect kBbsClient{terminal::Charset::Cp437, true};

// ncurses is measured for the terminal face's own dialect only: it sends a
// BBS client's neither.
std::vector<Counts> Measure(const headless::testing::Recording& recording, ColourMode mode,
                            terminal::WriterDialect dialect = {}) {
  terminal::ScreenWriter writer(mode, dialect);
  writer.Reset(0, 0);
  bench::RunEncoder floor(mode, bench::Redraw::ChangedCells, dialect);
  bench::RunEncoder full(mode, bench::Redraw::EveryCell, dialect);
  const bool withCurses = !dialect.boldAndBlink;
  bench::CursesPeer curses(mode);
  std::vector<Counts> counts(recording.scenes.size());
  std::string bytes;
  // A frame as the face sends it; a full redraw is of the frames as they
  // begin, not of a key's answer within one. The answer counts with the
  // scene of the frame after it, which showed it before it was shown at once.
  const auto send = [&](const pc::Frame& frame, bool begins) {
    const std::uint64_t number = begins ? frame.number : frame.number + 1;
    const terminal::TerminalScreen screen = terminal::RenderFrame(frame, mode);
    Counts frameCounts;
    bytes.clear();
    writer.Update(screen, bytes);
    frameCounts.writer = bytes.size();
    bytes.clear();
    floor.Encode(screen, bytes);
    frameCounts.floor = bytes.size();
    if (begins) {
      bytes.clear();
      full.Encode(screen, bytes);
      frameCounts.full = bytes.size();
    }
    if (withCurses) frameCounts.curses = curses.Encode(screen);
    for (std::size_t s = 0; s < recording.scenes.size(); ++s) {
      const headless::testing::Scene& scene = recording.scenes[s];
      if (number < scene.first || number > scene.last) continue;
      counts[s].writer += frameCounts.writer;
      counts[s].floor += frameCounts.floor;
      counts[s].full += frameCounts.full;
      counts[s].curses += frameCounts.curses;
    }
  };
  auto answer = recording.answers.begin();
  for (const pc::Frame& frame : recording.frames) {
    send(frame, true);
    for (; answer != recording.answers.end() && answer->number == frame.number; ++answer) {
      send(*answer, false);
    }
  }
  return counts;
}

double Ratio(std::size_t value, std::size_t peer) {
  return static_cast<double>(value) / static_cast<double>(peer);
}

// The writer's bytes against the floor and, where `withCurses`, against
// ncurses; whether both budgets hold.
bool PrintAgainstPeers(const std::string& figure, const Counts& c, bool withCurses) {
  const double overFloor = Ratio(c.writer, c.floor);
  const bool nearFloor = overFloor <= kMostOverFloor;
  bench::Print({figure, std::to_string(c.writer), "<= 1.2 x floor",
                "floor " + std::to_string(c.floor), bench::Fixed(overFloor, 3),
                bench::Verdict(nearFloor)});
  if (!withCurses) return nearFloor;
  const bool underCurses = c.writer < c.curses;
  bench::Print({figure, std::to_string(c.writer), "< ncurses",
                "ncurses " + std::to_string(c.curses), bench::Fixed(Ratio(c.writer, c.curses), 3),
                bench::Verdict(underCurses)});
  return nearFloor && underCurses;
}

void PrintFullRedraw(const std::string& figure, const Counts& c) {
  bench::Print({figure + ", full redraw", std::to_string(c.full), "-",
                "floor " + std::to_string(c.floor), bench::Fixed(Ratio(c.full, c.floor), 1), "-"});
}

}  // namespace

int main() {
  // ncurses sends UTF-8 only in a UTF-8 locale.
  std::setlocale(LC_CTYPE, "C.UTF-8");
  const headless::testing::Recording recording = headless::testing::RecordSession();
  bool pass = true;
  std::vector<std::vector<Counts>> byMode;
  for (const Mode& mode : kModes) {
    const std::vector<Counts> counts = Measure(recording, mode.mode);
    byMode.push_back(counts);
    for (std::size_t s = 0; s < counts.size(); ++s) {
      const Counts& c = counts[s];
      const std::string figure = std::string("bytes ") + mode.name + " " + recording.scenes[s].name;
      pass = PrintAgainstPeers(figure, c, true) && pass;
      PrintFullRedraw(figure, c);
    }
  }
  // The fades and a screen change by palette against the 24-bit writer; the
  // menu's colour cycling against the 16-colour writer, which sends no fade.
  const std::vector<Counts> palette = Measure(recording, ColourMode::Palette);
  const std::vector<Counts>& trueColour = byMode[0];
  const std::vector<Counts>& colours16 = byMode[2];
  for (std::size_t s = 0; s < palette.size(); ++s) {
    const Counts& c = palette[s];
    const std::string& scene = recording.scenes[s].name;
    const std::string figure = "bytes palette " + scene;
    const bool fade = scene == "start-up" || scene == "screen change";
    const bool menu = scene == "menu 10 s";
    if (fade) {
      const double ratio = Ratio(c.writer, trueColour[s].writer);
      const bool tenth = ratio <= kMostPaletteFade;
      pass = pass && tenth;
      bench::Print({figure, std::to_string(c.writer), "<= 0.1 x 24-bit",
                    "24-bit " + std::to_string(trueColour[s].writer), bench::Fixed(ratio, 3),
                    bench::Verdict(tenth)});
    } else if (menu) {
      const bool within = c.writer <= colours16[s].writer;
      pass = pass && within;
      bench::Print({figure, std::to_string(c.writer), "<= 16-colour writer",
                    "16 " + std::to_string(colours16[s].writer),
                    bench::Fixed(Ratio(c.writer, colours16[s].writer), 3), bench::Verdict(within)});
    } else {
      bench::Print({figure, std::to_string(c.writer), "-",
                    "24-bit " + std::to_string(trueColour[s].writer),
                    bench::Fixed(Ratio(c.writer, trueColour[s].writer), 3), "-"});
    }
    // The floor and ncurses set the same palette.
    pass = PrintAgainstPeers(figure, c, true) && pass;
  }
  // A door's caller, in the sixteen colours of BBS clients.
  const std::vector<Counts> door = Measure(recording, ColourMode::Colours16, kBbsClient);
  for (std::size_t s = 0; s < door.size(); ++s) {
    const Counts& c = door[s];
    const std::string figure = "bytes door " + recording.scenes[s].name;
    pass = PrintAgainstPeers(figure, c, false) && pass;
    PrintFullRedraw(figure, c);
  }
  return pass ? 0 : 1;
}
