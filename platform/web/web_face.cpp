#include "platform/web/web_face.h"

#include <emscripten.h>

#include <algorithm>

#include "platform/drawing/changed_rows.h"

// The page's side of the face, in the page's script (Module.page).
EM_JS(int, web_page_hidden, (), { return document.hidden ? 1 : 0; });
EM_JS(void, web_draw_rows, (const std::uint8_t* rgba, int top, int bottom),
      { Module.page.drawRows(rgba, top, bottom); });
// Resolves at input, on the page coming into view, or after `milliseconds`
// (never when negative).
EM_ASYNC_JS(void, web_wait, (double milliseconds), { await Module.page.wait(milliseconds); });

namespace web {

namespace {

constexpr int kWidth = pc::kColumns * static_cast<int>(drawing::CellWidth::Nine);
constexpr int kHeight = pc::kRows * pc::kGlyphHeight;

pc::timing::Nanoseconds PageNow() {
  return static_cast<pc::timing::Nanoseconds>(emscripten_get_now() * 1e6);
}

}  // namespace

WebFace::WebFace()
    : Pump(kMostLag, PageNow),
      picture_{kWidth, kHeight, std::vector<pc::Rgb>(static_cast<std::size_t>(kWidth * kHeight))},
      rgba_(static_cast<std::size_t>(kWidth * kHeight * 4), 255) {}

bool WebFace::KeysPending() const {
  return !input_.empty() || KeysWaiting();
}

bool WebFace::Showing() const {
  return web_page_hidden() == 0;
}

void WebFace::Present(const pc::Frame& frame) {
  if (const std::optional<drawing::Rows> rows = drawing::ChangedRows(shown_, frame)) {
    Draw(frame, rows->first, rows->last);
  }
  shown_ = frame;
}

void WebFace::ShowLast(const pc::Frame& frame) {
  Draw(frame, 0, pc::kRows - 1);
  shown_ = frame;
}

void WebFace::Draw(const pc::Frame& frame, int first, int last) {
  drawing::RasteriseRows(frame, first, last, picture_);
  const auto from = static_cast<std::size_t>(first * pc::kGlyphHeight * kWidth);
  const auto to = static_cast<std::size_t>((last + 1) * pc::kGlyphHeight * kWidth);
  for (std::size_t i = from; i < to; ++i) {
    const pc::Rgb& dot = picture_.pixels[i];
    rgba_[4 * i] = dot.r;
    rgba_[4 * i + 1] = dot.g;
    rgba_[4 * i + 2] = dot.b;
  }
  web_draw_rows(rgba_.data(), first * pc::kGlyphHeight, (last + 1) * pc::kGlyphHeight);
}

// Every key the page took goes to the pump.
void WebFace::Wait(std::optional<Nanoseconds> longest, std::size_t /*keyRoom*/,
                   realtime::Arrivals& came) {
  const Nanoseconds now = PageNow();
  // A wait of no time takes in what has come without giving up control,
  // unless the browser has not had it for too long.
  if (longest != 0 || now >= lastYield_ + kLongestBusy) {
    web_wait(longest ? static_cast<double>(*longest) / 1e6 : -1.0);
    lastYield_ = PageNow();
  }
  HandOver(came);
}

void WebFace::HandOver(realtime::Arrivals& came) {
  if (ctrlBreakQueued_) {
    ctrlBreakQueued_ = false;
    input_.clear();
    came.push_back({realtime::Arrival::Kind::CtrlBreak});
  }
  // Past the BIOS buffer and the pump's type-ahead, keys are lost as on a
  // PC whose buffer is full.
  for (const pc::Key key : input_) came.push_back({realtime::Arrival::Kind::Key, key});
  input_.clear();
}

}  // namespace web
