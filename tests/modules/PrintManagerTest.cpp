// What the print managers queue into the program's print list: form pages, page files,
// shown windows, and pages the module draws itself with print elements.

#include "tests/modules/ModuleHarness.h"

#include <cstring>
#include <gtest/gtest.h>

namespace {

std::string PagePath(CPrintItem* item)
{
    char path[kPagePathSize] = {};
    item->GetPagePath(path);
    return path;
}

std::string FormOf(CPrintItem* item)
{
    CFormCopy* copy = item->GetFormCopy();
    if (!copy)
        return "";
    char name[kModuleNameSize] = {};
    copy->GetFormManager()->GetFormName(name, copy->GetFormId());
    return name;
}

std::vector<std::string> Texts(CPrintItem* item)
{
    std::vector<std::string> texts;
    for (int32_t i = 0; i < item->GetElementCount(); ++i)
        texts.emplace_back(item->GetElement(i)->GetText());
    return texts;
}

bool Contains(const std::vector<std::string>& texts, const std::string& part)
{
    for (const std::string& text : texts)
        if (text.find(part) != std::string::npos)
            return true;
    return false;
}

// Elements come in page order, every page has its time stamp at the foot, and the
// item's page count is its last page.
void ExpectWellFormedPages(CPrintItem* item)
{
    ASSERT_EQ(item->GetType(), PRINTITEM_ELEMENTS);
    int32_t page = 1;
    int32_t stamps = 0;
    for (int32_t i = 0; i < item->GetElementCount(); ++i) {
        CPrintElement* element = item->GetElement(i);
        EXPECT_GE(element->GetPage(), page);
        page = element->GetPage();
        stamps += element->GetType() == PE_FOOTSTAMP;
        EXPECT_GE(element->GetLeft(), 1);
        EXPECT_LE(element->GetLeft() + element->GetWidth() - 1, 85); // 85 columns on a letter page
    }
    EXPECT_EQ(item->GetPageCount(), page);
    EXPECT_EQ(stamps, page);
    EXPECT_EQ(item->GetElement(item->GetElementCount()), nullptr);
    EXPECT_EQ(item->GetElement(-1), nullptr);
}

std::string DetailRows(const std::vector<std::tuple<int32_t, std::string, int64_t>>& rows)
{
    std::string list(1 + 140 * rows.size(), '\0');
    list[0] = char(rows.size());
    for (size_t i = 0; i < rows.size(); ++i) {
        char* row = list.data() + 1 + 140 * i;
        const auto& [date, text, amount] = rows[i];
        std::memcpy(row, &date, 4);
        std::memcpy(row + 4, text.data(), text.size());
        std::memcpy(row + 132, &amount, 8);
    }
    return list;
}

} // namespace

