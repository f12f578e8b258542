/*
 * Decodes and encodes UTF-8. The decoder is a small state machine that takes one byte per call,
 * and TakeUtf8 runs a fresh one over the front of a text until a character ends or fails.
 */
#include "platform/text/utf8.h"

namespace text {

Utf8Decoder::Step Utf8Decoder::Take(std::uint8_t byte) {
  if (!InCharacter()) {
    lowestContinuation_ = 0x80;
    highestContinuation_ = 0xBF;
    if (byte < 0x80) {
      codePoint_ = byte;
      return Step::Complete;
    }
    // C0 and C1 are left out, as they could only begin overlong forms of characters below U+0080.
    if (byte >= 0xC2 && byte <= 0xDF) {
      continuationBytes_ = 1;
      codePoint_ = byte & 0x1F;
    } else if (byte >= 0xE0 && byte <= 0xEF) {
      continuationBytes_ = 2;
      codePoint_ = byte & 0x0F;
      if (byte == 0xE0) lowestContinuation_ = 0xA0;
      // ED A0 would begin U+D800, the first surrogate.
      if (byte == 0xED) highestContinuation_ = 0x9F;
    } else if (byte >= 0xF0 && byte <= 0xF4) {
      continuationBytes_ = 3;
      codePoint_ = byte & 0x07;
      if (byte == 0xF0) lowestContinuation_ = 0x90;
      if (byte == 0xF4) highestContinuation_ = 0x8F;
    } else {
      return Step::Invalid;
    }
    return Step::Incomplete;
  }
  if (byte < lowestContinuation_ || byte > highestContinuation_) {
    // Lets the caller offer the same byte again as the start of a new character.
    Reset();
    return Step::Broken;
  }
  // Only the first continuation byte has a narrowed range.
  lowestContinuation_ = 0x80;
  highestContinuation_ = 0xBF;
  // Six bits a byte: E2 96 91 goes from 0x2 to 0x96 to 0x2591.
  codePoint_ = (codePoint_ << 6) | (byte & 0x3F);
  return --continuationBytes_ > 0 ? Step::Incomplete : Step::Complete;
}

std::optional<char32_t> TakeUtf8(std::string_view& text) {
  Utf8Decoder decoder;
  while (!text.empty()) {
    const Utf8Decoder::Step step = decoder.Take(static_cast<std::uint8_t>(text.front()));
    // Returns before the byte is removed, so it begins the next call.
    if (step == Utf8Decoder::Step::Broken) return std::nullopt;
    text.remove_prefix(1);
    if (step == Utf8Decoder::Step::Complete) return decoder.CodePoint();
    if (step == Utf8Decoder::Step::Invalid) return std::nullopt;
  }
  return std::nullopt;
}

void AppendUtf8(char32_t c, std::string& out) {
  const auto byte = [&out](char32_t bits) { out += static_cast<char>(bits); };
  if (c < 0x80) {
    byte(c);
  } else if (c < 0x800) {
    byte(0xC0 | c >> 6);
    byte(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    byte(0xE0 | c >> 12);
    byte(0x80 | (c >> 6 & 0x3F));
    byte(0x80 | (c & 0x3F));
  } else {
    byte(0xF0 | c >> 18);
    byte(0x80 | (c >> 12 & 0x3F));
    byte(0x80 | (c >> 6 & 0x3F));
    byte(0x80 | (c & 0x3F));
  }
}

}  // namespace text
