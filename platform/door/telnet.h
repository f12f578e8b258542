#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

struct telnet_t;
union telnet_event_t;

namespace door {

// The telnet side of a caller's connection, over libtelnet: the server
// will echo and suppress go-ahead, asks for the window size and the
// terminal type, and has both directions in binary. Pure: bytes in and out,
// no descriptors.
class Telnet {
 public:
  struct WindowSize {
    int columns = 0, rows = 0;
    friend bool operator==(const WindowSize&, const WindowSize&) = default;
  };

  // Whether the server opens the negotiation itself, or the connection
  // comes from a board that has negotiated already.
  enum class Opening : bool { Negotiate, AlreadyNegotiated };

  // Appends to `toSend` the server's opening negotiation, if it makes one.
  Telnet(Opening opening, std::string& toSend);
  ~Telnet();
  Telnet(const Telnet&) = delete;
  Telnet& operator=(const Telnet&) = delete;

  // Bytes from the connection: the caller's own bytes are appended to
  // `data`, with every telnet command taken out; answers the negotiation
  // calls for are appended to `toSend`.
  void Receive(std::span<const std::uint8_t> bytes, std::string& data, std::string& toSend);

  // The caller's bytes as they go on the connection (IAC doubled),
  // appended to `toSend`.
  void Send(std::string_view bytes, std::string& toSend);

  // Whether this side negotiates (the program's own service), so that the
  // client tells of itself.
  bool negotiates() const { return negotiates_; }

  // What the caller's client has told of itself so far.
  std::optional<WindowSize> windowSize() const { return windowSize_; }
  const std::string& terminalType() const { return terminalType_; }
  // The client will not name its terminal type (it refused the option).
  bool terminalTypeRefused() const { return terminalTypeRefused_; }
  bool binaryFromCaller() const { return binaryFromCaller_; }
  bool binaryToCaller() const { return binaryToCaller_; }

 private:
  static void OnEvent(telnet_t* telnet, telnet_event_t* event, void* self);
  void Handle(const telnet_event_t& event);
  void NoteRefusal(std::uint8_t byte);

  telnet_t* telnet_ = nullptr;
  bool negotiates_;
  // Where the callbacks of the call under way put their bytes.
  std::string* data_ = nullptr;
  std::string* toSend_ = nullptr;

  std::optional<WindowSize> windowSize_;
  std::string terminalType_;
  bool terminalTypeRefused_ = false;
  unsigned iacRun_ = 0;  // FFh bytes in a row just before
  bool wontSeen_ = false;
  bool binaryFromCaller_ = false;
  bool binaryToCaller_ = false;
};

}  // namespace door
