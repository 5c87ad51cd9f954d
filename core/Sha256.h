#pragma once
// SHA-256 (FIPS 180-4) and HMAC-SHA-256 (RFC 2104), for the keyed one-way names of the
// per-taxpayer settings sections.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

class CSha256
{
public:
    using Digest = std::array<uint8_t, 32>;

    CSha256();
    void Update(const void* data, size_t length);
    void Update(std::string_view text) { Update(text.data(), text.size()); }
    Digest Finish();

    static Digest Of(std::string_view text);

private:
    void Block(const uint8_t* block);

    uint32_t m_state[8];
    uint8_t m_buffer[64];
    size_t m_buffered = 0;
    uint64_t m_length = 0; // bytes
};

CSha256::Digest HmacSha256(std::string_view key, std::string_view message);
