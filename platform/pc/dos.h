#pragma once

// What a DOS program may ask of the PC it runs on: the services the system's
// own code uses, and nothing else. Each call goes to the machine installed
// with pc::InstallMachine.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace pc {

// Register image for a BIOS video call (int 10h). ES:BP is a plain pointer
// here, since the machine has no segmented memory.
struct VideoRegisters {
  std::uint16_t ax = 0, bx = 0, cx = 0, dx = 0;
  const std::uint8_t* esBp = nullptr;

  std::uint8_t ah() const { return static_cast<std::uint8_t>(ax >> 8); }
  std::uint8_t al() const { return static_cast<std::uint8_t>(ax); }
  std::uint8_t bh() const { return static_cast<std::uint8_t>(bx >> 8); }
  std::uint8_t bl() const { return static_cast<std::uint8_t>(bx); }
  std::uint8_t ch() const { return static_cast<std::uint8_t>(cx >> 8); }
  std::uint8_t cl() const { return static_cast<std::uint8_t>(cx); }
  std::uint8_t dh() const { return static_cast<std::uint8_t>(dx >> 8); }
  std::uint8_t dl() const { return static_cast<std::uint8_t>(dx); }
};

// int 10h. Functions: 00h set mode (AL = 03h), 01h set cursor shape (CX),
// 02h set cursor position (DH row, DL column, 0-based, page BH), 03h read
// cursor shape and position (CX, DX), 11h/00h load user font, 12h/BL=10h EGA
// information. Other functions leave the registers as they were.
void CallVideoBios(VideoRegisters& regs);

// Port I/O: 3C8h DAC write index, 3C9h DAC data, 3DAh input status 1 (read).
// Each access takes a bus cycle of machine time.
void WritePort(std::uint16_t port, std::uint8_t value);
std::uint8_t ReadPort(std::uint16_t port);
// A read that keeps only the bits of `mask` (IN, then TEST): the machine
// knows which bits a waiting loop looks at, and lets it skip the reads that
// cannot find them changed.
std::uint8_t ReadPortBits(std::uint16_t port, std::uint8_t mask);
// Writes the bytes to the port one after another (REP OUTSB), a bus cycle
// each.
void WritePortBytes(std::uint16_t port, std::span<const std::uint8_t> bytes);

// Text memory at B800:0000, 4000 bytes of character, attribute pairs.
void WriteTextMemory(std::size_t offset, std::span<const std::uint8_t> bytes);
std::uint8_t ReadTextMemory(std::size_t offset);

// The BIOS keyboard (int 16h): function 01h, is a key waiting; function 00h,
// wait for a key and take it (AH scan code, AL character code).
bool BiosKeyAvailable();
std::uint16_t BiosReadKey();

// The Ctrl-Break flag the BIOS sets; reading it clears it.
bool TakeCtrlBreak();

// Busy-waits n milliseconds of machine time.
void Delay(unsigned milliseconds);

// Ends the program with an exit status. The machine's owner catches
// ProcessEnded; nothing in the system's own code does.
struct ProcessEnded {
  int status;
};
[[noreturn]] void Terminate(int status);

// One file at a time in the current directory (int 21h). Each call returns 0
// or a DOS error code (2 not found, 3 path not found, 4 no handles, 5 access
// denied, as for a read-only file, 101 disk write fault as the runtime
// reports a short write). A file created is only put in place, whole, when
// it is closed; see Disk.
using FileHandle = int;
int CreateFile(const std::string& name, FileHandle& handle);            // create or truncate (3Ch)
int WriteFile(FileHandle handle, std::span<const std::uint8_t> bytes);  // 40h
int CloseFile(FileHandle handle);                                       // 3Eh

}  // namespace pc