TEST(PrintManager, QueuesTheWholeReturn)
{
    CLoadedReturn loaded;
    ASSERT_TRUE(loaded.Ok());
    CFormManager* f = loaded.Federal();
    CPrintManager* print = loaded.federal.print;
    Enter(f, "USF1040", "TPFName", "Dana");
    Enter(f, "USF1040", "TPLName", "Reyes");
    for (const char* wages : {"30,000.00", "12,000.00"}) {
        CFormCopy* w2 = NewCopy(f, "USDW2");
        Enter(FieldOf(w2, "wages"), wages);
        Enter(FieldOf(w2, "wh"), "4,000.00");
    }
    EXPECT_EQ(print->GetFormManager(), f);

    print->QueueReturn();
    std::vector<std::string> forms;
    for (CPrintItem* item : loaded.host.printList)
        forms.push_back(item->GetType() == PRINTITEM_FORM ? FormOf(item) : "summary");
    EXPECT_EQ(forms, (std::vector<std::string>{"summary", "USF1040", "USDW2", "USDW2", "USWTAXCOMP"}));
    ASSERT_EQ(print->GetQueuedCount(), 5);
    for (int32_t i = 0; i < print->GetQueuedCount(); ++i) {
        EXPECT_EQ(print->GetQueuedItem(i), loaded.host.printList[size_t(i)]);
        EXPECT_EQ(print->GetQueuedItem(i)->GetPrintManager(), print);
    }
    EXPECT_EQ(print->GetQueuedItem(5), nullptr);

    // The summary page: the names, the figures, a picture of the print manager's and a
    // scan code.
    CPrintItem* summary = loaded.host.printList[0];
    ExpectWellFormedPages(summary);
    const std::vector<std::string> texts = Texts(summary);
    EXPECT_TRUE(Contains(texts, "Prepared for: Dana Reyes"));
    EXPECT_TRUE(Contains(texts, "Refund"));
    std::vector<WORD> types;
    for (int32_t i = 0; i < summary->GetElementCount(); ++i)
        types.push_back(summary->GetElement(i)->GetType());
    for (WORD type : {PE_FREEARIAL14, PE_GRIDPICTURE, PE_BARCODESTART, PE_BARCODEDATA, PE_BARCODE, PE_FOOTSTAMP})
        EXPECT_NE(std::find(types.begin(), types.end(), type), types.end()) << "element type " << type;
    EXPECT_GT(print->GetResourceSize("PRINTLOGO"), 0);
    EXPECT_TRUE(summary->GetElement(1)->TestStyle(PES_CENTER | PES_BOLD));

    // A worksheet prints marked as not for filing; a form page leaves its page count to
    // the program, which works it out from the layout.
    CPrintItem* worksheet = loaded.host.printList.back();
    EXPECT_TRUE(worksheet->TestFlag(PRINTFLAG_DONOTFILE));
    EXPECT_TRUE(worksheet->TestFlag(PRINTFLAG_MARKBOTTOM));
    CPrintItem* form = loaded.host.printList[1];
    EXPECT_FALSE(form->TestFlag(PRINTFLAG_DONOTFILE));
    EXPECT_EQ(form->GetPageCount(), 0);
    form->SetPageCount(2);
    EXPECT_EQ(form->GetPageCount(), 2);

    // Forgetting the queue: the count starts again.
    loaded.host.ClearPrintList();
    print->ResetQueue();
    EXPECT_EQ(print->GetQueuedCount(), 0);
    // One W-2 prints per copy; the return's form prints as a whole.
    EXPECT_TRUE(print->PrintsPerCopy(f->FindForm("USDW2")));
    EXPECT_FALSE(print->PrintsPerCopy(f->FindForm("USF1040")));
    print->QueueForm(CopyOf(f, "USDW2", 2));
    EXPECT_EQ(print->GetQueuedCount(), 2);
    print->QueueCopy(CopyOf(f, "USDW2", 2));
    EXPECT_EQ(print->GetQueuedItem(2)->GetFormCopy(), CopyOf(f, "USDW2", 2));
}

TEST(PrintManager, GroupsPagesAndWindows)
{
    CLoadedReturn loaded;
    ASSERT_TRUE(loaded.Ok());
    CPrintManager* print = loaded.federal.print;
    print->QueuePrintGroup("PrintEFileForms");
    ASSERT_EQ(print->GetQueuedCount(), 2); // the summary and Form 1040 (no W-2 yet)
    EXPECT_EQ(FormOf(print->GetQueuedItem(1)), "USF1040");
    print->QueuePrintGroup("NoSuchGroup");
    EXPECT_EQ(print->GetQueuedCount(), 2);

    print->QueueHtmlPage("Federal Instructions/PYComp.htm");
    CPrintItem* page = print->GetQueuedItem(2);
    EXPECT_EQ(page->GetType(), PRINTITEM_HTML);
    EXPECT_EQ(PagePath(page), "Federal Instructions/PYComp.htm");
    // The program makes a window for the page and counts its pages.
    HWND window = reinterpret_cast<HWND>(uintptr_t(0x1234));
    page->SetWindow(window);
    EXPECT_EQ(page->GetWindow(), window);
    // A path longer than the buffer is cut, not written past it.
    print->QueueHtmlPage(std::string(400, 'p').c_str());
    EXPECT_EQ(PagePath(print->GetQueuedItem(3)).size(), size_t(kPagePathSize - 1));

    print->QueueWindow(window);
    EXPECT_EQ(print->GetQueuedItem(4)->GetType(), PRINTITEM_WINDOW);
    EXPECT_EQ(print->GetQueuedItem(4)->GetWindow(), window);
    print->QueueWindow(nullptr);
    print->QueueHtmlPage("");
    EXPECT_EQ(print->GetQueuedCount(), 5);
    EXPECT_EQ(loaded.host.GetPrintItemCount(), 5);
}

