#include "hq/log/log.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <mutex>

namespace hq::log {
namespace {

std::mutex lock;
Capture* capture = nullptr;
thread_local Batch* batch = nullptr;

std::string_view LevelWord(Level level) {
  switch (level) {
    case Level::kError:
      return "error";
    case Level::kWarning:
      return "warning";
    case Level::kInfo:
      break;
  }
  return "info";
}

// The journal reads a "<N>" in front of a line as its syslog priority.
std::string_view JournalPriority(Level level) {
  switch (level) {
    case Level::kError:
      return "<3>";
    case Level::kWarning:
      return "<4>";
    case Level::kInfo:
      break;
  }
  return "<6>";
}

// The length of the UTF-8 character that begins text, or 0 when it is not
// one (a stray byte, a cut or an over-long form).
std::size_t CharacterLength(std::string_view text) {
  const auto lead = static_cast<unsigned char>(text[0]);
  std::size_t length = lead < 0x80                   ? 1
                       : lead >= 0xc2 && lead < 0xe0 ? 2
                       : lead >= 0xe0 && lead < 0xf0 ? 3
                       : lead >= 0xf0 && lead < 0xf5 ? 4
                                                     : 0;
  if (length == 0 || length > text.size()) return 0;
  for (std::size_t i = 1; i < length; ++i)
    if ((static_cast<unsigned char>(text[i]) & 0xc0) != 0x80) return 0;
  return length;
}

bool IsControl(std::string_view character) {
  const auto first = static_cast<unsigned char>(character[0]);
  if (character.size() == 1) return first < 0x20 || first == 0x7f;
  // U+0080 to U+009F, the C1 controls.
  return character.size() == 2 && first == 0xc2 && static_cast<unsigned char>(character[1]) < 0xa0;
}

std::string Quoted(std::string text) {
  if (!text.empty() && text.find_first_of(" \"\\=") == std::string::npos) return text;
  std::string quoted = "\"";
  for (const char c : text) {
    if (c == '"' || c == '\\') quoted += '\\';
    quoted += c;
  }
  return quoted + "\"";
}

void WriteOut(std::string_view lines) {
  while (!lines.empty()) {
    const auto written = ::write(STDERR_FILENO, lines.data(), lines.size());
    if (written <= 0) return;
    lines.remove_prefix(static_cast<std::size_t>(written));
  }
}

}  // namespace

std::string Clean(std::string_view text, std::size_t most) {
  std::string clean;
  std::size_t kept = 0;
  while (!text.empty()) {
    std::size_t length = CharacterLength(text);
    const std::string_view character = text.substr(0, length == 0 ? 1 : length);
    text.remove_prefix(character.size());
    if (length != 0 && IsControl(character)) continue;
    if (kept == most) return clean + "...";
    clean += length == 0 ? std::string_view("?") : character;
    ++kept;
  }
  return clean;
}

bool IsJournal(int descriptor) {
  const char* stream = std::getenv("JOURNAL_STREAM");
  struct stat file {};
  if (!stream || fstat(descriptor, &file) != 0) return false;
  return std::to_string(file.st_dev) + ":" + std::to_string(file.st_ino) == stream;
}

Field::Field(std::string_view name, std::string_view text)
    : key(name), value(Quoted(Clean(text))) {}

std::string Line(Level level, std::string_view event, std::initializer_list<Field> fields) {
  std::string line(LevelWord(level));
  line += ": ";
  line += event;
  for (const auto& field : fields) {
    line += ' ';
    line += field.key;
    line += '=';
    line += field.value;
  }
  return line;
}

void Write(Level level, std::string_view event, std::initializer_list<Field> fields) {
  static const bool toJournal = IsJournal(STDERR_FILENO);
  const std::string line = Line(level, event, fields);
  const std::lock_guard<std::mutex> held(lock);
  if (capture) {
    capture->lines_.push_back(line);
    return;
  }
  std::string whole = (toJournal ? std::string(JournalPriority(level)) : std::string()) + line;
  whole += '\n';
  if (batch) {
    batch->lines_ += whole;
    return;
  }
  // One write for the line, so lines from two threads never mix.
  WriteOut(whole);
}

Batch::Batch() : previous_(batch) {
  batch = this;
}

Batch::~Batch() {
  batch = previous_;
  const std::lock_guard<std::mutex> held(lock);
  if (batch)
    batch->lines_ += lines_;
  else
    WriteOut(lines_);
}

Capture::Capture() {
  const std::lock_guard<std::mutex> held(lock);
  previous_ = capture;
  capture = this;
}

Capture::~Capture() {
  const std::lock_guard<std::mutex> held(lock);
  capture = previous_;
}

std::vector<std::string> Capture::Lines() const {
  const std::lock_guard<std::mutex> held(lock);
  return lines_;
}

}  // namespace hq::log
