// Every text of every stand-in form, drawn as the user sees it (the form window at each
// zoom level, in a window the size of the forms view and of the window view's pane;
// natural size is also what a screen at twice the scale shows, whose windows are half
// as wide in the toolkit's units) and as it prints: no text runs into another or across
// a rule, every text keeps a clear gap from the next text and from every rule (a value
// from its own box's edges too), and no two words of a text are drawn without a gap
// between them.

#include "core/Helpers.h"
#include "core/ModuleManager.h"
#include "core/SettingsStore.h"
#include "core/TaxModule.h"
#include "forms/FormDrawing.h"
#include "forms/FormFieldRules.h"
#include "forms/FormPageRenderer.h"
#include "platform/draw/ImageDC.h"
#include "platform/testing/TestDC.h"
#include "tests/forms/FormWndTesting.h"
#include "tests/modules/ModuleHarness.h"
#include "ui/Messages.h"

#include <algorithm>
#include <cstring>
#include <set>

namespace {

std::string Describe(const DrawCall& text)
{
    return "\"" + text.text + "\" at " + std::to_string(text.bounds.left) + "," + std::to_string(text.bounds.top);
}

// Texts whose cells overlap, and texts a rule runs through.
std::vector<std::string> Collisions(const CTestDC& dc)
{
    std::vector<DrawCall> texts;
    std::vector<CRect> rules;
    for (const DrawCall& call : dc.Calls()) {
        if (call.op == "text" && call.text.find_first_not_of(' ') != std::string::npos)
            texts.push_back(call);
        else if ((call.op == "stroke" || call.op == "fill") &&
                 std::min(call.bounds.Width(), call.bounds.Height()) <= 3 &&
                 std::max(call.bounds.Width(), call.bounds.Height()) >= 8)
            rules.push_back(call.bounds); // thin pens draw as fills
    }
    std::vector<std::string> found;
    for (size_t a = 0; a < texts.size(); ++a) {
        const CRect& cell = texts[a].bounds;
        // A cell holds its font's leading above the letters: a fifth of it may touch.
        const int slack = std::max(1, cell.Height() / 5);
        for (size_t b = a + 1; b < texts.size(); ++b) {
            CRect both;
            if (both.IntersectRect(cell, texts[b].bounds) && both.Height() > slack && both.Width() > 1)
                found.push_back(Describe(texts[a]) + " runs into " + Describe(texts[b]));
        }
        // A mark's "X" is centred on its square with room to spare: the square's edges
        // cross its cell, never its letter.
        if (texts[a].text == "X")
            continue;
        for (const CRect& rule : rules) {
            const bool horizontal = rule.Width() > rule.Height();
            const bool across = horizontal ? rule.top > cell.top + slack && rule.bottom < cell.bottom - slack / 2 &&
                                                 rule.left < cell.right - 1 && rule.right > cell.left + 1
                                           : rule.left > cell.left + 1 && rule.right < cell.right - 1 &&
                                                 rule.top < cell.bottom - slack && rule.bottom > cell.top + slack;
            if (across)
                found.push_back("a rule at " + std::to_string(rule.left) + "," + std::to_string(rule.top) +
                                " runs through " + Describe(texts[a]));
        }
    }
    return found;
}

bool IsLeader(const DrawCall& text)
{
    return text.text.find_first_not_of(" .") == std::string::npos;
}

// How far apart two areas are: the larger of the clear widths across and down
// (negative when they overlap both ways).
int Clearance(const CRect& a, const CRect& b)
{
    const int across = std::max(b.left - a.right, a.left - b.right);
    const int down = std::max(b.top - a.bottom, a.top - b.bottom);
    return std::max(across, down);
}

// Texts closer to another text or to a rule than a clear gap: beside another text on
// its line half an em (a run of leader dots a quarter), above or below one an eighth;
// from a rule (a line, a box's edge, a shape's outline) a tenth of an em. Never less
// than two of the screen's pixels (`pixel` device units) beside a text, one anywhere
// else. Values stand inside their boxes with that margin too.
std::vector<std::string> Crowded(const CTestDC& dc, int pixel)
{
    struct Text
    {
        CRect ink;
        const DrawCall* call;
    };
    // The pieces of one drawing call, and the area round them all.
    struct Rule
    {
        CRect bounds;
        std::vector<CRect> pieces;
    };
    std::vector<Text> texts;
    std::vector<Rule> rules;
    // A rule is a stroke or a fill no wider than a printed line.
    const int thin = 3 * pixel;
    for (const DrawCall& call : dc.Calls()) {
        if (call.op == "text" && call.text.find_first_not_of(' ') != std::string::npos) {
            texts.push_back({call.ink, &call});
        } else if (call.op == "fill" && std::min(call.bounds.Width(), call.bounds.Height()) <= thin) {
            rules.push_back({call.bounds, {call.bounds}});
        } else if (call.op == "stroke") {
            // Straight edges as they are, slanted ones (curves) a pixel at a time.
            Rule& rule = rules.emplace_back();
            const int half = std::max(1, call.penWidth / 2);
            const auto add = [&](CPoint a, CPoint b) {
                CRect piece(std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y));
                piece.InflateRect(half, half);
                rule.bounds.UnionRect(rule.bounds, piece);
                rule.pieces.push_back(piece);
            };
            for (const std::vector<CPoint>& outline : call.outlines)
                for (size_t i = 1; i < outline.size(); ++i) {
                    const CPoint a = outline[i - 1], b = outline[i];
                    if (a.x == b.x || a.y == b.y) {
                        add(a, b);
                        continue;
                    }
                    const int steps = std::max(std::abs(b.x - a.x), std::abs(b.y - a.y));
                    for (int k = 0; k <= steps; ++k) {
                        const CPoint at(a.x + (b.x - a.x) * k / steps, a.y + (b.y - a.y) * k / steps);
                        add(at, at);
                    }
                }
        }
    }
    std::vector<std::string> found;
    for (size_t a = 0; a < texts.size(); ++a) {
        const Text& text = texts[a];
        const int em = text.call->fontHeight;
        for (size_t b = a + 1; b < texts.size(); ++b) {
            const Text& other = texts[b];
            const int larger = std::max(em, other.call->fontHeight);
            const bool sameLine = std::min(text.ink.bottom, other.ink.bottom) > std::max(text.ink.top, other.ink.top);
            const bool leader = IsLeader(*text.call) || IsLeader(*other.call);
            const int need = sameLine ? std::max(2 * pixel, larger / (leader ? 4 : 2)) : std::max(pixel, larger / 8);
            const int gap = Clearance(text.ink, other.ink);
            if (gap < need)
                found.push_back(Describe(*text.call) + " is " + std::to_string(gap) + " from " + Describe(*other.call) +
                                " (needs " + std::to_string(need) + ")");
        }
        const int need = std::max(pixel, em / 10);
        for (const Rule& rule : rules) {
            if (Clearance(text.ink, rule.bounds) >= need)
                continue;
            for (const CRect& piece : rule.pieces) {
                const int gap = Clearance(text.ink, piece);
                if (gap < need) {
                    found.push_back(Describe(*text.call) + " is " + std::to_string(gap) + " from a rule at " +
                                    std::to_string(piece.left) + "," + std::to_string(piece.top) + " (needs " +
                                    std::to_string(need) + ")");
                    break;
                }
            }
        }
    }
    return found;
}

