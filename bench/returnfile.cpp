// Saving and opening a return whose plain image is 2 MB of entries like a real
// return's (form copies with names, amounts and mostly empty fields, line-item
// details), against the work that cannot be avoided: zlib compressing and expanding
// the same image, and writing, flushing and reading back the compressed bytes. The
// cipher, the container and the safe replace of the file should add little to that:
// SaveAndOpen is meant to stay within 1.3 times ZlibWriteRead (the program ends with
// that ratio, by processor time, with the allocator set as the program sets it).

#include "bench/BenchSupport.h"
#include "core/CipherKeys.h"
#include "core/ReturnDataFile.h"

#include "platform/system/File.h"
#include "platform/system/Path.h"
#include "platform/system/Places.h"
#include "platform/system/Platform.h"
#include "tests/support/TempFolder.h"

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <cstring>
#include <zlib.h>

namespace {

// The run's own folder, removed when the process ends; the cipher keys live in the
// build's program folder.
const std::string& Folder()
{
    static const CTempFolder folder("brelix-bench-return");
    static const std::string path = [] {
        Places::SetData(folder.Path());
        const char* program = std::getenv("TAX_PROGRAM_DIR");
        Places::SetProgram(program ? std::string(program) : PathJoin(PathFolder(Places::Program()), "program"));
        return folder.Path();
    }();
    return path;
}

// A little generator, so that every run builds the same return.
struct Random
{
    uint32_t state = 12345;
    uint32_t Next()
    {
        state = state * 1103515245u + 12345u;
        return state >> 8;
    }
};

const char* const kWords[] = {"Smith",    "Maple",     "Street",           "Springfield", "Wages",
                              "Interest", "Dividends", "Acme Corporation", "Brokerage",   "Mortgage",
                              "Charity",  "Medical",   "Dental",           "Rental",      "Depreciation",
                              "Truck",    "Office",    "Supplies",         "Travel"};

// A form copy: field records (id, type, value), many of them empty, as a module saves them.
std::string FormCopy(Random& random)
{
    std::string data;
    const int fields = 40 + static_cast<int>(random.Next() % 160);
    for (int id = 1; id <= fields; ++id) {
        data += static_cast<char>(id & 0xFF);
        data += static_cast<char>(id >> 8);
        const uint32_t kind = random.Next() % 10;
        if (kind < 5) { // empty
            data += '\0';
            data.append(8, '\0');
        } else if (kind < 8) { // an amount in cents
            data += '\1';
            const int64_t cents = static_cast<int64_t>(random.Next() % 10000000);
            data.append(reinterpret_cast<const char*>(&cents), sizeof cents);
        } else { // a text field of 32 bytes
            data += '\7';
            std::string text = kWords[random.Next() % (sizeof kWords / sizeof kWords[0])];
            text += " " + std::to_string(random.Next() % 10000);
            text.resize(32, '\0');
            data += text;
        }
    }
    return data;
}

// A line-item detail list: a count, then rows of date, description and amount.
std::string DetailList(Random& random)
{
    const int rows = 1 + static_cast<int>(random.Next() % 30);
    std::string data(1, static_cast<char>(rows));
    for (int i = 0; i < rows; ++i) {
        std::string row(140, '\0');
        const int32_t day = 732676 + static_cast<int32_t>(random.Next() % 365);
        std::memcpy(row.data(), &day, 4);
        const std::string text = std::string(kWords[random.Next() % (sizeof kWords / sizeof kWords[0])]) + " " +
                                 kWords[random.Next() % (sizeof kWords / sizeof kWords[0])];
        std::memcpy(row.data() + 4, text.data(), text.size());
        const int64_t cents = static_cast<int64_t>(random.Next() % 500000);
        std::memcpy(row.data() + 132, &cents, 8);
        data += row;
    }
    return data;
}

CReturnDataFile& TwoMegabyteReturn()
{
    static CReturnDataFile file;
    static const bool built = [] {
        Random random;
        file.SetHeaderText("Public,John,Q,123-45-6789,john@example.com");
        file.AddEntry("APPDATA", std::string("2007 DELUXE FINAL 1040 ") + '\0');
        for (int copy = 1; file.GetImageSize() < (size_t(2) << 20); ++copy) {
            const std::string form = "USF" + std::to_string(1000 + copy % 97);
            file.AddEntry("FORMDATA_FEDERAL_" + form + "_" + std::to_string(copy), FormCopy(random));
            if (copy % 5 == 0)
                file.AddEntry("DL_FEDERAL_" + form + "_" + std::to_string(copy) + "_L8_001", DetailList(random));
        }
        return true;
    }();
    (void)built;
    return file;
}

void SaveAndOpen(benchmark::State& state)
{
    const std::string path = PathJoin(Folder(), "Public.bx7");
    CReturnDataFile& file = TwoMegabyteReturn();
    file.SetPath(path);
    for (auto _ : state) {
        if (!file.Save(nullptr, 0)) {
            state.SkipWithError(file.GetLastError().c_str());
            return;
        }
        CReturnDataFile loaded;
        if (loaded.Open(path) != 1) {
            state.SkipWithError("the saved return did not load");
            return;
        }
        loaded.Close(1);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(file.GetImageSize()));
}
BENCHMARK(SaveAndOpen)->Unit(benchmark::kMillisecond);

// zlib alone on the same image, plus writing, flushing and reading back what it makes.
void ZlibWriteRead(benchmark::State& state)
{
    const std::string path = PathJoin(Folder(), "compressed.bin");
    const std::string image = TwoMegabyteReturn().BuildImage();
    for (auto _ : state) {
        uLongf size = compressBound(image.size());
        std::string compressed(size, '\0');
        compress2(reinterpret_cast<Bytef*>(compressed.data()), &size, reinterpret_cast<const Bytef*>(image.data()),
                  image.size(), Z_DEFAULT_COMPRESSION);
        compressed.resize(size);
        CFile out;
        out.Open(path, CFile::modeWrite | CFile::modeCreate | CFile::typeBinary);
        out.Write(compressed.data(), compressed.size());
        out.Flush();
        out.Close();
        std::string back;
        ReadWholeFile(path, back);
        uLongf plainSize = image.size();
        std::string plain(plainSize, '\0');
        uncompress(reinterpret_cast<Bytef*>(plain.data()), &plainSize, reinterpret_cast<const Bytef*>(back.data()),
                   back.size());
        benchmark::DoNotOptimize(plain.data());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(image.size()));
}
BENCHMARK(ZlibWriteRead)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    SetUpAllocator(); // as the program has it
    RatioReporter reporter("SaveAndOpen", "ZlibWriteRead", "save and open / zlib, write and read alone", 1.3);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    return 0;
}
