#include "online/BankProductRecord.h"

#include "core/SettingsStore.h"
#include "platform/system/Text.h"

namespace {

constexpr char kSection[] = "2007HSBCStateSubmit";

// The tag of the SSN, "_" and the state code; empty when the SSN has no tag.
std::string RecordKey(std::string_view ssn, std::string_view state)
{
    const std::string tag = TaxpayerTag(ssn);
    return tag.empty() ? std::string() : tag + "_" + MakeUpper(state);
}

} // namespace

bool RecordHSBCStateSubmit(CModuleManager*, std::string_view ssn, std::string_view state)
{
    const std::string key = RecordKey(ssn, state);
    return !key.empty() && !state.empty() && Settings().WriteSettingString(kSection, key.c_str(), "1");
}

BOOL IsHSBCStateSubmitted(std::string_view ssn, std::string_view state)
{
    const std::string key = RecordKey(ssn, state);
    if (key.empty() || state.empty())
        return FALSE;
    return EqualsNoCase(Settings().GetSettingString(kSection, key.c_str(), ""), "1") ? TRUE : FALSE;
}
