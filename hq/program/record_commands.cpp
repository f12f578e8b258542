#include <sodium.h>

#include <fstream>
#include <iostream>
#include <iterator>

#include "hq/program/base64.h"
#include "hq/program/commands.h"
#include "hq/program/csv_cell.h"
#include "hq/program/visible_text.h"
#include "hq/store/stored_json.h"

namespace hq {
namespace {

// The CSV's columns after its first six, and also the keys looked up in a record's `fields`, so a
// name changed here must match the key there. With these 20 a row has 26 columns whatever the
// division; a slot the record lacks is left empty.
constexpr const char* kSlots[] = {
    "RealName",   "Abbreviation", "Handle",       "StreetAddress", "CityStateZipCountry",
    "VoicePhone", "DataPhone",    "BirthdateAge", "Answer1",       "Answer2",
    "Answer3",    "Answer4",      "Answer5",      "Answer6",       "Answer7",
    "Answer8",    "Answer9",      "Answer10",     "Answer11",      "Answer12"};

nlohmann::ordered_json LogJson(const std::vector<LogEntry>& log) {
  nlohmann::ordered_json entries = nlohmann::ordered_json::array();
  for (const LogEntry& entry : log)
    entries.push_back(
        {{"at", entry.at}, {"who", entry.who}, {"action", entry.action}, {"note", entry.note}});
  return entries;
}

std::string From(const Origin& origin) {
  return VisibleText(origin.detail.empty() ? origin.source : origin.source + " " + origin.detail);
}

// An erased application as a backup keeps it: what is left of it, its
// report's hash (so that a store it is restored to does not take the
// report again) and its log.
nlohmann::ordered_json TombstoneJson(const Stored& stored, const std::vector<LogEntry>& log) {
  const Summary& summary = stored.summary;
  return {{"id", summary.id},
          {"division", summary.division},
          {"status", StatusName(summary.status)},
          {"received", summary.received},
          {"source", summary.origin.source},
          {"erased", summary.erased},
          {"report_hash", ToBase64(stored.reportHash)},
          {"log", LogJson(log)}};
}

void PrintLog(const std::vector<LogEntry>& log) {
  for (const LogEntry& entry : log) {
    std::cout << entry.at << "  " << VisibleText(entry.who) << "  " << entry.action;
    if (!entry.note.empty()) std::cout << "  " << VisibleText(entry.note);
    std::cout << "\n";
  }
}

}  // namespace

// Binary, so that a report's bytes come through unchanged. An empty file gives an empty string,
// which is not the same as nothing.
std::optional<std::string> ReadWholeFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::string bytes(std::istreambuf_iterator<char>(in), {});
  if (in.bad()) return std::nullopt;
  return bytes;
}

int RunList(const std::filesystem::path& data, std::optional<int> division,
            const std::string& status, bool json) {
  Store store(data);
  ListFilter filter;
  filter.division = division;
  filter.status = ParseStatus(status);
  for (const Summary& summary : store.List(filter)) {
    if (json) {
      if (const auto stored = store.Get(summary.id)) std::cout << JsonLine(StoredJson(*stored));
    } else {
      std::cout << summary.id << "\t" << summary.received << "\t" << summary.division << "\t"
                << (summary.erased.empty() ? StatusName(summary.status) : "erased") << "\t"
                << VisibleText(summary.name) << "\t" << VisibleText(summary.handle) << "\t"
                << From(summary.origin) << "\n";
    }
  }
  return 0;
}

