#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/pc/frame.h"
#include "platform/pc/timing.h"
#include "platform/realtime/pump.h"
#include "platform/terminal/key_decoder.h"
#include "platform/terminal/line.h"
#include "platform/terminal/screen_writer.h"

namespace terminal {

// What every face on a byte stream shares (the terminal, a caller of a
// board): the line, the key decoder and the screen writer. Its wait reads
// the line into keys for the pump; its update turns a frame into the bytes
// that show it. A face adds only what is its own around it.
class ByteStream {
 public:
  using Nanoseconds = pc::timing::Nanoseconds;

  ByteStream(Line& line, KeyDecoder decoder, ScreenWriter writer)
      : line_(line), decoder_(decoder), writer_(std::move(writer)) {}

  ScreenWriter& writer() { return writer_; }
  KeyDecoder& decoder() { return decoder_; }

  // Waits at most `longest` (without end when there is none, and no
  // longer than what the decoder holds may wait) until the line has bytes,
  // takes more of the output that waits, or `wake` is readable. Whether
  // `wake` is. The line is left unread while the pump has no `keyRoom`.
  bool Await(std::optional<Nanoseconds> longest, std::size_t keyRoom, int wake);
  // Reads what has come on the line (found by the wait before, if any),
  // and ends what waited too long for its rest: the keys and Ctrl-Break to `came`, no more keys'
  // bytes than `keyRoom` (the rest waits on the line), the answers to the face's queries to
  // `answers`.
  void Read(std::size_t keyRoom, realtime::Arrivals& came, std::vector<Input>& answers);

  // Appends to `out` the bytes that turn what the line shows into `frame`.
  void Update(const pc::Frame& frame, std::string& out);

 private:
  void Take(std::size_t& keyRoom, realtime::Arrivals& came, std::vector<Input>& answers);

  Line& line_;
  KeyDecoder decoder_;
  ScreenWriter writer_;
  std::vector<Input> decoded_;
  std::string received_;
  // Whether the line was readable when the last wait ended, until read.
  std::optional<bool> lineReadable_;
};

}  // namespace terminal
