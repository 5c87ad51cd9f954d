// A module reading saved copy data: the program hands it only blocks whose header
// announces no more bytes than the entry holds (IsWholeSavedBlock). Within that, any
// bytes must be refused or read without a read outside the block, and data that is read
// must save to a block that reads back to the same copy. The input is sealed first (its
// length and checksum set to what its bytes are), as a module's own save would, so that
// the fuzzer's changes reach the reader behind the checksum instead of being refused.

#include "modules/kit/ModuleFormCopy.h"
#include "modules/kit/ModuleFormManager.h"
#include "modules/kit/SavedBlock.h"

#include <cstdlib>
#include <cstring>
#include <memory>

using namespace modulekit;

namespace {

constexpr ChoiceDef kChoices[] = {{"A", "First"}, {"B", "Second"}, {nullptr, nullptr}};
constexpr FieldDef kFields[] = {
    {.name = "Money", .type = FIELD_MONEY},
    {.name = "Count", .type = FIELD_INTEGER},
    {.name = "When", .type = FIELD_DATE},
    {.name = "Rate", .type = FIELD_DECIMAL},
    {.name = "Mark", .type = FIELD_CHECK},
    {.name = "One", .type = FIELD_GROUPCHECK, .group = 1},
    {.name = "Two", .type = FIELD_GROUPCHECK, .group = 1},
    {.name = "Name", .type = FIELD_TEXT, .rows = 3},
    {.name = "Id", .type = FIELD_SSN},
    {.name = "Pick", .type = FIELD_CHOICE, .choices = kChoices},
    {},
};
constexpr FormDef kForms[] = {
    {.name = "FORM",
     .title = "Form",
     .description = "A form",
     .kinds = FORMKIND_FORM,
     .order = 1,
     .maxCopies = 2,
     .fields = kFields},
    {},
};
const ModuleDefinition kModule = {.name = "FEDERAL",
                                  .title = "Federal",
                                  .version = "12/01/2007 1",
                                  .federal = true,
                                  .forms = kForms,
                                  .rules = nullptr,
                                  .named = nullptr};

std::string SavedData(CFormCopy* copy)
{
    std::string data(size_t(copy->GetDataSize()), '\0');
    copy->SaveData(data.data());
    return data;
}

// The block's declared length and checksum made to fit its bytes.
std::unique_ptr<unsigned char[]> Sealed(const uint8_t* data, size_t size)
{
    std::unique_ptr<unsigned char[]> block(new unsigned char[size]);
    std::memcpy(block.get(), data, size);
    const auto put32 = [&](size_t at, uint32_t value) {
        for (int i = 0; i < 4; ++i)
            block[at + i] = static_cast<unsigned char>(value >> (8 * i));
    };
    put32(8, static_cast<uint32_t>(size));
    // As a block of the version it declares carries it.
    const uint16_t version = uint16_t(block[4] | block[5] << 8);
    put32(12, SavedBlockChecksum(block.get() + kSavedBlockHeaderSize, size - kSavedBlockHeaderSize, version));
    return block;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < kSavedBlockHeaderSize || size > UINT32_MAX)
        return 0;
    const std::unique_ptr<unsigned char[]> block = Sealed(data, size);
    if (!IsWholeSavedBlock(block.get(), uint32_t(size)))
        std::abort();
    CModuleFormManager module(kModule);
    CFormCopy* copy = module.CreateCopy(1, 0, 0);
    copy->LoadData(block.get());
    if (static_cast<CModuleFormCopy*>(copy)->WasRefused())
        return 0;
    const std::string saved = SavedData(copy);
    if (!IsWholeSavedBlock(saved.data(), uint32_t(saved.size())))
        std::abort();
    module.DeleteCopy(copy); // its copy number is free again
    CFormCopy* again = module.CreateCopy(1, 0, 0);
    std::unique_ptr<char[]> exact(new char[saved.size()]);
    std::memcpy(exact.get(), saved.data(), saved.size());
    again->LoadData(exact.get());
    if (static_cast<CModuleFormCopy*>(again)->WasRefused() || SavedData(again).substr(16) != saved.substr(16))
        std::abort();
    return 0;
}
