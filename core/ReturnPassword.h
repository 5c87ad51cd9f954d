#pragma once
// The guard of a password-protected return, its entry "AppPassword": a tag, a random
// salt, the number of rounds and the PBKDF2-HMAC-SHA-256 digest of the password under
// that salt. The password itself is never stored. An entry of 1 to 8 bytes is the
// older form, the password itself, which is still accepted (the caller then replaces
// it by a digest). The password only guards the program's door: the return's body is
// enciphered with the installation's key whatever the password.

#include <string>
#include <string_view>

enum class PasswordMatch
{
    No,
    Yes,
    // The entry is the older clear form and the password matches it.
    YesClearEntry,
};

// A new entry for the password with a fresh random salt.
std::string MakePasswordEntry(std::string_view password);
// The same with a given salt (16 bytes) and number of rounds.
std::string MakePasswordEntry(std::string_view password, std::string_view salt, unsigned rounds);
// Whether the password opens the entry; compared in constant time, letter case counts.
// An entry of any other form matches nothing.
PasswordMatch CheckPasswordEntry(std::string_view entry, std::string_view password);