TEST(PrintManager, BlankFormsAndResources)
{
    CLoadedReturn loaded;
    ASSERT_TRUE(loaded.Ok());
    CFormManager* f = loaded.Federal();
    CPrintManager* print = loaded.federal.print;
    // Pairs of texts, title then id, ended by an empty text.
    const auto pairs = [print](const char* name) {
        std::vector<std::pair<std::string, std::string>> list;
        const int32_t size = print->GetResourceSize(name);
        std::string block(size_t(size), '\x7f');
        EXPECT_TRUE(print->GetResource(name, block.data()));
        size_t at = 0;
        while (at < block.size() && block[at]) {
            const std::string title = block.c_str() + at;
            at += title.size() + 1;
            const std::string id = block.c_str() + at;
            at += id.size() + 1;
            list.emplace_back(title, id);
        }
        EXPECT_EQ(at, block.size() - 1);
        return list;
    };
    const auto blank = pairs("BLANKFORMS");
    ASSERT_EQ(blank.size(), 4u);
    EXPECT_EQ(blank[0].first, "Form 1040 - U.S. Individual Income Tax Return");
    EXPECT_EQ(blank[0].second, "USF1040");
    EXPECT_EQ(pairs("CONSUMERBLANKFORMS").front().second, "USDW2");
    EXPECT_EQ(print->GetResourceSize("NOSUCHBLOCK"), 0);
    char untouched = 'u';
    EXPECT_FALSE(print->GetResource("NOSUCHBLOCK", &untouched));
    EXPECT_EQ(untouched, 'u');

    // The picture is a placeable metafile: its key, a header checksum that agrees, and
    // a metafile header that gives the metafile's length in words.
    std::string logo(size_t(print->GetResourceSize("PRINTLOGO")), '\0');
    ASSERT_TRUE(print->GetResource("PRINTLOGO", logo.data()));
    const auto word = [&](size_t at) { return uint16_t(uint8_t(logo[at]) | uint8_t(logo[at + 1]) << 8); };
    EXPECT_EQ(word(0) | uint32_t(word(2)) << 16, 0x9AC6CDD7u);
    uint16_t sum = 0;
    for (size_t i = 0; i < 10; ++i)
        sum ^= word(2 * i);
    EXPECT_EQ(word(20), sum);
    EXPECT_EQ((word(28) | uint32_t(word(30)) << 16) * 2, logo.size() - 22);

    // A blank form: a copy of no return, every field empty, printed from the layout.
    print->QueueBlankForm("USF1040");
    print->QueueBlankForm("USF1040");
    print->QueueBlankForm("NOSUCHFORM");
    ASSERT_EQ(print->GetQueuedCount(), 2);
    CFormCopy* copy = print->GetQueuedItem(0)->GetFormCopy();
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(print->GetQueuedItem(1)->GetFormCopy(), copy);
    EXPECT_EQ(copy->GetCopyNumber(), 0);
    EXPECT_EQ(copy->GetFormManager(), f);
    const WORD form = f->FindForm("USF1040");
    EXPECT_EQ(copy->GetFormId(), form);
    CFormField* field = copy->GetField(f->FindField(form, "SSN", 0));
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(TextOf(field), "");
    EXPECT_EQ(field->GetCopy(), copy);
    EXPECT_EQ(copy->GetField(0), nullptr);
    EXPECT_EQ(copy->GetField(f->GetFieldCount(form) + 1), nullptr);
    // The return itself is untouched.
    EXPECT_EQ(f->GetCopyCount(form), 1);
}

