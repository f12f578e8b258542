/*
 * Cuts the program's output at the synchronized-update markers. The frames are views into that
 * output, not copies, and keep their opening marker but not the closing one.
 */
#include "bench/sent_frames.h"

namespace bench {

std::vector<SentFrame> SentFrames(const PtyProgram& program, std::size_t from) {
  const std::string_view output = program.output();
  std::vector<SentFrame> frames;
  std::size_t begin = output.find(kFrameBegins, from);
  if (begin != from && from < output.size()) {
    const std::size_t end = begin == std::string_view::npos ? output.size() : begin;
    frames.push_back({program.ArrivalOf(from), from, output.substr(from, end - from)});
  }
  while (begin != std::string_view::npos) {
    const std::size_t end = output.find(kFrameEnds, begin);
    // An update whose end has not arrived is left out.
    if (end == std::string_view::npos) break;
    frames.push_back({program.ArrivalOf(begin), begin, output.substr(begin, end - begin)});
    begin = output.find(kFrameBegins, end);
  }
  return frames;
}

}  // namespace bench
