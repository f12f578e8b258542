#include "platform/door/telnet.h"

#include <libtelnet.h>

#include <stdexcept>

namespace door {

namespace {

// What the server does itself (us) and asks of the client (him). Anything
// else the client offers or asks for is refused.
constexpr telnet_telopt_t kOptions[] = {
    {TELNET_TELOPT_ECHO, TELNET_WILL, TELNET_DONT}, {TELNET_TELOPT_SGA, TELNET_WILL, TELNET_DO},
    {TELNET_TELOPT_BINARY, TELNET_WILL, TELNET_DO}, {TELNET_TELOPT_NAWS, TELNET_WONT, TELNET_DO},
    {TELNET_TELOPT_TTYPE, TELNET_WONT, TELNET_DO},  {-1, 0, 0},
};

// Longest terminal type kept: RFC 1091 allows 40 characters.
constexpr std::size_t kLongestTerminalType = 40;

}  // namespace

Telnet::Telnet(Opening opening, std::string& toSend) : negotiates_(opening == Opening::Negotiate) {
  telnet_ = telnet_init(kOptions, &Telnet::OnEvent, 0, this);
  if (telnet_ == nullptr) throw std::bad_alloc();
  if (opening == Opening::AlreadyNegotiated) return;
  toSend_ = &toSend;
  telnet_negotiate(telnet_, TELNET_WILL, TELNET_TELOPT_ECHO);
  telnet_negotiate(telnet_, TELNET_WILL, TELNET_TELOPT_SGA);
  telnet_negotiate(telnet_, TELNET_WILL, TELNET_TELOPT_BINARY);
  telnet_negotiate(telnet_, TELNET_DO, TELNET_TELOPT_BINARY);
  telnet_negotiate(telnet_, TELNET_DO, TELNET_TELOPT_NAWS);
  telnet_negotiate(telnet_, TELNET_DO, TELNET_TELOPT_TTYPE);
  toSend_ = nullptr;
}

Telnet::~Telnet() {
  telnet_free(telnet_);
}

void Telnet::Receive(std::span<const std::uint8_t> bytes, std::string& data, std::string& toSend) {
  data_ = &data;
  toSend_ = &toSend;
  // A byte at a time: libtelnet drops what follows a broken subnegotiation
  // in the same buffer, so whole reads would make what the program gets
  // depend on how the connection split the caller's bytes.
  for (const std::uint8_t byte : bytes) {
    NoteRefusal(byte);
    telnet_recv(telnet_, reinterpret_cast<const char*>(&byte), 1);
  }
  data_ = nullptr;
  toSend_ = nullptr;
}

// libtelnet tells nothing of a refusal of what the server asked for, so
// the client's WONT TTYPE is looked for here: an IAC (an odd run of FFh,
// since a doubled one is data) before WONT and the option.
void Telnet::NoteRefusal(std::uint8_t byte) {
  constexpr std::uint8_t kIac = 0xFF, kWont = 0xFC;
  if (wontSeen_) {
    wontSeen_ = false;
    if (byte == TELNET_TELOPT_TTYPE && terminalType_.empty()) terminalTypeRefused_ = true;
  } else if (byte == kWont && iacRun_ % 2 == 1) {
    wontSeen_ = true;
  }
  iacRun_ = byte == kIac ? iacRun_ + 1 : 0;
}

void Telnet::Send(std::string_view bytes, std::string& toSend) {
  toSend_ = &toSend;
  telnet_send(telnet_, bytes.data(), bytes.size());
  toSend_ = nullptr;
}

void Telnet::OnEvent(telnet_t*, telnet_event_t* event, void* self) {
  static_cast<Telnet*>(self)->Handle(*event);
}

void Telnet::Handle(const telnet_event_t& event) {
  switch (event.type) {
    case TELNET_EV_DATA:
      if (data_ != nullptr) data_->append(event.data.buffer, event.data.size);
      return;
    case TELNET_EV_SEND:
      if (toSend_ != nullptr) toSend_->append(event.data.buffer, event.data.size);
      return;
    case TELNET_EV_WILL:
      if (event.neg.telopt == TELNET_TELOPT_BINARY) binaryFromCaller_ = true;
      if (event.neg.telopt == TELNET_TELOPT_TTYPE) telnet_ttype_send(telnet_);
      return;
    case TELNET_EV_WONT:
      if (event.neg.telopt == TELNET_TELOPT_BINARY) binaryFromCaller_ = false;
      return;
    case TELNET_EV_DO:
      if (event.neg.telopt == TELNET_TELOPT_BINARY) binaryToCaller_ = true;
      return;
    case TELNET_EV_DONT:
      if (event.neg.telopt == TELNET_TELOPT_BINARY) binaryToCaller_ = false;
      return;
    case TELNET_EV_SUBNEGOTIATION:
      if (event.sub.telopt == TELNET_TELOPT_NAWS && event.sub.size == 4) {
        const auto* b = reinterpret_cast<const std::uint8_t*>(event.sub.buffer);
        windowSize_ = WindowSize{b[0] << 8 | b[1], b[2] << 8 | b[3]};
      }
      return;
    case TELNET_EV_TTYPE:
      if (event.ttype.cmd == TELNET_TTYPE_IS && event.ttype.name != nullptr) {
        terminalType_ = std::string(event.ttype.name).substr(0, kLongestTerminalType);
        // An empty name answers as a refusal does: there is none to go by.
        terminalTypeRefused_ = terminalType_.empty();
      }
      return;
    default:
      // Other commands (a break, an interrupt, go-ahead, warnings of a
      // broken sequence) carry nothing for the program.
      return;
  }
}

}  // namespace door
