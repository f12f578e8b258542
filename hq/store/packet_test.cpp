/*
 * Builds packets and reads them back with libzip, so the checks cover a real archive and not the
 * builder's own idea of one. Entries turns a packet into a map from name to bytes, and the tests
 * compare that whole map, which catches a missing, extra or renamed entry but not a change of
 * order.
 */
#include "hq/store/packet.h"

#include <zip.h>

#include <gtest/gtest.h>

#include <map>
#include <memory>

namespace hq {
namespace {

// The packet's entries by name, read back with libzip.
std::map<std::string, std::string> Entries(const std::string& packet) {
  zip_error_t error;
  zip_error_init(&error);
  zip_source_t* source = zip_source_buffer_create(packet.data(), packet.size(), 0, &error);
  // ZIP_CHECKCONS makes libzip compare the archive's directory with its entry headers, so an
  // inconsistent archive fails to open.
  const std::unique_ptr<zip_t, decltype(&zip_discard)> archive(
      zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &error), zip_discard);
  // A failed open leaves the source with the caller; a successful one gives it to the archive.
  if (!archive) {
    zip_source_free(source);
    ADD_FAILURE() << "not a ZIP archive";
    return {};
  }
  std::map<std::string, std::string> entries;
  for (zip_int64_t i = 0; i < zip_get_num_entries(archive.get(), 0); ++i) {
    zip_stat_t stat;
    zip_stat_index(archive.get(), i, 0, &stat);
    std::string bytes(stat.size, '\0');
    zip_file_t* file = zip_fopen_index(archive.get(), i, 0);
    EXPECT_EQ(zip_fread(file, bytes.data(), bytes.size()), static_cast<zip_int64_t>(stat.size));
    zip_fclose(file);
    entries[stat.name] = bytes;
  }
  return entries;
}

TEST(Packet, HoldsTheReportAndTheWorksUnderPlainUniqueNames) {
  // The line break and the byte that is not valid UTF-8 must come back untouched.
  const std::string report = "report\r\n\xC4";
  // The explicit length 5 is needed because the bytes start with a NUL, which would end a plain
  // literal. The last work asks for the report's own name and gets 2-AB-ART.APP, as the report is
  // entered first.
  const std::vector<Work> works = {{"../../etc/passwd", "one"},
                                   {"C:\\ART\\LOGO.ANS", std::string("\0\x1B[0m", 5)},
                                   {"passwd", "three"},
                                   {".hidden", "four"},
                                   {"<script>.png", "five"},
                                   {"", "six"},
                                   {"AB-ART.APP", "not the report"}};
  const auto entries = Entries(BuildPacket("AB-ART.APP", report, works));
  const std::map<std::string, std::string> expected = {{"AB-ART.APP", report},
                                                       {"passwd", "one"},
                                                       {"LOGO.ANS", std::string("\0\x1B[0m", 5)},
                                                       {"2-passwd", "three"},
                                                       {"hidden", "four"},
                                                       {"_script_.png", "five"},
                                                       {"work", "six"},
                                                       {"2-AB-ART.APP", "not the report"}};
  EXPECT_EQ(entries, expected);
}

// The name holds permitted characters only, so it comes through unchanged.
TEST(Packet, OfAReportAloneHoldsTheReport) {
  const auto entries = Entries(BuildPacket("A_-LIT.APP", "x", {}));
  EXPECT_EQ(entries, (std::map<std::string, std::string>{{"A_-LIT.APP", "x"}}));
}

}  // namespace
}  // namespace hq
