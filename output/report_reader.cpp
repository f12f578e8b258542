#include "output/report_reader.h"

#include <cstddef>
#include <cstdio>
#include <optional>
#include <utility>
#include <vector>

#include "divisions/divisions.h"
#include "output/report_fixed_text.h"

namespace {

// What a text file of the program may hold: code page 437's characters
// without the control codes.
bool Printable(unsigned char byte) {
  return byte >= 0x20 && byte != 0x7F;
}

// `text` in double quotes, with what a terminal would not show escaped.
std::string Quoted(std::string_view text) {
  std::string quoted = "\"";
  for (const char character : text) {
    const auto byte = static_cast<unsigned char>(character);
    if (character == '"' || character == '\\') {
      quoted += '\\';
      quoted += character;
    } else if (byte >= 0x20 && byte < 0x7F) {
      quoted += character;
    } else {
      char escaped[5];
      std::snprintf(escaped, sizeof escaped, "\\x%02X", byte);
      quoted += escaped;
    }
  }
  return quoted + "\"";
}

// What a line should be, written out only for a line that is not: a text,
// shown quoted, or a description of it.
class Expected {
 public:
  static Expected Quote(std::string_view text) { return {text, true}; }
  static Expected Describe(std::string_view description) { return {description, false}; }
  std::string Text() const { return quoted_ ? Quoted(text_) : std::string(text_); }

 private:
  Expected(std::string_view text, bool quoted) : text_(text), quoted_(quoted) {}
  std::string_view text_;
  bool quoted_;
};

// Takes the bytes a line at a time, each to end with CR LF.
class LineReader {
 public:
  explicit LineReader(std::string_view bytes) : rest_(bytes) {}

  // The next line's text, or the error when there is none or it holds a
  // control code; `expected` says what the line should be. Its end is
  // checked by End, once the text is known to be what is expected, so that
  // a wrong line is named for its text first.
  std::optional<std::string_view> Next(const Expected& expected) {
    ++number_;
    if (rest_.empty()) {
      Fail(expected);
      return std::nullopt;
    }
    std::size_t length = 0;
    while (length < rest_.size() && rest_[length] != '\r' && rest_[length] != '\n') {
      if (!Printable(static_cast<unsigned char>(rest_[length]))) {
        Fail("a printable character");
        return std::nullopt;
      }
      ++length;
    }
    const std::string_view text = rest_.substr(0, length);
    rest_.remove_prefix(length);
    return text;
  }

  // The line's CR LF.
  bool End() {
    if (!rest_.starts_with("\r\n")) return Fail("CR LF");
    rest_.remove_prefix(2);
    return true;
  }

  // A line that must be `fixed` exactly.
  bool Fixed(std::string_view fixed) {
    const Expected expected = Expected::Quote(fixed);
    const auto text = Next(expected);
    if (!text) return false;
    return *text == fixed ? End() : Fail(expected);
  }

  bool AtEnd() {
    if (rest_.empty()) return true;
    ++number_;
    return Fail("the end of the file");
  }

  // Keeps the error at the current line; false, for the caller to return.
  bool Fail(std::string expected) {
    error_ = ReportError{number_, std::move(expected)};
    return false;
  }
  bool Fail(const Expected& expected) { return Fail(expected.Text()); }

  const std::optional<ReportError>& error() const { return error_; }

