#pragma once

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

// The headquarters' log: one line per event on standard error, the level
// and the event's fixed words first, then its fields as key=value, so that
// `journalctl -g 'application received'` finds every one of them.
//
//   info: application received id=12 division=3 source=web bytes=2048
//
// Every text given as a field is cut and has its control characters taken
// out, so what came from outside cannot forge a line or make one endless.
// A password, a token or an applicant's answer is never given as a field.
namespace hq::log {

enum class Level { kError, kWarning, kInfo };

// The most characters a text field keeps.
inline constexpr std::size_t kFieldLength = 120;

struct Field {
  Field(std::string_view name, std::string_view text);
  Field(std::string_view name, const char* text) : Field(name, std::string_view(text)) {}
  template <std::integral Number>
  Field(std::string_view name, Number number) : key(name), value(std::to_string(number)) {}

  std::string_view key;
  std::string value;  // cleaned, and quoted when it holds a space
};

// The text without control characters, at most `most` characters long
// (counted in UTF-8 characters, never cutting one in two), "..." ending a
// text that was cut.
std::string Clean(std::string_view text, std::size_t most = kFieldLength);

// The line for an event, without the newline.
std::string Line(Level level, std::string_view event, std::initializer_list<Field> fields);

void Write(Level level, std::string_view event, std::initializer_list<Field> fields = {});
inline void Info(std::string_view event, std::initializer_list<Field> fields = {}) {
  Write(Level::kInfo, event, fields);
}
inline void Warning(std::string_view event, std::initializer_list<Field> fields = {}) {
  Write(Level::kWarning, event, fields);
}
inline void Error(std::string_view event, std::initializer_list<Field> fields = {}) {
  Write(Level::kError, event, fields);
}

// True when the descriptor is the journal's stream (systemd names that
// stream's device and inode in $JOURNAL_STREAM).
bool IsJournal(int descriptor);

// While one lives, the lines written on its thread are kept and written
// together, in one write, when it ends: for many events told at once (a
// commit's applications), so standard error is written once for all.
class Batch {
 public:
  Batch();
  ~Batch();
  Batch(const Batch&) = delete;
  Batch& operator=(const Batch&) = delete;

 private:
  friend void Write(Level, std::string_view, std::initializer_list<Field>);
  std::string lines_;
  Batch* previous_;
};

// While one lives, the lines go to it instead of standard error: for the
// tests of what a handler logs.
class Capture {
 public:
  Capture();
  ~Capture();
  Capture(const Capture&) = delete;
  Capture& operator=(const Capture&) = delete;

  std::vector<std::string> Lines() const;

 private:
  friend void Write(Level, std::string_view, std::initializer_list<Field>);
  std::vector<std::string> lines_;
  Capture* previous_;
};

}  // namespace hq::log
