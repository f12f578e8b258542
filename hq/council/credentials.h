#pragma once

#include <string>
#include <string_view>

namespace hq {

// Argon2id, libsodium's interactive cost; the hash holds its salt and cost.
std::string HashPassword(std::string_view password);
bool VerifyPassword(std::string_view hash, std::string_view password);

// A new random token of 256 bits, as 64 hexadecimal digits.
std::string NewToken();
// What is kept of a token: its BLAKE2b hash, so the store's copy opens nothing.
std::string TokenHash(std::string_view token);
// The CSRF token of a session: made from its token, so only the holder of
// the cookie can have it, and nothing more is kept.
std::string CsrfToken(std::string_view sessionToken);
// Compares in a time that does not depend on where they differ.
bool SameSecret(std::string_view a, std::string_view b);

}  // namespace hq
