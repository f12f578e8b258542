/*
 * Chains one key script on a Timeline, from the menu through the form to the exit. Keys carry no
 * field names, so the order of the Enters alone decides which field an answer lands in; one more
 * or less shifts all that follow.
 */
#include "platform/door/testing/lit_application.h"

#include "platform/pc/scan_codes.h"

namespace door::testing {

headless::Timeline LitApplication(std::string_view abbreviation, std::string_view literature) {
  namespace scan = pc::scan_code;
  headless::Timeline keys;
  keys.Down().Down().Down().Enter();
  keys.Enter();  // Real Name, as offered
  keys.Text(abbreviation).Enter();
  keys.Enter();  // Handle, as offered
  keys.Text("12 Elm Stx").Backspace().Text("t").Enter();
  // Three Lefts put the cursor before "eld", where the inserted i makes "Springfield".
  keys.Text("Springfeld").Left().Left().Left().Insert().Text("i").Enter();
  keys.Text("(217) 555-0101").Extended(scan::kHome).Enter();
  keys.Text("(217) 555-0102").Extended(scan::kEnd).Enter();
  keys.Text("04/07/1975, 19").Extended(scan::kPageUp).Enter();
  keys.Text("Ann Able").Extended(scan::kPageDown).Enter();
  keys.Text("Bob Baker").Extended(scan::FunctionKey(1)).Enter();
  keys.Text("The Pit").Extended(scan::FunctionKey(2)).Enter();
  // Two Backspaces leave "Dark Si", and "de" restores "Dark Side".
  keys.Text("Dark Side").Backspace().Backspace().Text("de").Enter();
  keys.Text("ACiD").Enter();
  keys.Text("iCE").Enter();
  keys.Text(literature).Enter();
  keys.Text("3").Delete().Enter();
  keys.Text("Yes").Enter();
  keys.Key(' ');
  keys.Down().Down().Down().Enter();
  return keys;
}

}  // namespace door::testing
