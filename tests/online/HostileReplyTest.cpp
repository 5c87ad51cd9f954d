// The W-2 and capital-gains readers against replies a hostile or broken service could
// send: whatever the bytes, a reply is read in a few times its own size of memory, and
// one the XML reader refuses is refused at once (within seconds on a loaded machine
// running the sanitizer build, where reading such a reply whole took minutes) and says
// why.

#include "online/CapitalGainsReply.h"
#include "online/W2Reply.h"
#include "tests/online/HostileReplies.h"
#include "tests/support/HeapPeak.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>

namespace {

// The shapes read whole take time in proportion to their size, which the sanitizers
// multiply several times over: they are made at 256 KB here, where their memory (in
// proportion to their size too) is measured, and bench/online.cpp times them at 4 MB.
constexpr size_t kWholeSize = 256 * 1024;

// Reads each reply with read (which returns the reader's error) in eight times the
// reply's size of memory at most; a refused one within seconds, with its reason.
template <typename Read> void ExpectEveryReplyReadQuicklyAndSmall(Read read)
{
    for (const HostileReply& reply : HostileReplies(kWholeSize)) {
        SCOPED_TRACE(reply.what);
        std::string error;
        const auto start = std::chrono::steady_clock::now();
        const int64_t memory = PeakMemoryGrowth([&] { error = read(reply.bytes); });
        const auto took = std::chrono::steady_clock::now() - start;
        EXPECT_LE(memory, static_cast<int64_t>(8 * reply.bytes.size())) << "bytes held at most";
        if (reply.refused) {
            EXPECT_LT(took, std::chrono::seconds(10));
            EXPECT_NE(error.find(reply.refused), std::string::npos) << error;
        }
    }
}

} // namespace

TEST(HostileReply, W2RepliesTakeAFewTimesTheirSizeAndHostileOnesAreRefusedAtOnce)
{
    ExpectEveryReplyReadQuicklyAndSmall([](const std::string& bytes) {
        const W2Reply read = ReadW2Reply(bytes);
        EXPECT_LE(read.records.size(), W2Reply::kMostRecords);
        return read.readError;
    });
}

TEST(HostileReply, CapitalGainsRepliesTakeAFewTimesTheirSizeAndHostileOnesAreRefusedAtOnce)
{
    ExpectEveryReplyReadQuicklyAndSmall([](const std::string& bytes) {
        const CapitalGainsReply read = ReadCapitalGainsReply(bytes);
        EXPECT_LE(read.records.size(), CapitalGainsReply::kMostRecords);
        return read.readError;
    });
}
