#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <string_view>

// A text of at most Capacity single-byte characters held with its length,
// as the program keeps every text. Storing a longer text keeps its first
// Capacity characters. Shortening the text leaves the characters beyond the
// length in the buffer, where Cell and SetLength still reach them.
template <std::size_t Capacity>
class BoundedText {
 public:
  constexpr BoundedText() { cells_.fill(' '); }

  constexpr void Assign(std::string_view text) {
    length_ = std::min(text.size(), Capacity);
    std::copy_n(text.begin(), length_, cells_.begin());
  }
  constexpr BoundedText& operator=(std::string_view text) {
    Assign(text);
    return *this;
  }

  constexpr std::string_view Text() const { return {cells_.data(), length_}; }
  constexpr std::size_t Length() const { return length_; }
  constexpr bool Empty() const { return length_ == 0; }
  static constexpr std::size_t kCapacity = Capacity;

  // The buffer cell at 1-based `position`, whether or not it is within the text.
  constexpr char Cell(std::size_t position) const { return cells_[position - 1]; }
  // Takes the buffer's cells up to `length` as the text, whatever they hold.
  constexpr void SetLength(std::size_t length) { length_ = std::min(length, Capacity); }

  // Inserts `character` at 1-based `position`; beyond the end it is
  // appended. A character pushed past the capacity is lost.
  constexpr void Insert(std::size_t position, char character) {
    position = std::min(position, length_ + 1);
    if (position > Capacity) return;
    const std::size_t kept = std::min(length_, Capacity - 1);
    for (std::size_t i = kept; i >= position; --i) cells_[i] = cells_[i - 1];
    cells_[position - 1] = character;
    length_ = kept + 1;
  }

  // Removes the character at 1-based `position`; outside the text nothing
  // changes. The cell that was last keeps its character.
  constexpr void Delete(std::size_t position) {
    if (position < 1 || position > length_) return;
    std::copy(cells_.begin() + position, cells_.begin() + length_, cells_.begin() + (position - 1));
    --length_;
  }

  constexpr void Append(char character) { Insert(length_ + 1, character); }
  constexpr void DropLast() {
    if (length_ > 0) --length_;
  }

  friend constexpr bool operator==(const BoundedText& text, std::string_view other) {
    return text.Text() == other;
  }

 private:
  std::array<char, Capacity> cells_{};
  std::size_t length_ = 0;
};