int RunShow(const std::filesystem::path& data, std::int64_t id, bool json) {
  Store store(data);
  const auto stored = store.Get(id);
  if (!stored) {
    std::cerr << "kestrion-hq: no application " << id << "\n";
    return 2;
  }
  const auto log = store.Log(id);
  if (json) {
    auto object = StoredJson(*stored);
    object["receipt"] = stored->receipt;
    object["message"] = stored->message;
    auto votes = nlohmann::ordered_json::array();
    for (const Vote& vote : store.Votes(id))
      votes.push_back({{"member", vote.member}, {"vote", StatusName(vote.vote)}, {"at", vote.at}});
    object["votes"] = votes;
    object["quorum"] = store.Quorum();
    object["log"] = LogJson(log);
    std::cout << JsonLine(object);
    return 0;
  }
  const Summary& summary = stored->summary;
  if (!summary.erased.empty()) {
    std::cout << "No. " << id << ", division " << summary.division << ", "
              << StatusName(summary.status) << ", erased " << summary.erased << "\nreceived "
              << summary.received << " from " << From(summary.origin) << "\n\n";
    PrintLog(log);
    return 0;
  }
  const auto read = ReadApplication(stored->report);
  const auto* application = std::get_if<Application>(&read);
  std::cout << "No. " << id << ", " << (application ? application->divisionName : "?") << ", "
            << StatusName(summary.status) << "\nreceived " << summary.received << " from "
            << From(summary.origin) << "\n"
            << VisibleText(summary.reportName);
  if (!summary.packetName.empty()) {
    std::cout << ", packet " << VisibleText(summary.packetName) << " with " << summary.works
              << " works";
  }
  std::cout << "\n\n";
  if (application) {
    for (const Answer& answer : application->answers) {
      // A continuation line of the form has no label of its own.
      const std::string& label = answer.formLabel.empty() ? answer.reportLabel : answer.formLabel;
      std::cout << (label.empty() ? "  " : label + " ") << VisibleText(answer.text) << "\n";
    }
  }
  std::cout << "\n";
  PrintLog(log);
  return 0;
}

int RunExport(const std::filesystem::path& data, bool csv, bool exact) {
  if (sodium_init() < 0) throw std::runtime_error("libsodium cannot start");
  Store store(data);
  auto summaries = store.List({});
  std::reverse(summaries.begin(), summaries.end());
  if (csv) {
    std::cout << "id,division,status,received,source,source_detail";
    for (const char* slot : kSlots) std::cout << "," << slot;
    std::cout << "\r\n";
  }
  for (const Summary& summary : summaries) {
    const auto stored = store.Get(summary.id);
    if (!stored) continue;
    // An erased application is no row of a sheet; a backup keeps its
    // tombstone alone.
    if (!summary.erased.empty()) {
      if (!csv) std::cout << JsonLine(TombstoneJson(*stored, store.Log(summary.id)));
      continue;
    }
    if (csv) {
      std::cout << summary.id << "," << summary.division << "," << StatusName(summary.status) << ","
                << summary.received << "," << CsvCell(summary.origin.source, exact) << ","
                << CsvCell(summary.origin.detail, exact);
      for (const char* slot : kSlots) {
        const auto field = stored->fields.find(slot);
        std::cout << ","
                  << (field == stored->fields.end() ? ""
                                                    : CsvCell(field->get<std::string>(), exact));
      }
      std::cout << "\r\n";
    } else {
      auto object = StoredJson(*stored);
      object["file_key"] = stored->fileKey;
      object["report_name"] = summary.reportName;
      object["report"] = ToBase64(stored->report);
      nlohmann::ordered_json works = nlohmann::ordered_json::array();
      for (const Work& work : store.Works(summary.id))
        works.push_back({{"name", work.name}, {"bytes", ToBase64(work.bytes)}});
      object["works"] = works;
      object["log"] = LogJson(store.Log(summary.id));
      std::cout << JsonLine(object);
    }
  }
  return 0;
}

int RunRead(const std::vector<std::string>& files) {
  int status = 0;
  for (const std::string& file : files) {
    const auto bytes = ReadWholeFile(file);
    if (!bytes) {
      std::cerr << VisibleText(file) << ": cannot be read\n";
      status = 2;
      continue;
    }
    auto read = ReadApplication(*bytes);
    if (const auto* notReport = std::get_if<NotAReport>(&read)) {
      std::cerr << VisibleText(file) << ": " << VisibleText(notReport->message) << "\n";
      status = 2;
      continue;
    }
    nlohmann::ordered_json object = {{"file", file}};
    object.update(ApplicationJson(std::get<Application>(read)));
    std::cout << JsonLine(object);
  }
  return status;
}

}  // namespace hq