 private:
  std::string_view rest_;
  int number_ = 0;
  std::optional<ReportError> error_;
};

// The answer `text` into its slot, if the slot keeps all of it.
bool Store(LineReader& lines, ApplicationRecord& record, const Question& question,
           std::string_view text, std::string_view after) {
  const std::size_t capacity = SlotCapacity(question.slot);
  if (text.size() > capacity) {
    std::string expected = "at most " + std::to_string(capacity) + " characters";
    if (!after.empty()) expected += " after " + Quoted(after);
    return lines.Fail(expected);
  }
  StoreInSlot(record, question.slot, text);
  return lines.End();
}

bool ReadQuestion(LineReader& lines, ApplicationRecord& record, const Question& question) {
  switch (question.shape) {
    case ReportShape::LabelThenAnswer: {
      const Expected expected = Expected::Quote(question.reportLabel);
      const auto text = lines.Next(expected);
      if (!text) return false;
      if (!text->starts_with(question.reportLabel)) return lines.Fail(expected);
      return Store(lines, record, question, text->substr(question.reportLabel.size()),
                   question.reportLabel);
    }
    case ReportShape::LabelAboveAnswer:
      if (!lines.Fixed(question.reportLabel)) return false;
      [[fallthrough]];
    case ReportShape::AnswerAlone: {
      const auto text = lines.Next(Expected::Describe("an answer"));
      return text && Store(lines, record, question, *text, {});
    }
  }
  return false;
}

const DivisionDescription* ReadHeader(LineReader& lines) {
  const Expected expected = Expected::Quote(kReportHeader);
  const auto text = lines.Next(expected);
  if (!text) return nullptr;
  if (!text->starts_with(kReportHeader)) {
    lines.Fail(expected);
    return nullptr;
  }
  const std::string_view title = text->substr(kReportHeader.size());
  for (const DivisionDescription& division : Divisions()) {
    if (division.reportTitle == title) return lines.End() ? &division : nullptr;
  }
  lines.Fail("a division's report title after " + expected.Text());
  return nullptr;
}

std::optional<BoardAddress> ReadUploadLine(LineReader& lines) {
  const Expected expected = Expected::Quote(kUploadPrefix);
  const auto text = lines.Next(expected);
  if (!text) return std::nullopt;
  if (!text->starts_with(kUploadPrefix)) {
    lines.Fail(expected);
    return std::nullopt;
  }
  const std::string_view rest = text->substr(kUploadPrefix.size());
  const std::size_t separator = rest.find(kUploadSeparator);
  if (separator == std::string_view::npos) {
    lines.Fail(Quoted(kUploadSeparator) + " after the board's name");
    return std::nullopt;
  }
  const std::string_view number = rest.substr(separator + kUploadSeparator.size());
  if (!number.ends_with(kUploadEnd)) {
    lines.Fail(Quoted(kUploadEnd) + " after the board's number");
    return std::nullopt;
  }
  if (!lines.End()) return std::nullopt;
  return BoardAddress{std::string(rest.substr(0, separator)),
                      std::string(number.substr(0, number.size() - kUploadEnd.size()))};
}

// Reads what ReportLines writes, in its order.
std::optional<ReportContents> ReadLines(LineReader& lines) {
  const DivisionDescription* division = ReadHeader(lines);
  if (!division || !lines.Fixed("")) return std::nullopt;
  ReportContents contents;
  contents.record.Division = division->number;
  for (const Block* block : division->blocks) {
    if (!lines.Fixed(Heading(*block))) return std::nullopt;
    for (const Question& question : block->questions) {
      if (!ReadQuestion(lines, contents.record, question)) return std::nullopt;
    }
  }
  if (!lines.Fixed("") || !lines.Fixed(FooterRule()) || !lines.Fixed("")) return std::nullopt;
  std::optional<BoardAddress> board = ReadUploadLine(lines);
  if (!board || !lines.Fixed("") || !lines.Fixed(FooterRule()) || !lines.AtEnd())
    return std::nullopt;
  contents.board = std::move(*board);
  return contents;
}

// The first line where `written` differs from `bytes`, as the error there.
ReportError FirstDifference(std::string_view bytes, const std::vector<std::string>& written) {
  int number = 1;
  for (const std::string& line : written) {
    const std::string ended = line + "\r\n";
    if (!bytes.starts_with(ended)) return {number, Quoted(line)};
    bytes.remove_prefix(ended.size());
    ++number;
  }
  return {number, "the end of the file"};
}

}  // namespace

std::string ReportError::Message() const {
  return "line " + std::to_string(line) + ": expected " + expected;
}

std::variant<ReportContents, ReportError> ReadReport(std::string_view bytes) {
  LineReader lines(bytes);
  std::optional<ReportContents> contents = ReadLines(lines);
  if (!contents) return *lines.error();
  // The reading above follows the writer's layout; this holds it to the
  // rule itself: what is read writes back to the same bytes.
  if (ReportBytes(contents->record, contents->board) != bytes)
    return FirstDifference(bytes, ReportLines(contents->record, contents->board));
  return *std::move(contents);
}
