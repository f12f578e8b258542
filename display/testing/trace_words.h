#pragma once

#include <string>
#include <vector>

#include "platform/pc/trace.h"

// The trace of a run as short words, so a test can state the order of what
// the program asked of the machine:
//   "hide"          cursor shape FFFFh
//   "cursor 0607"   any other cursor shape
//   "reset"         mode reset
//   "font"          font load
//   "dac"           a write of the whole DAC from entry 0
//   "dac part"      any other DAC write
//   "screen"        a write of all of text memory (a clear or a copied image)
//   "text 24,25"    a shorter text write, at its first cell (column, row)
//   "pause 2"       a pause of that many milliseconds
//   "key"           a key read
namespace trace_words {

std::string Word(const pc::TraceEvent& event);
std::vector<std::string> Words(const pc::Trace& trace);

// `words`, `times` times over.
std::vector<std::string> Repeated(int times, const std::vector<std::string>& words);
// The words of the parts, one after another.
std::vector<std::string> Joined(const std::vector<std::vector<std::string>>& parts);

// The DAC writes of the trace, in order.
std::vector<pc::TraceEvent> DacWrites(const pc::Trace& trace);

}  // namespace trace_words
