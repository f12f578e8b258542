// Any bytes from a telnet caller: the program gets no more bytes than came,
// all of them when there was no IAC among them, the same however they were
// split into reads; the server answers only in telnet commands; and the
// program's own bytes, sent, come back as they were.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "fuzz/fuzz_check.h"
#include "platform/door/telnet.h"

namespace {

constexpr char kIac = '\xFF';

std::string ReceiveAll(std::span<const std::uint8_t> bytes, std::string& toSend) {
  std::string opening;
  door::Telnet telnet(door::Telnet::Opening::Negotiate, opening);
  std::string data;
  telnet.Receive(bytes, data, toSend);
  return data;
}

std::string ReceiveByteByByte(std::span<const std::uint8_t> bytes) {
  std::string opening, toSend, data;
  door::Telnet telnet(door::Telnet::Opening::Negotiate, opening);
  for (std::size_t i = 0; i < bytes.size(); ++i) telnet.Receive(bytes.subspan(i, 1), data, toSend);
  return data;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> bytes(data, size);
  std::string toSend;
  const std::string received = ReceiveAll(bytes, toSend);
  Require(received.size() <= size, "no more bytes than came");
  const std::string_view raw(reinterpret_cast<const char*>(data), size);
  if (raw.find(kIac) == std::string_view::npos) {
    Require(received == raw, "without IAC every byte is the caller's");
  }
  Require(received == ReceiveByteByByte(bytes), "the same however the bytes are split");
  Require(toSend.empty() || toSend.front() == kIac, "the server answers in telnet commands");

  std::string opening, wire;
  door::Telnet sender(door::Telnet::Opening::AlreadyNegotiated, opening);
  sender.Send(raw, wire);
  std::string unused;
  const std::string back =
      ReceiveAll({reinterpret_cast<const std::uint8_t*>(wire.data()), wire.size()}, unused);
  Require(back == raw, "the program's bytes, sent, come back as they were");
  return 0;
}
