#include "platform/pc/unwritten_file_message.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <vector>

namespace pc {
namespace {

struct Case {
  const char* name;
  std::optional<FileFailure> failure;
  int status;
  std::optional<std::string> message;
};

void PrintTo(const Case& c, std::ostream* out) {
  *out << c.name;
}

const std::vector<Case> kCases = {
    {"FullDisk", FileFailure{"FD-ART.APP", 101, ENOSPC}, 101,
     "FD-ART.APP was not written: no space left on device (status 101)"},
    {"FileSizeLimit", FileFailure{"AB-ART.APP", 101, EFBIG}, 101,
     "AB-ART.APP was not written: file too large (status 101)"},
    {"NoHostErrorBehindIt", FileFailure{"XY-MUSIC.APP", 101, 0}, 101,
     "XY-MUSIC.APP was not written: disk write error (status 101)"},
    // The program's own messages told of it, and it ended with status 1.
    {"EndedOtherwise", FileFailure{"AB-ART.APP", 101, ENOSPC}, 1, std::nullopt},
    {"NothingFailed", std::nullopt, 1, std::nullopt},
    // After the program's opening messages, the host's reason they do not tell.
    {"CreateNotPermitted", FileFailure{"AB-ART.APP", 5, EACCES, DiskOperation::Create}, 1,
     "AB-ART.APP was not created: permission denied"},
    {"CreateOnAReadOnlyDisk", FileFailure{"AB-ART.APP", 5, EROFS, DiskOperation::Create}, 1,
     "AB-ART.APP was not created: read-only file system"},
    {"CreateWithNoRoomForAFile", FileFailure{"AB-CODE.APP", 101, ENOSPC, DiskOperation::Create}, 1,
     "AB-CODE.APP was not created: no space left on device"},
    // Refused by DOS's own rule (a read-only file, a directory in the way):
    // the program's messages are all there is to say.
    {"CreateRefusedAsDosRefusesIt", FileFailure{"AB-ART.APP", 5, 0, DiskOperation::Create}, 1,
     std::nullopt},
    {"CreateFailedButEndedOtherwise", FileFailure{"AB-ART.APP", 5, EACCES, DiskOperation::Create},
     255, std::nullopt},
};

class UnwrittenFile : public testing::TestWithParam<Case> {};

TEST_P(UnwrittenFile, IsToldOnlyWhenItEndedTheProgram) {
  const Case& c = GetParam();
  EXPECT_EQ(UnwrittenFileMessage(c.failure, c.status), c.message);
}

INSTANTIATE_TEST_SUITE_P(Messages, UnwrittenFile, testing::ValuesIn(kCases),
                         [](const auto& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace pc
