#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "platform/terminal/testing/terminal_model.h"

namespace door::testing {

// A caller of the telnet service over a loopback connection, as a BBS
// client is one: the server's telnet commands are kept apart (each as its
// bytes from IAC on), its data read into a TerminalModel of a BBS client.
class TelnetCaller {
 public:
  // Connects to 127.0.0.1:`port`, trying for at most `limit` while the
  // service starts; connected() tells whether it came.
  TelnetCaller(std::uint16_t port, std::chrono::milliseconds limit);
  ~TelnetCaller();
  TelnetCaller(const TelnetCaller&) = delete;
  TelnetCaller& operator=(const TelnetCaller&) = delete;

  bool connected() const { return fd_ >= 0 || ended_; }
  int descriptor() const { return fd_; }
  // Sends `bytes` as they are: the caller's keys with any IAC doubled, and
  // telnet commands, as the test writes them.
  bool SendRaw(std::string_view bytes);
  // Reads what has come, waiting at most `limit` for it; false once the
  // server has closed the connection.
  bool Read(std::chrono::milliseconds limit);
  bool WaitUntil(const std::function<bool(const TelnetCaller&)>& done,
                 std::chrono::milliseconds limit);

  bool ended() const { return ended_; }
  // How many bytes the server has sent so far.
  std::size_t received() const { return received_; }
  const std::vector<std::string>& commands() const { return commands_; }
  bool Sent(const std::string& command) const;
  const terminal::TerminalModel& screen() const { return screen_; }
  // Every byte of the server's data so far, its telnet commands taken out.
  const std::string& data() const { return allData_; }

 private:
  void Take(std::uint8_t byte);

  int fd_ = -1;
  bool ended_ = false;
  std::size_t received_ = 0;
  enum class State : std::uint8_t { Data, Iac, Option, Sub, SubIac } state_ = State::Data;
  std::string command_;
  std::vector<std::string> commands_;
  std::string data_;
  std::string allData_;
  terminal::TerminalModel screen_{80, 25, {}, terminal::TerminalModel::Kind::BbsClient};
};

// The caller's keys on the wire: every FFh doubled.
std::string TelnetData(std::string_view keys);

// Bytes of telnet commands, by their codes.
std::string TelnetBytes(std::initializer_list<int> codes);
// The client's side of the negotiation, as a BBS client answers: it will
// send its window size (80x25) and its terminal type, and is binary both
// ways with the server echoing and suppressing go-ahead.
std::string ClientAgrees();
// The server asking for the terminal type (TTYPE SEND), and the client's
// answer naming `name` (TTYPE IS).
std::string TerminalTypeSend();
std::string TerminalTypeIs(std::string_view name);

}  // namespace door::testing
