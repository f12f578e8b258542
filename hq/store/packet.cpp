#include "hq/store/packet.h"

#include <zip.h>

#include <memory>
#include <set>
#include <stdexcept>

namespace hq {
namespace {

struct ArchiveCloser {
  void operator()(zip_t* archive) const { zip_discard(archive); }
};

// A plain name as file systems that ignore case see it.
std::string Folded(std::string name) {
  for (char& c : name)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return name;
}

// Once the add succeeds the archive owns the source; until then it has to be freed here.
void AddEntry(zip_t* archive, const std::string& name, std::string_view bytes) {
  zip_source_t* source = zip_source_buffer(archive, bytes.data(), bytes.size(), 0);
  if (!source || zip_file_add(archive, name.c_str(), source, ZIP_FL_ENC_UTF_8) < 0) {
    zip_source_free(source);
    throw std::runtime_error(std::string("packet: ") + zip_strerror(archive));
  }
}

constexpr std::size_t kWorkNameMost = 100;

// A device's name on Windows, with any extension (NUL, nul.txt, COM1.tar):
// such a file cannot be made there.
bool ReservedOnWindows(const std::string& name) {
  std::string base = Folded(name.substr(0, name.find('.')));
  static const std::set<std::string> kDevices = {"con", "prn", "aux", "nul"};
  if (kDevices.contains(base)) return true;
  return base.size() == 4 && (base.starts_with("com") || base.starts_with("lpt")) &&
         base[3] >= '1' && base[3] <= '9';
}

}  // namespace

std::string PlainWorkName(std::string_view uploaded) {
  const auto slash = uploaded.find_last_of("/\\");
  if (slash != std::string_view::npos) uploaded.remove_prefix(slash + 1);
  std::string name;
  for (const char c : uploaded) {
    const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                       c == '.' || c == '-' || c == '_';
    name += plain ? c : '_';
  }
  // Cut first (keeping the end, where the extension is), then cleaned, so
  // that the cut leaves no leading dot.
  if (name.size() > kWorkNameMost) name.erase(0, name.size() - kWorkNameMost);
  while (!name.empty() && name.front() == '.') name.erase(0, 1);
  if (name.empty()) return "work";
  if (ReservedOnWindows(name)) return "_" + name;
  return name;
}

std::string BuildPacket(std::string_view reportName, std::string_view report,
                        const std::vector<Work>& works) {
  zip_error_t error;
  zip_error_init(&error);
  zip_source_t* memory = zip_source_buffer_create(nullptr, 0, 0, &error);
  if (!memory) throw std::runtime_error("packet: no memory");
  zip_source_keep(memory);
  const std::unique_ptr<zip_source_t, decltype(&zip_source_free)> keep(memory, zip_source_free);
  std::unique_ptr<zip_t, ArchiveCloser> archive(zip_open_from_source(memory, ZIP_TRUNCATE, &error));
  if (!archive) throw std::runtime_error("packet: cannot be made");

  // Unique whatever the case, as Windows and macOS extract them.
  const std::string reportEntry = PlainWorkName(reportName);
  std::set<std::string> taken = {Folded(reportEntry)};
  AddEntry(archive.get(), reportEntry, report);
  for (const Work& work : works) {
    const std::string plain = PlainWorkName(work.name);
    std::string name = plain;
    for (int n = 2; taken.contains(Folded(name)); ++n) name = std::to_string(n) + "-" + plain;
    taken.insert(Folded(name));
    AddEntry(archive.get(), name, work.bytes);
  }
  if (zip_close(archive.get()) < 0)
    throw std::runtime_error(std::string("packet: ") + zip_strerror(archive.get()));
  archive.release();

  zip_stat_t stat;
  if (zip_source_stat(memory, &stat) < 0 || zip_source_open(memory) < 0)
    throw std::runtime_error("packet: cannot be read back");
  std::string bytes(stat.size, '\0');
  const auto read = zip_source_read(memory, bytes.data(), bytes.size());
  zip_source_close(memory);
  if (read != static_cast<zip_int64_t>(bytes.size())) throw std::runtime_error("packet: short");
  return bytes;
}

}  // namespace hq