// Blanks between two words that do not leave a gap of at least a sixth of an em (about
// two thirds of a blank of the proportional face, two pixels at the least) free of ink
// across the letters' lower half: the words run together. (The letters of a word
// stand a pixel apart or less.)
std::vector<std::string> WordsRunTogether(const CTestDC& dc, const CBitmap& picture)
{
    const auto light = [](COLORREF c) {
        return c == CLR_NONE || (GetRValue(c) > 160 && GetGValue(c) > 160 && GetBValue(c) > 160);
    };
    std::vector<std::string> found;
    for (const DrawCall& call : dc.TextCalls()) {
        const std::string& t = call.text;
        // The lower half of the letters above the base line: clear of the leading above
        // and of a box's edge below.
        const int top = call.origin.y - (call.origin.y - call.bounds.top) / 2;
        const auto clear = [&](int x) {
            for (int y = top; y < call.origin.y; ++y)
                if (!light(picture.GetPixel(x, y)))
                    return false;
            return true;
        };
        const int needed = std::max(2, call.fontHeight / 6);
        for (size_t i = 1; i + 1 < t.size(); ++i) {
            if (t[i] != ' ' || t[i - 1] == ' ' || t[i + 1] == ' ' || t[i - 1] == '.' || t[i + 1] == '.')
                continue;
            // The run of clear columns through the blank's middle, within the letters
            // either side.
            const int middle = (call.xs[i] + call.xs[i + 1]) / 2;
            const int end = i + 2 < t.size() ? call.xs[i + 2] : call.bounds.right;
            int gap = 0;
            for (int x = middle; x >= call.xs[i - 1] && clear(x); --x)
                ++gap;
            for (int x = middle + 1; gap > 0 && x < end && clear(x); ++x)
                ++gap;
            if (gap < needed) {
                const size_t before = t.rfind(' ', i - 1);
                const size_t from = before == std::string::npos ? 0 : before + 1;
                const size_t to = std::min(t.find(' ', i + 1), t.size());
                found.push_back("\"" + t.substr(from, to - from) + "\" at " + std::to_string(call.xs[i]) + "," +
                                std::to_string(call.bounds.top) + " (" + std::to_string(gap) + " clear of " +
                                std::to_string(needed) + ")");
            }
        }
    }
    return found;
}

