/*
 * Remembers the count of keys read even when nothing is due, so an answer that changed nothing
 * stays settled.
 */
#include "platform/realtime/key_answer.h"

#include "platform/pc/machine.h"

namespace realtime {

bool KeyAnswer::Due(const pc::Machine& machine, bool changed) {
  const pc::Machine::KeyAnswer answer = machine.LastKeyAnswer();
  if (answer.keysRead == keysRead_) return false;
  keysRead_ = answer.keysRead;
  return changed && machine.Changes() == answer.changes;
}

}  // namespace realtime
