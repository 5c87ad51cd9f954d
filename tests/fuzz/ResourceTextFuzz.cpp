// Any bytes as a resource text file of the program folder: the parser reads it or
// refuses it with a reason, never crashes, hangs or reads outside the text, however
// deep its menus nest or whatever numbers, styles and texts its lines hold; what it
// reads is bounded by the text.

#include "platform/framework/Resources.h"
#include "tests/fuzz/FuzzSupport.h"

#include <cstdlib>
#include <string>
#include <string_view>

namespace {

size_t CountItems(const std::vector<MenuTemplateItem>& items, size_t limit)
{
    size_t count = items.size();
    for (const MenuTemplateItem& item : items) {
        FuzzCheck(item.text.size() <= limit);
        count += CountItems(item.items, limit);
    }
    return count;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    ParsedResources parsed;
    std::string error;
    if (!ParseResourceText(text, parsed, &error)) {
        FuzzCheck(!error.empty()); // a refusal says why
        return 0;
    }
    for (const DialogTemplate& dialog : parsed.dialogs) {
        FuzzCheck(dialog.caption.size() <= size && dialog.faceName.size() <= size + 16);
        for (const DialogItemTemplate& item : dialog.items)
            FuzzCheck(item.text.size() <= size);
        (void)dialog.FindItem(1);
    }
    for (const MenuTemplate& menu : parsed.menus)
        FuzzCheck(CountItems(menu.items, size) <= size);
    for (const auto& [id, string] : parsed.strings) {
        FuzzCheck(string.size() <= size);
        (void)FormatString(string, "one", "two");
    }
    size_t entries = 0;
    for (const AcceleratorTemplate& table : parsed.accelerators)
        entries += table.entries.size();
    for (const ToolBarTemplate& bar : parsed.toolbars)
        entries += bar.buttons.size();
    FuzzCheck(entries <= size);
    return 0;
}
