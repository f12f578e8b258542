#include "entry/field.h"

#include <cstddef>
#include <cstdint>

#include "display/console.h"
#include "divisions/bounded_text.h"

std::bitset<256> DefaultFieldCharset() {
  std::bitset<256> codes;
  for (int code = 32; code <= 125; ++code) codes.set(code);
  return codes;
}

std::string PadRight(std::string_view text, int width) {
  std::string padded(text);
  const auto cells = static_cast<std::size_t>(width < 0 ? 0 : width);
  // resize pads a short text and cuts a long one alike.
  padded.resize(cells, ' ');
  return padded;
}

std::string TrimRight(std::string_view text) {
  const std::size_t end = text.find_last_not_of(' ');
  return std::string(end == std::string_view::npos ? std::string_view{} : text.substr(0, end + 1));
}

namespace {

constexpr std::uint8_t kEnter = 13;
constexpr std::uint8_t kEscape = 27;
constexpr std::uint8_t kBackspace = 8;
constexpr std::uint8_t kRight = 77;
constexpr std::uint8_t kLeft = 75;
constexpr std::uint8_t kInsert = 82;
constexpr std::uint8_t kDelete = 83;

// One call of GetField. Positions in `work` are 1-based; `pos` counts cells
// from 0, so the cursor stands before character pos + 1.
struct FieldEdit {
  BoundedText<255> work;
  std::size_t pos = 0;
  bool insert = false;
  std::uint8_t key = 0;
  int startColumn = 0;
  std::size_t maxLength = 0;

  std::uint8_t ReadKey() const {
    const std::uint8_t code = ReadKeyCode();
    return FieldUpperCase && code >= 'a' && code <= 'z' ? static_cast<std::uint8_t>(code - 32)
                                                        : code;
  }

  bool Accepts(std::uint8_t code) const { return FieldCharset.test(code); }

  void Redraw() const {
    const int row = CursorRow();
    MoveCursor(startColumn, row);
    if (FieldColours) {
      SetBackground(0);
      SetForeground(7);
    }
    // Padding to the full width wipes characters that the last edit removed.
    WriteText(PadRight(work.Text(), static_cast<int>(maxLength)));
    if (FieldColours) {
      SetBackground(0);
      SetForeground(15);
    }
    MoveCursor(startColumn + static_cast<int>(pos), row);
  }

  // The first key decides whether the default is kept for editing.
  void TakeFirstKey() {
    key = ReadKey();
    if (key == 0) {
      const std::uint8_t extended = ReadKeyCode();
      // Only the length drops to 0; the old characters stay in the buffer, where CursorLeft can
      // meet them.
      if (extended != kRight && extended != kInsert) work.Assign("");
      if (extended == kInsert) {
        insert = true;
        pos = 0;
      }
    } else if (Accepts(key)) {
      const char typed = static_cast<char>(key);
      work.Assign(std::string_view(&typed, 1));
    } else {
      work.Assign("");
      pos = 0;
    }
  }

  void Type() {
    // Overwriting is a delete followed by an insert, so at the end of the text, where nothing is
    // deleted, it simply appends.
    if (!insert) work.Delete(pos + 1);
    work.Insert(pos + 1, static_cast<char>(key));
    if (pos != maxLength) ++pos;
  }

  void CursorRight() {
    if (!Accepts(' ')) return;
    if (work.Length() != pos) {
      ++pos;
    } else if (pos + 1 != maxLength) {
      work.Append(' ');
      ++pos;
    }
  }

  // Stepping back from just beyond the text takes a blank left in the
  // buffer there back into the text.
  void CursorLeft() {
    if (pos == 0) return;
    if (pos == work.Length() + 1 && work.Cell(pos) == ' ') work.SetLength(pos);
    --pos;
  }

  void TakeExtendedKey() {
    // With the scan code stored in key, the loop can end on it: 13 ends the field like Enter, 27
    // like Escape.
    key = ReadKeyCode();
    switch (key) {
      case kRight:
        CursorRight();
        break;
      case kLeft:
        CursorLeft();
        break;
      case kDelete:
        if (!work.Empty()) work.Delete(pos + 1);
        break;
      case kInsert:
        insert = !insert;
        break;
      default:
        break;
    }
  }

  void Clamp() {
    // A key adds at most one character, so dropping one is enough. At width 2, typing b after a
    // moves pos to 2 and the next line returns it to 1, so a further character overwrites b.
    if (work.Length() > maxLength) work.DropLast();
    if (pos >= maxLength) --pos;
  }

  void EditUntilEnterOrEscape() {
    Redraw();
    do {
      key = ReadKey();
      if (Accepts(key)) Type();
      if (!work.Empty() && key == kBackspace) {
        work.Delete(pos);
        if (pos > 0) --pos;
      }
      if (key == 0) TakeExtendedKey();
      Clamp();
      Redraw();
    } while (key != kEnter && key != kEscape);
  }
};

}  // namespace

std::string GetField(std::string_view defaultText, int maxLength, bool& escaped) {
  FieldEdit edit;
  edit.work.Assign(defaultText);
  edit.startColumn = CursorColumn();
  edit.maxLength = static_cast<std::size_t>(maxLength);
  edit.Redraw();
  // The default was drawn with the cursor on its first cell. From here pos is 1, which already is
  // the move of a first cursor-right.
  edit.pos = 1;

  edit.TakeFirstKey();
  const bool endedAtOnce = edit.key == kEnter || edit.key == kEscape;
  if (!endedAtOnce) edit.EditUntilEnterOrEscape();
  // Stands before the returns so that each way of ending restores the set.
  FieldCharset = DefaultFieldCharset();

  escaped = edit.key == kEscape;
  // The default comes back as given, untrimmed. A text of blanks is not empty, so it is trimmed to
  // the empty text instead.
  if (endedAtOnce || escaped || edit.work.Empty()) return std::string(defaultText);
  return TrimRight(edit.work.Text());
}
