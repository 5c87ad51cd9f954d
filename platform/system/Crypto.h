#pragma once
// Digests and secrets from the toolkit's own implementations (never our own): SHA-256,
// HMAC-SHA-256, PBKDF2, bytes from the operating system's random source, and Ed25519
// signatures.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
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

// Lower-case hexadecimal of bytes, and back: false when text is not an even number of
// hexadecimal digits (either case) and nothing else.
std::string HexEncode(std::string_view bytes);
bool HexDecode(std::string_view text, std::string& bytes);

// Ed25519 signatures (RFC 8032), from libsodium. A secret key is its 32-byte seed; the
// public half is 32 bytes, a signature 64.
inline constexpr size_t kSigningSeedBytes = 32;
inline constexpr size_t kSigningPublicKeyBytes = 32;
inline constexpr size_t kSignatureBytes = 64;

// True only when signature is the holder of publicKey's signature of message (sizes
// other than the above are false).
bool VerifySignature(std::string_view publicKey, std::string_view message, std::string_view signature);

// What signs (the release's signing tool, and tests with a key of their own): a new
// secret seed from the system's random source, its public half, and a signature.
std::string MakeSigningSeed();
// Empty when seed is not kSigningSeedBytes long.
std::string SigningPublicKey(std::string_view seed);
std::string SignMessage(std::string_view seed, std::string_view message);
