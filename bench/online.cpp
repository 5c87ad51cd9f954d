// The replies of the download services at their 4 MB cap, shaped as a hostile or broken
// service could send them (tests/online/HostileReplies.h): the XML reader alone, and the
// W-2 and capital-gains readers. A reply the XML reader refuses costs a look over its
// bytes; one read whole costs time in proportion to its size (the figure to read:
// a fraction of a second each).

#include "online/CapitalGainsReply.h"
#include "online/W2Reply.h"
#include "platform/system/XmlReader.h"
#include "tests/online/HostileReplies.h"

#include <benchmark/benchmark.h>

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
