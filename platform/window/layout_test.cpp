/*
 * Checks the layout arithmetic with plain sizes, so no window is opened. The expected rectangles
 * are written out as x, y, width and height.
 */
#include "platform/window/layout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace window {
namespace {

// Not a 4:3 shape, which would be 720x540, so the 4:3 cases can need different factors across and
// down.
constexpr Size kPicture{720, 400};

struct PlaceCase {
  std::string name;
  Size output;
  Scaling scaling;
  Layout expected;
};

TEST(Place, FitsThePictureInTheWindow) {
  // At 2560x1440 both directions allow 3 times, giving 2160x1200 with margins of 400 / 2 and 240 /
  // 2. At 360x400 not even once fits, so the picture shrinks to 360x200 and sits 100 down.
  const std::vector<PlaceCase> cases = {
      {"exact", {720, 400}, Scaling::Integer, {1, 1, {0, 0, 720, 400}}},
      {"twice", {1440, 800}, Scaling::Integer, {2, 2, {0, 0, 1440, 800}}},
      {"twice, centred in a larger window",
       {1600, 1000},
       Scaling::Integer,
       {2, 2, {80, 100, 1440, 800}}},
      {"the height limits", {3000, 1000}, Scaling::Integer, {2, 2, {780, 100, 1440, 800}}},
      {"fullscreen 1920x1080", {1920, 1080}, Scaling::Integer, {2, 2, {240, 140, 1440, 800}}},
      {"fullscreen 2560x1440", {2560, 1440}, Scaling::Integer, {3, 3, {200, 120, 2160, 1200}}},
      {"smaller than the picture keeps its shape",
       {360, 400},
       Scaling::Integer,
       {1, 1, {0, 100, 360, 200}}},
      {"4:3 at 720x540", {720, 540}, Scaling::Aspect4x3, {1, 2, {0, 0, 720, 540}}},
      {"4:3 at 1440x1080", {1440, 1080}, Scaling::Aspect4x3, {2, 3, {0, 0, 1440, 1080}}},
      {"4:3 pillarboxed", {1920, 1080}, Scaling::Aspect4x3, {2, 3, {240, 0, 1440, 1080}}},
      {"4:3 letterboxed", {800, 1000}, Scaling::Aspect4x3, {2, 2, {0, 200, 800, 600}}},
      {"4:3 in a small window", {400, 300}, Scaling::Aspect4x3, {1, 1, {0, 0, 400, 300}}},
      {"minimised", {0, 0}, Scaling::Integer, {}},
  };
  for (const PlaceCase& c : cases) {
    EXPECT_EQ(Place(kPicture, c.output, c.scaling), c.expected) << c.name;
  }
}

TEST(Place, SmoothsOnlyWhereWholeFactorsDoNotFit) {
  EXPECT_FALSE(Place(kPicture, {1600, 1000}, Scaling::Integer).Smooth(kPicture));
  EXPECT_TRUE(Place(kPicture, {360, 400}, Scaling::Integer).Smooth(kPicture));
  // The factors 1 and 2 make 720x800, which has to be squeezed to 720x540.
  EXPECT_TRUE(Place(kPicture, {720, 540}, Scaling::Aspect4x3).Smooth(kPicture));
}

TEST(InitialWindowSize, IsTwiceThePictureWhereItFits) {
  EXPECT_EQ(InitialWindowSize(kPicture, {1920, 1040}, Scaling::Integer), (Size{1440, 800}));
  // Twice the picture is 1440 wide, more than 1366.
  EXPECT_EQ(InitialWindowSize(kPicture, {1366, 728}, Scaling::Integer), (Size{720, 400}));
  EXPECT_EQ(InitialWindowSize(kPicture, {1920, 1160}, Scaling::Aspect4x3), (Size{1440, 1080}));
  // The width would fit, but twice the 4:3 shape is 1080 high, more than 1040.
  EXPECT_EQ(InitialWindowSize(kPicture, {1920, 1040}, Scaling::Aspect4x3), (Size{720, 540}));
}

}  // namespace
}  // namespace window
