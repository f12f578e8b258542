/*
 * Carries a caller's bytes over a pair of descriptors, straight through on a raw line and by way
 * of the telnet layer otherwise. Read and Send both build outgoing bytes in the shared wire_, so
 * each empties it first. With telnet, a Read can therefore also write to the caller.
 */
#include "platform/door/caller_line.h"

#include <cstdint>

#include "platform/door/hang_up.h"

namespace door {

CallerLine::CallerLine(int in, int out, Protocol protocol)
    : descriptors_(in, out, {HangUpDescriptor, HungUp}) {
  if (protocol != Protocol::Raw) {
    telnet_.emplace(protocol == Protocol::Telnet ? Telnet::Opening::Negotiate
                                                 : Telnet::Opening::AlreadyNegotiated,
                    wire_);
    descriptors_.Send(wire_);
    wire_.clear();
  }
}

void CallerLine::Read(std::string& data, std::size_t most) {
  if (!telnet_) {
    descriptors_.Read(data, most);
    return;
  }
  received_.clear();
  descriptors_.Read(received_, most);
  // With nothing received there is nothing to decode, and `data` stays as it was.
  if (received_.empty()) return;
  wire_.clear();
  telnet_->Receive({reinterpret_cast<const std::uint8_t*>(received_.data()), received_.size()},
                   data, wire_);
  descriptors_.Send(wire_);
}

void CallerLine::Send(std::string_view bytes) {
  if (!telnet_) {
    descriptors_.Send(bytes);
    return;
  }
  wire_.clear();
  telnet_->Send(bytes, wire_);
  descriptors_.Send(wire_);
}

}  // namespace door
