/*
 * Checks that a frame comes back equal after being recorded and read, and that bytes of the wrong
 * length or with an unknown adapter give no frame.
 */
#include "platform/web/frame_record.h"

#include <gtest/gtest.h>

#include <numeric>

namespace web {
namespace {

pc::Frame EveryFieldSet() {
  pc::Frame frame;
  frame.adapter = pc::Adapter::Ega;
  // Eight different bytes, so a wrong byte order or a lost byte shows.
  frame.number = 0x0102030405060708;
  std::iota(frame.text.begin(), frame.text.end(), std::uint8_t{3});
  frame.cursorColumn = 79;
  frame.cursorRow = 24;
  frame.cursorStart = 1;
  frame.cursorEnd = 15;
  frame.cursorVisible = false;
  std::iota(frame.attributePalette.begin(), frame.attributePalette.end(), std::uint8_t{40});
  for (std::size_t i = 0; i < frame.dac.size(); ++i) {
    // Red rises while green falls, so swapped colours show: entry 65 is {1, 62, 16}.
    frame.dac[i] = {static_cast<std::uint8_t>(i % 64), static_cast<std::uint8_t>(63 - i % 64),
                    static_cast<std::uint8_t>(i / 4)};
  }
  std::iota(frame.font.begin(), frame.font.end(), std::uint8_t{7});
  return frame;
}

TEST(FrameRecord, GivesBackTheFrameItRecorded) {
  const pc::Frame frame = EveryFieldSet();
  EXPECT_EQ(ReadFrameRecord(RecordFrame(frame)), frame);
  EXPECT_EQ(ReadFrameRecord(RecordFrame(pc::Frame{})), pc::Frame{});
}

TEST(FrameRecord, IsNoFrameWhenCutShortLengthenedOrOfNoAdapter) {
  std::vector<std::uint8_t> record = RecordFrame(EveryFieldSet());
  EXPECT_FALSE(ReadFrameRecord(std::span(record).first(record.size() - 1)));
  std::vector<std::uint8_t> longer = record;
  longer.push_back(0);
  EXPECT_FALSE(ReadFrameRecord(longer));
  // The length is still right here, so only the adapter byte can be the reason for refusal.
  record[0] = 4;
  EXPECT_FALSE(ReadFrameRecord(record));
}

}  // namespace
}  // namespace web
