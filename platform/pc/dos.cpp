/*
 * Passes the program's requests for video, ports, text memory, keys, time and files to whichever
 * machine is installed at the moment of the call. No state is kept here, so a machine swapped in
 * takes effect at the next call, and a call that finds none installed throws std::logic_error.
 */
#include "platform/pc/dos.h"

#include "platform/pc/machine.h"

namespace pc {

void CallVideoBios(VideoRegisters& regs) {
  InstalledMachine().VideoBios(regs);
}

void WritePort(std::uint16_t port, std::uint8_t value) {
  InstalledMachine().OutPort(port, value);
}
std::uint8_t ReadPort(std::uint16_t port) {
  return InstalledMachine().InPort(port);
}
void WritePortBytes(std::uint16_t port, std::span<const std::uint8_t> bytes) {
  InstalledMachine().OutPortBytes(port, bytes);
}
std::uint8_t ReadPortBits(std::uint16_t port, std::uint8_t mask) {
  return InstalledMachine().InPort(port, mask);
}

void WriteTextMemory(std::size_t offset, std::span<const std::uint8_t> bytes) {
  InstalledMachine().PokeText(offset, bytes);
}
std::uint8_t ReadTextMemory(std::size_t offset) {
  return InstalledMachine().PeekText(offset);
}

bool BiosKeyAvailable() {
  return InstalledMachine().KeyAvailable();
}
std::uint16_t BiosReadKey() {
  // 0 can mean that Ctrl-Break ended the wait with no key taken; the flag then stays set until
  // TakeCtrlBreak.
  return InstalledMachine().ReadKey();
}
bool TakeCtrlBreak() {
  return InstalledMachine().TakeCtrlBreak();
}

void Delay(unsigned milliseconds) {
  InstalledMachine().Delay(milliseconds);
}

void Terminate(int status) {
  // Needs no machine, and unwinds the stack, so destructors run on the way to the catcher.
  throw ProcessEnded{status};
}

int CreateFile(const std::string& name, FileHandle& handle) {
  return InstalledMachine().DiskService().Create(name, handle);
}
int WriteFile(FileHandle handle, std::span<const std::uint8_t> bytes) {
  return InstalledMachine().DiskService().Write(handle, bytes);
}
int CloseFile(FileHandle handle) {
  return InstalledMachine().DiskService().Close(handle);
}

}  // namespace pc
