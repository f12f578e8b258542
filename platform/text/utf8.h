#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// UTF-8, the way text of the host reaches code page 437. Overlong forms,
// surrogates and code points past U+10FFFF are no characters.
namespace text {

// Decodes UTF-8 a byte at a time, as the bytes arrive.
class Utf8Decoder {
 public:
  enum class Step : std::uint8_t {
    Incomplete,  // the byte began or went on with a character; more are to come
    Complete,    // the byte ended a character: CodePoint() holds it
    Invalid,     // the byte starts no character (a stray continuation byte, or
                 // one UTF-8 never uses) and is dropped
    Broken,      // the byte cannot go on with the character begun: that
                 // character is dropped, and the byte is not taken
  };

  Step Take(std::uint8_t byte);

  // A character has been begun and is not finished.
  bool InCharacter() const { return continuationBytes_ > 0; }
  // Drops the character begun.
  void Reset() { continuationBytes_ = 0; }
  // The character the last Complete step ended.
  char32_t CodePoint() const { return codePoint_; }

 private:
  char32_t codePoint_ = 0;
  int continuationBytes_ = 0;  // still to come
  // The range of the next continuation byte: after some lead bytes the first
  // one is narrower, which rules out overlong forms, surrogates and code
  // points past U+10FFFF.
  std::uint8_t lowestContinuation_ = 0x80, highestContinuation_ = 0xBF;
};

// Decodes the next character of `text` and drops it from the front. A
// malformed sequence decodes to nothing and is dropped as far as it went:
// up to the byte that broke it, or to the end of a text cut off within it.
std::optional<char32_t> TakeUtf8(std::string_view& text);

// Appends the UTF-8 of `c`, a character (no surrogate, at most U+10FFFF).
void AppendUtf8(char32_t c, std::string& out);

}  // namespace text
