#pragma once
// Compression of a return's image: one whole buffer in the zlib stream format (RFC
// 1950) at the default level, with a 15-bit window and memory level 8.

#include <cstddef>
#include <string>

// 1 and the compressed bytes in out; 0 (out empty) when memory runs out or zlib fails.
int ZCompress(const void* data, size_t length, std::string& out);
// 1 and the expanded bytes; 0 (out empty) when the stream is damaged, cut short, or
// would expand to more than maxOutput bytes: a crafted file cannot make it allocate
// more than the caller allows.
int ZExpand(const void* data, size_t length, std::string& out, size_t maxOutput);
