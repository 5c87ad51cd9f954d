// Any bytes as a form's layout entry of a module archive: the reader walks only whole
// records inside the bytes and reads their texts within their fields; every page of a
// copy bound to it is drawn as the printout draws it, whatever boxes, lines, fonts and
// names the records hold, without overflow or a read outside the layout.

#include "core/FormLayout.h"
#include "forms/FormPageRenderer.h"
#include "forms/LayoutBinding.h"
#include "modules/kit/ModuleFormManager.h"
#include "platform/testing/TestDC.h"
#include "tests/fuzz/FuzzSupport.h"

#include <algorithm>
#include <cstdlib>
#include <string_view>

using namespace modulekit;

namespace {

constexpr ChoiceDef kChoices[] = {{"A", "First"}, {"B", "Second"}, {nullptr, nullptr}};
constexpr FieldDef kFields[] = {
    {.name = "Money", .type = FIELD_MONEY},
    {.name = "Count", .type = FIELD_INTEGER},
    {.name = "When", .type = FIELD_DATE},
    {.name = "Mark", .type = FIELD_CHECK},
    {.name = "One", .type = FIELD_GROUPCHECK, .group = 1},
    {.name = "Name", .type = FIELD_TEXT, .rows = 3},
    {.name = "Pick", .type = FIELD_CHOICE, .choices = kChoices},
    {},
};
constexpr FormDef kForms[] = {
    {.name = "FORM", .title = "Form", .description = "A form", .kinds = FORMKIND_FORM, .order = 1, .maxCopies = 1,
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

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const FormLayout layout = ReadFormLayout(bytes);
    size_t end = 0;
    for (const LayoutItem& item : layout.items) {
        FuzzCheck(item.offset == end);
        end += LayoutRecordSize(bytes, item.offset);
        FuzzCheck(item.name.size() <= kLayoutNameField && item.group.size() <= kLayoutCaptionField);
        FuzzCheck(item.text.size() <= kLayoutMaxDrawnText);
        FuzzCheck(item.BoxTop() >= item.BoxBottom());
        (void)item.IsExitPlace();
    }
    FuzzCheck(end <= size);

    static CModuleFormManager module(kModule);
    static CFormCopy* copy = module.CreateCopy(1, 0, 0);
    const LayoutBinding binding = BindLayoutFields(layout, copy, 1, &module);
    const int pages = layout.PageCount();
    FuzzCheck(pages >= 0);
    CTestDC dc(800, 1000, 96, true);
    for (int page = 1; page <= std::min(pages, 3); ++page) {
        DrawFormPageBand(&dc, layout, binding, page);
        dc.ClearCalls();
    }
    return 0;
}
