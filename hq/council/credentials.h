#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace hq {

// Argon2id, libsodium's interactive cost; the hash holds its salt and cost.
std::string HashPassword(std::string_view password);
bool VerifyPassword(std::string_view hash, std::string_view password);

// A new random token of 256 bits, as 64 hexadecimal digits.
std::string NewToken();
// Whether `text` has a token's form, as NewToken makes them.
bool IsToken(std::string_view text);
// What is kept of a token: its BLAKE2b hash, so the store's copy opens nothing.
std::string TokenHash(std::string_view token);
// The CSRF token of a session: its token hashed with the server's form key,
// so only the holder of the cookie can have it, nothing more is kept, and a
// copy of the store (which holds the tokens' hashes, not the key) gives none.
std::string CsrfToken(std::string_view formKey, std::string_view sessionToken);
// The server's form key in `file`, outside the store: made (32 random
// bytes, mode 0600) the first time.
std::string FormKey(const std::filesystem::path& file);
// Compares in a time that does not depend on where they differ.
bool SameSecret(std::string_view a, std::string_view b);

}  // namespace hq