TEST(PrintManager, LineItemDetails)
{
    CLoadedReturn loaded;
    ASSERT_TRUE(loaded.Ok());
    CFormManager* f = loaded.Federal();
    CPrintManager* print = loaded.federal.print;
    // Nothing has details: nothing is queued.
    print->QueueReturnDetails();
    EXPECT_EQ(print->GetQueuedCount(), 0);

    NewCopy(f, "USSchA");
    CFormField* gifts = FieldOf(f, "USSchA", "CASHCON");
    loaded.host.entries[CTestHost::DetailName("DL", gifts)] =
        DetailRows({{733'000, "Food bank", 250'00}, {0, "Church", 1'000'00}});
    loaded.host.entries[CTestHost::DetailName("DN", gifts)] = "Receipts kept";
    print->QueueReturnDetails();
    ASSERT_EQ(print->GetQueuedCount(), 1);
    CPrintItem* details = print->GetQueuedItem(0);
    ExpectWellFormedPages(details);
    std::vector<std::string> texts = Texts(details);
    EXPECT_TRUE(Contains(texts, "Schedule A - Gifts by cash or check"));
    EXPECT_TRUE(Contains(texts, "11/21/2007  Food bank"));
    EXPECT_TRUE(Contains(texts, "1,250.00"));
    EXPECT_TRUE(Contains(texts, "Note: Receipts kept"));

    print->QueueCopyDetails(CopyOf(f, "USF1040")); // a copy without details
    EXPECT_EQ(print->GetQueuedCount(), 1);
    print->QueueCopyDetails(CopyOf(f, "USSchA"));
    EXPECT_EQ(print->GetQueuedCount(), 2);

    // The rows the details dialog hands over: a count byte that claims more rows than
    // the bytes hold prints only the whole rows.
    std::string rows = DetailRows({{0, "First", 1'00}, {0, "Second", 2'00}});
    rows[0] = char(200);
    print->QueueFieldDetails(gifts, rows.data(), int32_t(rows.size()), "");
    texts = Texts(print->GetQueuedItem(2));
    EXPECT_TRUE(Contains(texts, "Second"));
    EXPECT_TRUE(Contains(texts, "3.00"));
    // Many rows run onto further pages.
    std::vector<std::tuple<int32_t, std::string, int64_t>> many;
    for (int i = 0; i < 120; ++i)
        many.emplace_back(0, "Row " + std::to_string(i), 1'00);
    rows = DetailRows(many);
    print->QueueFieldDetails(gifts, rows.data(), int32_t(rows.size()), "note");
    ExpectWellFormedPages(print->GetQueuedItem(3));
    EXPECT_EQ(print->GetQueuedItem(3)->GetPageCount(), 3);
}

TEST(PrintManager, TheStatePrintsFromItsOwnLibrary)
{
    CLoadedReturn loaded(true);
    ASSERT_TRUE(loaded.Ok());
    CPrintManager* print = loaded.state.print;
    EXPECT_EQ(print->GetFormManager(), loaded.State());
    print->QueueReturn();
    ASSERT_EQ(print->GetQueuedCount(), 2);
    EXPECT_EQ(print->GetQueuedItem(0)->GetType(), PRINTITEM_ELEMENTS);
    EXPECT_EQ(FormOf(print->GetQueuedItem(1)), "CA540");
    EXPECT_TRUE(Contains(Texts(print->GetQueuedItem(0)), "2007 California Income Tax Return Summary"));
}
