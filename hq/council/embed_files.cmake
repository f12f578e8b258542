# cmake -DOUTPUT=<file.cpp> -DFILES=<a|b|...> -P embed_files.cmake
# Writes OUTPUT, a C++ source holding each of FILES whole as a string,
# found by its file name with CouncilFile() (council_files.h).
string(REPLACE "|" ";" FILES "${FILES}")
set(entries "")
set(count 0)
foreach(file IN LISTS FILES)
  file(READ "${file}" text)
  string(FIND "${text}" ")council\"" delimiter)
  if(NOT delimiter EQUAL -1)
    message(FATAL_ERROR "${file} holds )council\" and cannot be embedded as it is")
  endif()
  get_filename_component(name "${file}" NAME)
  string(APPEND entries "    {\"${name}\", R\"council(${text})council\"},\n")
  math(EXPR count "${count} + 1")
endforeach()
file(WRITE "${OUTPUT}" "// Made at build time by hq/council/embed_files.cmake.
#include <array>
#include <stdexcept>
#include <string>
#include <utility>

#include \"hq/council/council_files.h\"

namespace hq {
namespace {

constexpr std::array<std::pair<std::string_view, std::string_view>, ${count}> kFiles = {{
${entries}}};

}  // namespace

std::string_view CouncilFile(std::string_view name) {
  for (const auto& [fileName, text] : kFiles)
    if (fileName == name) return text;
  throw std::logic_error(\"no council file \" + std::string(name) + \" is built in\");
}

}  // namespace hq
")
