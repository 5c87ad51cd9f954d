#pragma once
// Digests and secrets from the toolkit's own implementations (never our own): SHA-256,
// HMAC-SHA-256, and bytes from the operating system's random source.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

using Sha256Digest = std::array<uint8_t, 32>;

Sha256Digest Sha256(std::string_view data);
// The keyed digest of RFC 2104 over SHA-256.
Sha256Digest HmacSha256(std::string_view key, std::string_view message);
// Fills the buffer from the system's random source, fit for secrets.
void SystemRandomBytes(void* buffer, size_t size);
