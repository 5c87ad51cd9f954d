// Any bytes as last year's return carried into this year's: the container is read,
// last year's module data handed to this year's modules (federal and an attached
// state) and the line-item details carried, or the import is refused with the return
// put back as it was. Before the import every saved block of the container is sealed
// (its length and checksum made to fit its bytes, as last year's own save would), so
// that the fuzzer's changes reach the modules' readers instead of being refused by
// the checksum. Nothing may crash, hang or read outside the bytes.

#include "core/HostShell.h"
#include "core/ModuleManager.h"
#include "core/ReturnDataFile.h"
#include "core/TaxModuleInterface.h"
#include "modules/kit/SavedBlock.h"
#include "platform/system/Modal.h"
#include "tests/fuzz/FuzzSupport.h"

#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// Answers every question with Yes (replace the return) and every message with OK.
int Answer(ModalRequest&)
{
    return IDYES;
}

// The length and checksum of a block entry made to fit its bytes.
void Seal(std::string& block)
{
    if (block.size() < kSavedBlockHeaderSize || block.size() > UINT32_MAX)
        return;
    const auto put32 = [&](size_t at, uint32_t value) {
        for (int i = 0; i < 4; ++i)
            block[at + i] = static_cast<char>(value >> (8 * i));
    };
    put32(8, static_cast<uint32_t>(block.size()));
    // As a block of the version it declares carries it.
    const uint16_t version = uint16_t(uint8_t(block[4]) | uint8_t(block[5]) << 8);
    put32(12,
          modulekit::SavedBlockChecksum(reinterpret_cast<const unsigned char*>(block.data()) + kSavedBlockHeaderSize,
                                        block.size() - kSavedBlockHeaderSize, version));
}

bool IsBlockEntry(const std::string& name)
{
    for (const char* kind : {"FORMDATA_", "MODMAP_", "FORMMAP_"})
        if (name.rfind(kind, 0) == 0)
            return true;
    return false;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    FuzzSetUp();
    SetModalHandler(Answer);
    if (!theModuleManager.LoadModules() || !theModuleManager.NewReturn()) {
        std::fprintf(stderr, "The modules of the program folder did not load\n");
        std::abort();
    }
    theReturnFile.Close();
    if (CTaxModule* state = theModuleManager.FindModule("CA"))
        state->SetAttached(TRUE);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string bytes(reinterpret_cast<const char*>(data), size);
    CReturnDataFile container;
    if (container.ReadHeader(data, size) && container.ParseImage(data, size)) {
        std::string name, block;
        for (int i = 0; i < container.GetEntryCount(); ++i)
            if (container.GetEntryName(name, i) && IsBlockEntry(name) && container.ReadEntry(name, block)) {
                Seal(block);
                container.AddEntry(name, block);
            }
        bytes = container.BuildImage();
    }
    theModuleManager.ImportPriorYearFile(FuzzInputFile(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()),
                                         TRUE);
    return 0;
}
