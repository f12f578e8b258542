#pragma once

#include <stdexcept>
#include <string>

namespace resource_compiler {

// A fault in a text source, at a 1-based line number.
class SourceError : public std::runtime_error {
 public:
  SourceError(int line, const std::string& message) : std::runtime_error(message), line_(line) {}
  int line() const { return line_; }

 private:
  int line_;
};

}  // namespace resource_compiler
