/*
 * Turns machine trace events into short words, so that a test can compare a whole run with a plain
 * list of strings. Words translates a trace event by event through Word, and Repeated and Joined
 * build the expected list in the same form. DacWrites keeps the full events instead, for tests
 * that need the bytes or times behind a "dac".
 */
#include "display/testing/trace_words.h"

#include <cstdio>

#include "platform/pc/frame.h"

namespace trace_words {

namespace {

// 256 palette entries of three colour bytes each.
constexpr std::uint32_t kWholeDac = 768;

std::string Hex4(std::uint32_t value) {
  char text[8];
  // The mask limits the value to four digits, so it fits the buffer: 0x607 becomes "0607".
  std::snprintf(text, sizeof text, "%04X", static_cast<unsigned>(value & 0xFFFF));
  return text;
}

}  // namespace

std::string Word(const pc::TraceEvent& event) {
  using Kind = pc::TraceEvent::Kind;
  switch (event.kind) {
    case Kind::ModeReset:
      return "reset";
    case Kind::FontLoad:
      return "font";
    case Kind::CursorShape:
      return event.value == 0xFFFF ? "hide" : "cursor " + Hex4(event.value);
    case Kind::DacWrite:
      // Start and size must both match; a short write from entry 0 is still only a part.
      return event.value == 0 && event.bytes.size() == kWholeDac ? "dac" : "dac part";
    case Kind::TextWrite: {
      if (event.value == 0 && event.length == pc::kTextBytes) return "screen";
      // The offset counts bytes, two per cell. Offset 3886 is cell 1943, which is column 24 of row
      // 25.
      const std::uint32_t cell = event.value / 2;
      return "text " + std::to_string(cell % pc::kColumns + 1) + "," +
             std::to_string(cell / pc::kColumns + 1);
    }
    case Kind::Pause:
      return "pause " + std::to_string(event.value);
    case Kind::KeyRead:
      return "key";
  }
  // Reached only by a kind that has no case above.
  return "?";
}

std::vector<std::string> Words(const pc::Trace& trace) {
  std::vector<std::string> words;
  words.reserve(trace.size());
  for (const pc::TraceEvent& event : trace) words.push_back(Word(event));
  return words;
}

std::vector<std::string> Repeated(int times, const std::vector<std::string>& words) {
  std::vector<std::string> all;
  for (int i = 0; i < times; ++i) all.insert(all.end(), words.begin(), words.end());
  return all;
}

// An empty part adds nothing, so a caller can pass an optional stretch as an empty list.
std::vector<std::string> Joined(const std::vector<std::vector<std::string>>& parts) {
  std::vector<std::string> all;
  for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

std::vector<pc::TraceEvent> DacWrites(const pc::Trace& trace) {
  std::vector<pc::TraceEvent> writes;
  for (const pc::TraceEvent& event : trace) {
    if (event.kind == pc::TraceEvent::Kind::DacWrite) writes.push_back(event);
  }
  return writes;
}

}  // namespace trace_words
