#pragma once
// Digests and secrets from the toolkit's own implementations (never our own): SHA-256,
// HMAC-SHA-256, PBKDF2, and bytes from the operating system's random source.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

using Sha256Digest = std::array<uint8_t, 32>;

Sha256Digest Sha256(std::string_view data);
// The keyed digest of RFC 2104 over SHA-256.
Sha256Digest HmacSha256(std::string_view key, std::string_view message);
// PBKDF2 (RFC 8018) with HMAC-SHA-256: a 32-byte key derived from a password, a salt
// and a number of rounds (the guard of a password-protected return).
Sha256Digest Pbkdf2Sha256(std::string_view password, std::string_view salt, unsigned rounds);
// Fills the buffer from the system's random source, fit for secrets.
void SystemRandomBytes(void* buffer, size_t size);
