#pragma once

#include <string>
#include <vector>

// Runs a program (looked up on PATH) with `arguments`, without a shell, and
// returns its exit status, or -1 if it could not be started or was killed.
int RunCommand(const std::vector<std::string>& arguments);

// Whether `program` is an executable file on PATH.
bool OnPath(const std::string& program);
