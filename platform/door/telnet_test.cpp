/*
 * Feeds hand-built caller bytes to a Telnet object and checks the data it passes on, the replies
 * it wants sent and the state it has learned. The fixture constructs it to negotiate, so the
 * opening offers are in opening_ before a test body runs. Receive then returns the program's data,
 * while replies go to sent_. Command and Sub frame the sequences the tests are built from.
 */
#include "platform/door/telnet.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace door {
namespace {

// Written as char so that they can stand in a std::string's braces. The int 0xFF would be a
// narrowing conversion where char is signed.
constexpr char kIac = '\xFF';
constexpr char kWill = '\xFB';
constexpr char kWont = '\xFC';
constexpr char kDo = '\xFD';
constexpr char kDont = '\xFE';
constexpr char kSb = '\xFA';
constexpr char kSe = '\xF0';
constexpr char kBinary = 0, kEcho = 1, kSga = 3, kTtype = 24, kNaws = 31;

std::string Command(char verb, char option) {
  return {kIac, verb, option};
}

// The body goes in as it is, so a caller must double any FFh in it by hand.
std::string Sub(char option, const std::string& body) {
  return std::string{kIac, kSb, option} + body + std::string{kIac, kSe};
}

// A connection as the program's side sees it.
class TelnetTest : public testing::Test {
 protected:
  TelnetTest() : telnet_(Telnet::Opening::Negotiate, opening_) {}

  // The caller's bytes arriving in one read; what reaches the program.
  std::string Receive(const std::string& bytes) {
    std::string data;
    telnet_.Receive({reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()}, data,
                    sent_);
    return data;
  }

  // Must stay declared before telnet_: members are constructed in this order, and telnet_'s
  // constructor is given opening_ to write to.
  std::string opening_;
  std::string sent_;
  Telnet telnet_;
};

TEST_F(TelnetTest, OpensByOfferingEchoAndSgaAndAskingForSizeTypeAndBinary) {
  for (const std::string& wanted :
       {Command(kWill, kEcho), Command(kWill, kSga), Command(kWill, kBinary), Command(kDo, kBinary),
        Command(kDo, kNaws), Command(kDo, kTtype)}) {
    EXPECT_NE(opening_.find(wanted), std::string::npos) << testing::PrintToString(wanted);
  }
}

TEST_F(TelnetTest, LearnsTheWindowSizeAndBinaryModes) {
  EXPECT_FALSE(telnet_.windowSize());
  // The length of 4 keeps the NUL bytes, at which a plain C string would end. Width comes first,
  // high byte first: 00h 50h is 80, 00h 19h is 25.
  Receive(Command(kWill, kNaws) + Sub(kNaws, std::string("\0\x50\0\x19", 4)));
  EXPECT_EQ(telnet_.windowSize(), (Telnet::WindowSize{80, 25}));
  // A byte of 255 in the size comes doubled.
  Receive(Sub(kNaws, std::string("\x01\xFF\xFF\0\x30", 5)));
  // 01h FFh is 1 * 256 + 255 = 511 and 00h 30h is 48; five bytes on the wire carry the four of the
  // size.
  EXPECT_EQ(telnet_.windowSize(), (Telnet::WindowSize{511, 48}));

  // DO from the caller settles what is sent to it, WILL what it sends itself, so each command sets
  // one of the two directions.
  Receive(Command(kDo, kBinary) + Command(kWill, kBinary));
  EXPECT_TRUE(telnet_.binaryToCaller());
  EXPECT_TRUE(telnet_.binaryFromCaller());
}

TEST_F(TelnetTest, AsksForTheTerminalTypeOnceOffered) {
  Receive(Command(kWill, kTtype));
  EXPECT_NE(sent_.find(Sub(kTtype, std::string(1, '\x01'))), std::string::npos) << "TTYPE SEND";
  Receive(Sub(kTtype, std::string(1, '\0') + "SYNCTERM"));
  EXPECT_EQ(telnet_.terminalType(), "SYNCTERM");
  EXPECT_FALSE(telnet_.terminalTypeRefused());
}

TEST_F(TelnetTest, AClientThatWillNotNameItsTerminalRefusesIt) {
  EXPECT_FALSE(telnet_.terminalTypeRefused()) << "not yet answered";
  // FFh typed, doubled, before the letters of a WONT and TTYPE is data.
  Receive(std::string{kIac, kIac, kWont, kTtype});
  EXPECT_FALSE(telnet_.terminalTypeRefused());
  Receive(Command(kWont, kTtype));
  EXPECT_TRUE(telnet_.terminalTypeRefused());
  EXPECT_EQ(telnet_.terminalType(), "");
}

TEST_F(TelnetTest, RefusesWhatItDoesNotKnow) {
  constexpr char kLinemode = 34, kStatus = 5;
  // A refusal answers from the other side: WILL is met with DONT, DO with WONT.
  Receive(Command(kWill, kLinemode) + Command(kDo, kStatus));
  EXPECT_NE(sent_.find(Command(kDont, kLinemode)), std::string::npos);
  EXPECT_NE(sent_.find(Command(kWont, kStatus)), std::string::npos);
}

TEST_F(TelnetTest, CommandsNeverReachTheProgram) {
  struct Case {
    const char* name;
    std::string bytes;
    std::string data;
  };
  // The doubled IAC's expected text is split into two literals because a hex escape takes every
  // hex digit after it, and b is one.
  const std::vector<Case> cases = {
      {"plain text", "Jane\r\n", "Jane\r\n"},
      {"doubled IAC is one FFh", std::string{'a', kIac, kIac, 'b'},
       "a\xFF"
       "b"},
      {"no-operation and go-ahead", std::string{'a', kIac, '\xF1', kIac, '\xF9', 'b'}, "ab"},
      {"interrupt and are-you-there", std::string{kIac, '\xF4', 'x', kIac, '\xF6'}, "x"},
      {"negotiation between keys", "a" + Command(kWill, kNaws) + "b", "ab"},
      {"subnegotiation between keys", "a" + Sub(kNaws, std::string("\0\x50\0\x19", 4)) + "b", "ab"},
      {"CR NUL as the client sends it", std::string("\r\0", 2), std::string("\r\0", 2)},
  };
  for (const Case& c : cases) {
    std::string whole = Receive(c.bytes);
    EXPECT_EQ(whole, c.data) << c.name;
    // The same connection takes every case twice, so a command cut anywhere between reads has to
    // be carried over, and each case must leave the parser back in plain data.
    std::string byByte;
    for (const char b : c.bytes) byByte += Receive(std::string(1, b));
    EXPECT_EQ(byByte, c.data) << c.name << ", a byte at a time";
  }
}

TEST(TelnetFromABoard, SaysNothingOfItsOwnButStillTakesCommandsOut) {
  std::string sent;
  Telnet telnet(Telnet::Opening::AlreadyNegotiated, sent);
  // Silence is checked for the construction alone; what Receive may add to sent is not looked at.
  EXPECT_EQ(sent, "");
  std::string data;
  const std::string bytes = "a" + Command(kWill, kNaws) + std::string{kIac, kIac};
  telnet.Receive({reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()}, data, sent);
  EXPECT_EQ(data, "a\xFF");
}

TEST_F(TelnetTest, SendDoublesIac) {
  std::string out;
  // DBh also has its high bit set but goes out once; doubling is for FFh alone.
  telnet_.Send(std::string{'\xDB', kIac, 'A'}, out);
  EXPECT_EQ(out, (std::string{'\xDB', kIac, kIac, 'A'}));
}

}  // namespace
}  // namespace door