class FormTextFitTest : public FormWndTest
{
protected:
    struct Form
    {
        BYTE module;
        WORD id;
        std::string name;
        CFormCopy* copy;
    };

    // Every form of every loaded module that has a layout, with a copy to show.
    std::vector<Form> LaidOutForms()
    {
        std::vector<Form> forms;
        for (int m = 0; m < theModuleManager.GetModuleCount(); ++m) {
            CTaxModule* module = theModuleManager.GetModule(m + 1);
            CFormManager* manager = module ? module->GetFormManager() : nullptr;
            if (!manager)
                continue;
            for (WORD id = 1; id <= manager->GetFormCount(); ++id) {
                FormLayout layout;
                if (!LoadFormLayout(module, id, layout)) {
                    // A form without a layout of its own is not shown; one whose layout the
                    // build wrote damaged would be left out of these checks unseen.
                    const std::string problem = module->GetFormLayoutProblem(id);
                    EXPECT_EQ(problem.find("damaged"), std::string::npos) << module->GetFormName(id) << ": " << problem;
                    continue;
                }
                CFormCopy* copy = manager->GetCopyAt(id, 1);
                if (!copy)
                    copy = manager->CreateCopy(id, 1, 0);
                if (copy)
                    forms.push_back({BYTE(m + 1), id, module->GetFormName(id), copy});
                else
                    ADD_FAILURE() << "no copy of " << module->GetFormName(id) << " to show";
            }
        }
        return forms;
    }

    void Expect(const std::vector<std::string>& faults, const std::string& what, const std::string& where)
    {
        EXPECT_TRUE(faults.empty()) << where << ": " << faults.size() << " " << what << ", the first "
                                    << (faults.empty() ? "" : faults.front());
    }

    // The whole form in the window's mapping, on a recording and on a picture alike.
    void CheckScreen(const Form& form, const std::string& where)
    {
        CTestDC probe;
        wnd.PrepareMapping(probe, false);
        CPoint corner(wnd.GetLayout().width, wnd.GetLayout().height);
        probe.LPtoDP(&corner);
        const int width = std::abs(int(corner.x)) + 20, height = std::abs(int(corner.y)) + 20;
        CTestDC calls(CTestDC::RealFonts{}, width, height);
        CImageDC picture(width, height);
        for (CDC* dc : {static_cast<CDC*>(&calls), static_cast<CDC*>(&picture)}) {
            wnd.PrepareMapping(*dc, false);
            wnd.DrawRecords(*dc);
        }
        Expect(Collisions(calls), "texts run into others", form.name + " " + where);
        Expect(WordsRunTogether(calls, picture.Bitmap()), "words run together", form.name + " " + where);
        Expect(Crowded(calls, 1), "texts crowded", form.name + " " + where);
    }

    void CheckPaper(const Form& form)
    {
        CTaxModule* module = theModuleManager.GetModule(form.module);
        const int pages = FormPageCount(nullptr, module, form.copy);
        for (int page = 1; page <= pages; ++page) {
            CTestDC calls(CTestDC::RealFonts{}, 2550, 3300, 300);
            CImageDC picture(2550, 3300, RGB(255, 255, 255), 300);
            for (CDC* dc : {static_cast<CDC*>(&calls), static_cast<CDC*>(&picture)}) {
                dc->SetMapMode(MM_ANISOTROPIC);
                dc->SetViewportExt(2550, 3300);
                RenderFormPage(dc, module, form.copy, page, TRUE);
            }
            const std::string where = form.name + " printed, page " + std::to_string(page);
            Expect(Collisions(calls), "texts run into others", where);
            Expect(WordsRunTogether(calls, picture.Bitmap()), "words run together", where);
            Expect(Crowded(calls, 300 / 96), "texts crowded", where);
        }
    }
};

} // namespace

