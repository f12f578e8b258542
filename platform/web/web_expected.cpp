// What the page must show and write, worked out outside the browser by the
// headless face and the rasteriser, for the page's tests:
//
//   kestrion-web-expected run SCRIPT DIRECTORY
//     runs the program on the headless face with the keys of SCRIPT, writing
//     its files into DIRECTORY, and prints how it ended and its last frame:
//     {"outcome": "Exited", "status": 1, "frame": "<frame record in hex>"}
//   kestrion-web-expected picture RECORD PICTURE
//     draws the frame record RECORD (as the page keeps them) and writes the
//     720x400 picture to PICTURE as RGBA bytes, as a canvas gives them back.
//
// A script has a step a line: "text WORDS" types the characters of WORDS,
// "key NAME" presses the key of that KeyboardEvent.key name (Enter, Escape,
// Backspace, Tab, ArrowUp, ArrowDown, ArrowLeft, ArrowRight, Insert,
// Delete), "ctrl-c" breaks in.

#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "platform/drawing/rasteriser.h"
#include "platform/headless/run.h"
#include "platform/headless/timeline.h"
#include "platform/web/frame_record.h"
#include "shell/program.h"

namespace {

// Between keys, as a person types.
constexpr std::uint64_t kKeyGapMs = 100;

bool AddStep(const std::string& line, headless::Timeline& keys) {
  if (line.rfind("text ", 0) == 0) {
    keys.Text(line.substr(5));
    return true;
  }
  if (line == "ctrl-c") {
    keys.CtrlBreak();
    return true;
  }
  using Press = headless::Timeline& (headless::Timeline::*)();
  static const std::map<std::string, Press> kNamed = {
      {"Enter", &headless::Timeline::Enter},         {"Escape", &headless::Timeline::Escape},
      {"Backspace", &headless::Timeline::Backspace}, {"ArrowUp", &headless::Timeline::Up},
      {"ArrowDown", &headless::Timeline::Down},      {"ArrowLeft", &headless::Timeline::Left},
      {"ArrowRight", &headless::Timeline::Right},    {"Insert", &headless::Timeline::Insert},
      {"Delete", &headless::Timeline::Delete},
  };
  if (line.rfind("key ", 0) != 0) return false;
  if (line == "key Tab") {
    keys.Key(9);
    return true;
  }
  const auto named = kNamed.find(line.substr(4));
  if (named == kNamed.end()) return false;
  (keys.*(named->second))();
  return true;
}

std::string Hex(const std::vector<std::uint8_t>& bytes) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string out;
  for (const std::uint8_t byte : bytes) {
    out += kDigits[byte >> 4];
    out += kDigits[byte & 15];
  }
  return out;
}

int Run(const char* scriptPath, const char* directory) {
  std::ifstream script(scriptPath);
  if (!script) {
    std::cerr << "kestrion-web-expected: cannot read " << scriptPath << "\n";
    return 2;
  }
  headless::Timeline keys;
  keys.Gap(kKeyGapMs);
  for (std::string line; std::getline(script, line);) {
    if (line.empty()) continue;
    if (!AddStep(line, keys)) {
      std::cerr << "kestrion-web-expected: no such step: " << line << "\n";
      return 2;
    }
  }
  const headless::Result result =
      headless::Run(keys, RunProgram, {.directory = directory, .trace = false});
  static const char* const kOutcomes[] = {"Returned", "Exited", "OutOfKeys"};
  std::cout << "{\"outcome\": \"" << kOutcomes[static_cast<int>(result.outcome)]
            << "\", \"status\": " << result.status << ", \"frame\": \""
            << Hex(web::RecordFrame(result.screen)) << "\"}\n";
  return 0;
}

int Picture(const char* recordPath, const char* picturePath) {
  std::ifstream in(recordPath, std::ios::binary);
  const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
  const std::optional<pc::Frame> frame = web::ReadFrameRecord(bytes);
  if (!frame) {
    std::cerr << "kestrion-web-expected: " << recordPath << " is no frame record\n";
    return 2;
  }
  const drawing::Picture picture = drawing::Rasterise(*frame);
  std::vector<char> rgba;
  rgba.reserve(picture.pixels.size() * 4);
  for (const pc::Rgb& dot : picture.pixels) {
    rgba.insert(rgba.end(), {static_cast<char>(dot.r), static_cast<char>(dot.g),
                             static_cast<char>(dot.b), static_cast<char>(255)});
  }
  std::ofstream out(picturePath, std::ios::binary);
  out.write(rgba.data(), static_cast<std::streamsize>(rgba.size()));
  return out ? 0 : 2;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string command = argc > 1 ? argv[1] : "";
  if (argc == 4 && command == "run") return Run(argv[2], argv[3]);
  if (argc == 4 && command == "picture") return Picture(argv[2], argv[3]);
  std::cerr << "usage: kestrion-web-expected run SCRIPT DIRECTORY\n"
               "       kestrion-web-expected picture RECORD PICTURE\n";
  return 2;
}
