#include "hq/receipt/receipt.h"

#include <fcntl.h>
#include <sodium.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace hq {
namespace {

constexpr std::string_view kAlphabet = "0123456789ABCDEFGHJKMNPQRSTVWXYZ";
constexpr std::size_t kCharacters = 16;  // 80 bits
constexpr std::size_t kGroup = 4;

void StartSodium() {
  if (sodium_init() < 0) throw std::runtime_error("libsodium cannot start");
}

std::string KeyText(const ReceiptKey& key) {
  std::string hex(key.size() * 2 + 1, '\0');
  sodium_bin2hex(hex.data(), hex.size(), key.data(), key.size());
  hex.back() = '\n';
  return hex;
}

std::runtime_error KeyError(const std::filesystem::path& file, const std::string& why) {
  return std::runtime_error(file.string() + ": " + why);
}

// Writes a new random key beside `file` and links it to that name, which
// fails when another process made one first; theirs is then read.
void MakeKey(const std::filesystem::path& file) {
  ReceiptKey key;
  randombytes_buf(key.data(), key.size());
  const std::string text = KeyText(key);
  std::string made = file.string() + ".XXXXXX";
  const int fd = ::mkstemp(made.data());
  if (fd < 0) throw KeyError(file, std::string("cannot be made: ") + std::strerror(errno));
  const bool written = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size()) &&
                       ::fsync(fd) == 0;
  ::close(fd);
  const bool linked = written && ::link(made.c_str(), file.c_str()) == 0;
  const int linkError = errno;
  ::unlink(made.c_str());
  if (!written) throw KeyError(file, "cannot be written");
  if (!linked && linkError != EEXIST)
    throw KeyError(file, std::string("cannot be made: ") + std::strerror(linkError));
}

// 16 characters as four groups of four.
std::string Grouped(const std::string& plain) {
  std::string receipt;
  for (std::size_t i = 0; i < plain.size(); i += kGroup)
    receipt += (i ? "-" : "") + plain.substr(i, kGroup);
  return receipt;
}

}  // namespace

ReceiptKey LoadReceiptKey(const std::filesystem::path& file, bool make) {
  StartSodium();
  std::error_code error;
  if (make && !std::filesystem::exists(file, error)) MakeKey(file);
  std::ifstream in(file, std::ios::binary);
  if (!in) throw KeyError(file, "cannot be read");
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ReceiptKey key;
  std::size_t length = 0;
  const char* end = nullptr;
  const bool whole = sodium_hex2bin(key.data(), key.size(), text.data(), text.size(), nullptr,
                                    &length, &end) == 0 &&
                     length == key.size() &&
                     std::string_view(end, text.data() + text.size()).find_first_not_of("\r\n") ==
                         std::string_view::npos;
  if (!whole) throw KeyError(file, "is not a receipt key (64 hex digits)");
  return key;
}

std::string MakeReceipt(const ReceiptKey& key, std::string_view report) {
  StartSodium();
  unsigned char hash[crypto_generichash_BYTES_MIN];
  crypto_generichash(hash, sizeof hash, reinterpret_cast<const unsigned char*>(report.data()),
                     report.size(), key.data(), key.size());
  std::string plain;
  unsigned bits = 0;
  int held = 0;
  for (std::size_t next = 0; plain.size() < kCharacters;) {
    if (held < 5) {
      bits = (bits << 8) | hash[next++];
      held += 8;
    }
    held -= 5;
    plain += kAlphabet[(bits >> held) & 31];
  }
  return Grouped(plain);
}

std::optional<std::string> ReadReceipt(std::string_view typed) {
  std::string plain;
  for (char c : typed) {
    if (c == '-' || c == ' ') continue;
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    if (c == 'O') c = '0';
    if (c == 'I' || c == 'L') c = '1';
    if (kAlphabet.find(c) == std::string_view::npos || plain.size() == kCharacters)
      return std::nullopt;
    plain += c;
  }
  if (plain.size() != kCharacters) return std::nullopt;
  return Grouped(plain);
}

std::string ReceiptLookup(std::string_view receipt) {
  StartSodium();
  std::string hash(crypto_generichash_BYTES, '\0');
  crypto_generichash(reinterpret_cast<unsigned char*>(hash.data()), hash.size(),
                     reinterpret_cast<const unsigned char*>(receipt.data()), receipt.size(),
                     nullptr, 0);
  return hash;
}

}  // namespace hq
