#include <iostream>

#include "hq/program/commands.h"
#include "hq/store/store.h"

namespace hq {

int RunCheck(const std::filesystem::path& data) {
  Store store(data);
  const auto problems = store.Problems(false, 100);
  for (const std::string& problem : problems) std::cout << problem << "\n";
  if (!problems.empty()) return 1;
  std::cout << "ok\n";
  return 0;
}

}  // namespace hq
