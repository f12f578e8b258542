#pragma once

#include <bitset>
#include <string>

#include "divisions/application_record.h"
#include "entry/field.h"

// What the forms keep for the whole run, as a new process has it. The one
// instance is part of the process's state (shell/process_state.h).
struct EntryState {
  ApplicationRecord application;
  bool fieldColours = true;
  bool fieldUpperCase = false;
  std::bitset<256> fieldCharset = DefaultFieldCharset();
  // What a bulletin board told of its caller (OfferCallerDefaults).
  std::string callerRealName;
  std::string callerHandle;
};

extern EntryState& Entry;
// The program's one record lives for the whole run and is never cleared:
// each form overwrites only the slots it asks for.
extern ApplicationRecord& Application;
