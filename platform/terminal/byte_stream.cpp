#include "platform/terminal/byte_stream.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "platform/host/wait.h"
#include "platform/realtime/pacer.h"
#include "platform/terminal/terminal_screen.h"

namespace terminal {

namespace {

using host::Watch;
using realtime::SteadyNow;

// Bytes that make no keys (a flood of NULs, telnet commands, long answers)
// are read this many times at most before the face looks at its own
// concerns again.
constexpr int kMostReads = 16;

bool Readable(int fd) {
  const Watch watch = host::LookNow(fd, Watch::For::Reading);
  return watch.ready || watch.ended;
}

}  // namespace

bool ByteStream::Await(std::optional<Nanoseconds> longest, std::size_t keyRoom, int wake) {
  if (const std::optional<Nanoseconds> expiry = decoder_.ExpiresAt()) {
    const Nanoseconds now = SteadyNow();
    const Nanoseconds left = *expiry > now ? *expiry - now : 0;
    longest = std::min(longest.value_or(left), left);
  }
  // Input is left on the line while the pump has no room for it; output
  // that waits goes as the other end takes it.
  const bool reading = !line_.gone() && keyRoom > 0;
  const bool writing = !line_.gone() && line_.pending() > 0;
  Watch watches[] = {{reading ? line_.in() : -1, Watch::For::Reading},
                     {wake, Watch::For::Reading},
                     {writing ? line_.out() : -1, Watch::For::Writing}};
  std::optional<Nanoseconds> until;
  if (longest) {
    const Nanoseconds now = SteadyNow();
    until = now + std::min(*longest, std::numeric_limits<Nanoseconds>::max() - now);
  }
  host::Wait(watches, until);
  if (writing) line_.Flush();
  // What the wait saw of the line spares the read a look of its own.
  lineReadable_ = reading && (watches[0].ready || watches[0].ended);
  return watches[1].ready;
}

void ByteStream::Read(std::size_t keyRoom, realtime::Arrivals& came, std::vector<Input>& answers) {
  bool readable = lineReadable_ ? *lineReadable_ : !line_.gone() && Readable(line_.in());
  lineReadable_.reset();
  for (int reads = 0; reads < kMostReads && readable && !line_.gone() && keyRoom > 0; ++reads) {
    // No more bytes than keys the pump takes: a flood waits on the line.
    const std::size_t most = keyRoom;
    received_.clear();
    line_.Read(received_, most);
    if (!received_.empty()) {
      decoder_.Feed({reinterpret_cast<const std::uint8_t*>(received_.data()), received_.size()},
                    decoded_, SteadyNow());
      Take(keyRoom, came, answers);
    }
    // A read given less than it asked for found the line empty; what came
    // since wakes the next wait at once.
    readable = received_.size() >= most && Readable(line_.in());
  }
  const std::optional<Nanoseconds> expiry = decoder_.ExpiresAt();
  if (expiry && SteadyNow() >= *expiry && keyRoom > 0 && !Readable(line_.in())) {
    decoder_.Expire(decoded_);
    Take(keyRoom, came, answers);
  }
}

void ByteStream::Take(std::size_t& keyRoom, realtime::Arrivals& came, std::vector<Input>& answers) {
  for (const Input& input : decoded_) {
    switch (input.kind) {
      case Input::Kind::Key:
        came.push_back({realtime::Arrival::Kind::Key, pc::Key{input.character, input.scanCode}});
        if (keyRoom > 0) --keyRoom;
        break;
      case Input::Kind::CtrlBreak:
        came.push_back({realtime::Arrival::Kind::CtrlBreak});
        break;
      default:
        answers.push_back(input);
        break;
    }
  }
  decoded_.clear();
}

void ByteStream::Update(const pc::Frame& frame, std::string& out) {
  writer_.Update(RenderFrame(frame, writer_.mode()), out);
}

}  // namespace terminal