TEST_F(FormTextFitTest, TextsKeepTheirRoomAndTheirWordGapsAtEveryZoomLevelAndInPrint)
{
    EnterSampleReturn(Forms());
    wnd.EnableZoom();
    const std::vector<Form> forms = LaidOutForms();
    ASSERT_GE(forms.size(), 15u);
    // The forms view's form window, and wider ones up to the window view's pane: at
    // half-way and fit width the scale follows the width.
    const CRect formsView = wnd.GetWindowRect();
    struct Case
    {
        int zoom;
        int width;
    };
    std::vector<Case> cases{{0, formsView.Width()}};
    for (int zoom : {1, 2})
        for (int width : {formsView.Width(), 1100, 1240})
            cases.push_back({zoom, width});
    for (const Form& form : forms) {
        FormLocator locator{form.module, 1, form.id, form.copy->GetCopyNumber(), 0};
        wnd.SetLocator(&locator);
        wnd.LoadForm();
        for (const Case& c : cases) {
            Settings().WriteSettingInt("DATA", "FORMZOOMLEVEL", c.zoom);
            wnd.SetWindowPos(nullptr, 0, 0, c.width, formsView.Height(), SWP_NOMOVE | SWP_NOZORDER);
            CheckScreen(form,
                        "at zoom " + std::to_string(c.zoom) + " in a window " + std::to_string(c.width) + " wide");
        }
        CheckPaper(form);
        wnd.SendMessage(UWM_UNLOADFORM, 1);
    }
}

// Schedule A's section headings, printed: each is as large as the others ("Job Expenses
// and Certain Miscellaneous Deductions" was a point smaller to fit its column).
TEST_F(FormTextFitTest, ScheduleAsSectionHeadingsPrintAlike)
{
    EnterSampleReturn(Forms());
    CFormCopy* scheduleA = Copy("USSchA"); // made for the W-2's state income tax
    ASSERT_TRUE(scheduleA);
    CTaxModule* federal = theModuleManager.GetModule(1);
    CTestDC calls(CTestDC::RealFonts{}, 2550, 3300, 300);
    calls.SetMapMode(MM_ANISOTROPIC);
    calls.SetViewportExt(2550, 3300);
    RenderFormPage(&calls, federal, scheduleA, 1, TRUE);
    // The headings: the bold lines that start the left column.
    int column = INT32_MAX;
    for (const DrawCall& call : calls.TextCalls())
        if (call.fontWeight == FW_BOLD)
            column = std::min(column, int(call.bounds.left));
    std::set<int> heights;
    std::string lines;
    for (const DrawCall& call : calls.TextCalls())
        if (call.fontWeight == FW_BOLD && std::abs(call.bounds.left - column) <= 2) {
            heights.insert(call.fontHeight);
            lines += " \"" + call.text + "\" " + std::to_string(call.fontHeight);
        }
    EXPECT_GE(lines.size(), 200u) << lines;
    EXPECT_EQ(heights.size(), 1u) << "headings printed in " << heights.size() << " sizes:" << lines;
}

namespace {

// The longest value the field takes: a text as long as its editor lets it be typed,
// the widest of its bounds, a full date, every choice's longest value.
void FillLongest(CFormField& field, const LayoutItem& item)
{
    switch (field.GetType()) {
    case FIELD_MONEY: {
        const int64_t low = field.GetMoneyMin(), high = field.GetMoneyMax();
        field.SetMoney(FormatMoney(0, low).size() > FormatMoney(0, high).size() ? low : high);
        break;
    }
    case FIELD_INTEGER: {
        const int32_t low = field.GetIntegerMin(), high = field.GetIntegerMax();
        field.SetInteger(std::to_string(low).size() > std::to_string(high).size() ? low : high);
        break;
    }
    case FIELD_DECIMAL:
        field.SetDecimal(std::max(std::abs(field.GetDecimalMin()), field.GetDecimalMax()) == field.GetDecimalMax()
                             ? field.GetDecimalMax()
                             : field.GetDecimalMin());
        break;
    case FIELD_DATE:
        field.SetDateText("09/30/2005");
        break;
    case FIELD_SSN:
        field.SetText("888-88-8888");
        break;
    case FIELD_EIN:
        field.SetText("88-8888888");
        break;
    case FIELD_PHONE:
        field.SetText("(888)888-8888");
        break;
    case FIELD_CHOICE:
    case FIELD_CHOICELABEL: {
        int32_t longest = -1;
        size_t length = 0;
        for (int32_t k = 0; k < field.GetChoiceCount(); ++k) {
            char value[kChoiceValueSize] = {};
            field.GetChoiceValue(k, value, sizeof value);
            if (std::strlen(value) > length) {
                length = std::strlen(value);
                longest = k;
            }
        }
        if (longest >= 0)
            field.SetChoiceIndex(longest);
        break;
    }
    case FIELD_TEXT:
        field.SetText(std::string(size_t(MakeEditorSetup(field, item).limit), 'W').c_str());
        break;
    default:
        break;
    }
}

} // namespace

