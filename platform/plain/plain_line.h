#pragma once

#include <string>
#include <string_view>

namespace plain {

// The plain face's line to the person: lines read from one descriptor as the
// terminal's own line editing (or a pipe, or a file) gives them, text
// written to another, and the signals that end a wait. Ctrl-C (SIGINT) is
// Ctrl-Break; a hang-up (SIGHUP, SIGTERM, a reader gone) ends the input.
class PlainLine {
 public:
  // Installs the signal handlers.
  PlainLine(int in, int out);

  enum class Came { Line, CtrlBreak, Ended };
  // Waits for the next line (without its line end) or what ends the wait.
  // A last line without a line end is a line.
  Came ReadLine(std::string& line);
  // Whether Ctrl-Break has come since it was last asked; does not wait.
  bool TakeCtrlBreak();
  // Whether the line is gone: a hang-up came, or no one reads what is
  // written. The input's end is only told by ReadLine, after its last line.
  bool Gone();

  // Writes the bytes whole; a reader gone makes the line gone.
  void Write(std::string_view bytes);

  // Whether the input is a terminal, which echoes what is typed.
  bool InputIsTerminal() const { return terminal_; }
  // Whether that terminal echoes Ctrl-C as "^C" itself.
  bool EchoesControl() const;

 private:
  void TakeSignals();

  int in_, out_;
  bool terminal_;
  std::string buffer_;       // read, not yet given as lines
  bool inputEnded_ = false;  // no more bytes will come
  bool gone_ = false;        // a hang-up, or no one reads what is written
  bool ctrlBreak_ = false;
};

}  // namespace plain
