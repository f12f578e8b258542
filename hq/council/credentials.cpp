#include "hq/council/credentials.h"

#include <fcntl.h>
#include <sodium.h>
#include <unistd.h>

#include <stdexcept>

namespace hq {
namespace {

void StartSodium() {
  if (sodium_init() < 0) throw std::runtime_error("libsodium cannot start");
}

std::string Hex(const unsigned char* bytes, std::size_t size) {
  // sodium_bin2hex also writes a closing zero: 32 bytes need 65 characters, and dropping the last
  // leaves 64.
  std::string hex(size * 2 + 1, '\0');
  sodium_bin2hex(hex.data(), hex.size(), bytes, size);
  hex.pop_back();
  return hex;
}

}  // namespace

std::string HashPassword(std::string_view password) {
  StartSodium();
  char hash[crypto_pwhash_STRBYTES];
  if (crypto_pwhash_str(hash, password.data(), password.size(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                        crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
    throw std::runtime_error("out of memory hashing the password");
  return hash;
}

bool VerifyPassword(std::string_view hash, std::string_view password) {
  StartSodium();
  // The check wants a zero-terminated string, which a string_view does not promise.
  const std::string terminated(hash);
  return crypto_pwhash_str_verify(terminated.c_str(), password.data(), password.size()) == 0;
}

std::string NewToken() {
  StartSodium();
  unsigned char bytes[32];
  randombytes_buf(bytes, sizeof bytes);
  return Hex(bytes, sizeof bytes);
}

bool IsToken(std::string_view text) {
  return text.size() == 64 && text.find_first_not_of("0123456789abcdef") == std::string_view::npos;
}

std::string TokenHash(std::string_view token) {
  StartSodium();
  unsigned char hash[crypto_generichash_BYTES];
  crypto_generichash(hash, sizeof hash, reinterpret_cast<const unsigned char*>(token.data()),
                     token.size(), nullptr, 0);
  // These are raw bytes, not hexadecimal, and may include zeros, hence the explicit length.
  return std::string(reinterpret_cast<const char*>(hash), sizeof hash);
}

std::string CsrfToken(std::string_view formKey, std::string_view sessionToken) {
  StartSodium();
  constexpr std::string_view kPurpose = "kestrion-hq council form";
  crypto_generichash_state state;
  crypto_generichash_init(&state, reinterpret_cast<const unsigned char*>(formKey.data()),
                          formKey.size(), crypto_generichash_BYTES);
  crypto_generichash_update(&state, reinterpret_cast<const unsigned char*>(kPurpose.data()),
                            kPurpose.size());
  crypto_generichash_update(&state, reinterpret_cast<const unsigned char*>(sessionToken.data()),
                            sessionToken.size());
  unsigned char token[crypto_generichash_BYTES];
  crypto_generichash_final(&state, token, sizeof token);
  return Hex(token, sizeof token);
}

std::string FormKey(const std::filesystem::path& file) {
  StartSodium();
  constexpr std::size_t kBytes = crypto_generichash_KEYBYTES;
  std::string key(kBytes, '\0');
  if (const int existing = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW); existing >= 0) {
    const ssize_t got = ::read(existing, key.data(), kBytes);
    ::close(existing);
    if (got != static_cast<ssize_t>(kBytes))
      throw std::runtime_error(file.string() + ": not a form key; remove it to make a new one");
    return key;
  }
  randombytes_buf(key.data(), kBytes);
  const int made = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (made < 0 || ::write(made, key.data(), kBytes) != static_cast<ssize_t>(kBytes) ||
      ::fsync(made) != 0) {
    if (made >= 0) ::close(made);
    throw std::runtime_error(file.string() + ": the form key cannot be written");
  }
  ::close(made);
  return key;
}

bool SameSecret(std::string_view a, std::string_view b) {
  // The sizes must be compared first, since sodium_memcmp reads a.size() bytes from both.
  return a.size() == b.size() && sodium_memcmp(a.data(), b.data(), a.size()) == 0;
}

}  // namespace hq
