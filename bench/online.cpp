// The replies of the download services at their 4 MB cap, shaped as a hostile or broken
// service could send them (tests/online/HostileReplies.h): the XML reader alone, and the
// W-2 and capital-gains readers. A reply the XML reader refuses costs a look over its
// bytes; one read whole costs time in proportion to its size (the figure to read:
// a fraction of a second each). The XML reader's counter held_x_reply is the most memory
// one reading held beyond what was held before it, as a multiple of the reply's size (a
// few at most; the growth of the peak resident size outside the sanitizer build, so a
// rough figure).

#include "online/CapitalGainsReply.h"
#include "online/W2Reply.h"
#include "platform/system/XmlReader.h"
#include "tests/online/HostileReplies.h"
#include "tests/support/HeapPeak.h"

#include <benchmark/benchmark.h>
#include <malloc.h>

namespace {

const std::vector<HostileReply>& Replies()
{
    static const std::vector<HostileReply> replies = HostileReplies(kLargestReply);
    return replies;
}

void XmlReader(benchmark::State& state, const HostileReply* reply)
{
    for (auto _ : state) {
        CXmlReader reader(reply->bytes);
        size_t tokens = 0;
        while (reader.ReadNext() != CXmlReader::Token::End)
            ++tokens;
        benchmark::DoNotOptimize(tokens);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(reply->bytes.size()));
    // The memory freed by the readings above goes back to the system first, so that
    // the reading measured shows in the peak resident size.
    ::malloc_trim(0);
    const int64_t held = PeakMemoryGrowth([&] {
        CXmlReader reader(reply->bytes);
        while (reader.ReadNext() != CXmlReader::Token::End) {
        }
    });
    state.counters["held_x_reply"] = static_cast<double>(held) / static_cast<double>(reply->bytes.size());
}

void W2Reader(benchmark::State& state, const HostileReply* reply)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(ReadW2Reply(reply->bytes));
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(reply->bytes.size()));
}

void CapitalGainsReader(benchmark::State& state, const HostileReply* reply)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(ReadCapitalGainsReply(reply->bytes));
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(reply->bytes.size()));
}

} // namespace

int main(int argc, char** argv)
{
    for (const HostileReply& reply : Replies()) {
        benchmark::RegisterBenchmark(("XmlReader/" + std::string(reply.what)).c_str(), XmlReader, &reply)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("W2Reader/" + std::string(reply.what)).c_str(), W2Reader, &reply)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("CapitalGainsReader/" + std::string(reply.what)).c_str(), CapitalGainsReader,
                                     &reply)
            ->Unit(benchmark::kMillisecond);
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