// Every entry and list of every form holding the longest value its field takes, printed:
// each value lies inside its box (a dependent's date of birth ran out of line 6c's
// column at both ends).
TEST_F(FormTextFitTest, EveryPrintedValueFitsItsBoxWithTheLongestEntryItsFieldTakes)
{
    for (const Form& form : LaidOutForms()) {
        CTaxModule* module = theModuleManager.GetModule(form.module);
        FormLayout layout;
        ASSERT_TRUE(LoadFormLayout(module, form.id, layout));
        const LayoutBinding binding = BindLayoutFields(layout, form.copy, form.id, module->GetFormManager());
        for (size_t i = 0; i < layout.items.size(); ++i)
            if (CFormField* field = binding.FieldOf(i);
                field && (layout.items[i].type == kLayoutEntry || layout.items[i].type == kLayoutChoice))
                FillLongest(*field, layout.items[i]);
        const int pages = FormPageCount(nullptr, module, form.copy);
        for (int page = 1; page <= pages; ++page) {
            CTestDC calls(CTestDC::RealFonts{}, 2550, 3300, 300);
            calls.SetMapMode(MM_ANISOTROPIC);
            calls.SetViewportExt(2550, 3300);
            // As filled: the calculation would put its own figures over the longest ones.
            DrawCalculatedFormPage(&calls, module, form.copy, page, TRUE);
            const std::vector<DrawCall> texts = calls.TextCalls();
            const PageBand band = FormPageBand(layout, page);
            size_t next = 0; // the values are drawn in the layout's order
            std::string outside;
            int checked = 0;
            for (size_t i = 0; i < layout.items.size(); ++i) {
                const LayoutItem& item = layout.items[i];
                CFormField* field = binding.FieldOf(i);
                if (!field || !item.visible || item.IsExitPlace() || !band.Holds(item.top) ||
                    (item.type != kLayoutEntry && item.type != kLayoutChoice))
                    continue;
                const std::string text = item.type == kLayoutChoice
                                             ? ChoiceValueText(field)
                                             : FormatEntryValue(field, item, FormSurface::Paper).text;
                if (text.empty())
                    continue;
                const auto drawn = std::find_if(texts.begin() + std::ptrdiff_t(next), texts.end(),
                                                [&](const DrawCall& call) { return call.text == text; });
                if (drawn == texts.end()) {
                    ADD_FAILURE() << form.name << " page " << page << ": " << item.name << " \"" << text
                                  << "\" is not printed";
                    continue;
                }
                next = size_t(drawn - texts.begin()) + 1;
                CPoint edges[2] = {CPoint(item.left, 0), CPoint(item.left + item.width, 0)};
                calls.LPtoDP(edges, 2);
                const int left = std::min(edges[0].x, edges[1].x), right = std::max(edges[0].x, edges[1].x);
                ++checked;
                if (drawn->bounds.left < left || drawn->bounds.right > right)
                    outside += " " + item.name + " \"" + text + "\" at " + std::to_string(drawn->bounds.left) + ".." +
                               std::to_string(drawn->bounds.right) + " in " + std::to_string(left) + ".." +
                               std::to_string(right) + ";";
            }
            EXPECT_TRUE(outside.empty()) << form.name << " page " << page << ":" << outside;
            if (form.name == "USF1040" && page == 1) {
                EXPECT_GE(checked, 40) << "values checked on Form 1040";
            }
        }
    }
}
