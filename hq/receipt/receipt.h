#pragma once

#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

// An application's receipt: what its sender alone is shown, and types to
// learn where it stands. It is a keyed BLAKE2b hash of the report's exact
// bytes, 80 bits written as 16 characters of Crockford's base32 in four
// groups (7K3F-QX2M-9D4A-HB6R). Whoever holds the key and the bytes makes
// the same receipt, so a board's door given a copy of the key shows its
// caller the receipt the headquarters will give the spooled report,
// without the two ever talking. Without the key a receipt cannot be made
// or guessed from the report.

namespace hq {

using ReceiptKey = std::array<unsigned char, 32>;

// The key in `file` (64 hex digits and a newline). With `make`, a file
// that is not there is made first, random, readable by its owner alone;
// two processes making it at once agree on one. Throws std::runtime_error
// saying what is wrong.
ReceiptKey LoadReceiptKey(const std::filesystem::path& file, bool make);

// The receipt of a report's bytes, as shown.
std::string MakeReceipt(const ReceiptKey& key, std::string_view report);

// A receipt as typed, in the form shown: small letters taken as capitals,
// O as 0, I and L as 1, the dashes and spaces anywhere; nothing when it is
// not one.
std::optional<std::string> ReadReceipt(std::string_view typed);

// What the store keeps to find a receipt (an unkeyed BLAKE2b hash of the
// shown form): the receipt itself is never kept.
std::string ReceiptLookup(std::string_view receipt);

}  // namespace hq
