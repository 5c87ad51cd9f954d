// Painting the first page of Form 1040 of a filled-in return in a form window (every
// record read from the layout, bound to its field, its value formatted, its state
// coloured, its text fitted to the scale), against the drawing layer drawing the same
// records without the form logic: the same fonts, texts, values, lines and shapes,
// decided once beforehand and only drawn in the loop. The form window should cost at
// most 1.5 times the plain drawing.

#include "bench/BenchSupport.h"
#include "core/ModuleManager.h"
#include "core/TaxModule.h"
#include "forms/FormDrawing.h"
#include "forms/FormWnd.h"
#include "platform/draw/ImageDC.h"
#include "ui/Messages.h"
#include "ui/SkinResources.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

// The first page at natural size on a 96-dpi screen: 11200 layout units and the margin.
constexpr int kWidth = 700;
constexpr int kHeight = 820;

// Looks the field up by name in the copy's own form. When GetField returns null nothing is entered
// and nothing is reported, so a mistyped name simply leaves the entry out. The occurrence picks
// one among fields that share a name.
void Enter(CFormCopy* copy, const char* name, const char* text, WORD occurrence = 0)
{
    CFormManager* forms = copy->GetFormManager();
    if (CFormField* field = copy->GetField(forms->FindField(copy->GetFormId(), name, occurrence))) {
        field->SetText(text);
        field->SetFlag(FLD_ENTRYMARK, TRUE);
        // Called last, so that whatever it sets off finds both the new text and the entry mark in
        // place.
        field->Changed();
    }
}

// One drawing operation of the plain path, decided before the loop.
struct PlainOp
{
    // Text and Line have drawing code of their own in DrawingLayerOnly; the other kinds share the
    // path that makes a pen.
    enum Kind
    {
        Text,
        Rectangle,
        Line,
        Ellipse,
        RoundRect,
    } kind = Text;
    // For a Line this holds the two end points, start in left and top, end in right and bottom, so
    // it need not be a well-formed rectangle.
    CRect box;
    LOGFONT font;
    std::string text;
    UINT format = 0;
    COLORREF color = 0;
    int penWidth = 0;
};

struct Setup
{
    // Declared before wnd because members are destroyed in reverse order: the form window goes
    // before its parent.
    CWnd top;
    CFormWnd wnd;
    std::vector<PlainOp> plain;
};

// The plain drawing of the records the window draws on its first page.
std::vector<PlainOp> PlainOps(const FormLayout& layout, const LayoutBinding& binding)
{
    std::vector<PlainOp> ops;
    const LOGFONT value = MakeValueFont(FormSurface::Screen, false);
    for (size_t i = 0; i < layout.items.size(); ++i) {
        const LayoutItem& item = layout.items[i];
        // Vertical positions fall below zero going down the page, so a top under
        // -kLayoutPageHeight belongs to a later page.
        if (item.top < -kLayoutPageHeight || !item.visible)
            continue;
        // A new operation for each record, so no text, colour or pen width carries over from the
        // one before.
        PlainOp op;
        op.box = RecordRect(item);
        MakeLayoutFont(item.font, 0, FormSurface::Screen, false, op.font);
        switch (item.type) {
        case kLayoutText:
            op.text = item.text;
            op.format = item.align | DT_WORDBREAK | DT_NOPREFIX;
            ops.push_back(op);
            if (item.leaderX > 0) {
                PlainOp leader = op;
                leader.box = CRect(item.left + item.width, item.top, item.leaderX - 90, item.top + item.height);
                leader.text.clear();
                // One " ." for every 45 units between the text's right edge and leaderX. With left
                // 1000, width 2000 and leaderX 5250 the gap is 2250, which gives 50 of them in a
                // box from 3000 to 5160. A gap under 45 gives an empty text.
                for (int k = 0; k < (item.leaderX - item.left - item.width) / 45; ++k)
                    leader.text += " .";
                leader.format = DT_RIGHT | DT_SINGLELINE | DT_NOPREFIX;
                ops.push_back(leader);
            }
            break;
        case kLayoutEntry:
            // The border goes into the list ahead of the value, so the value is drawn over it. A
            // record with no bound field adds its border at most.
            if (item.border) {
                op.kind = PlainOp::Rectangle;
                ops.push_back(op);
            }
            if (CFormField* field = binding.FieldOf(i)) {
                const EntryValue shown = FormatEntryValue(field, item, FormSurface::Screen);
                // The same operation is used again after the border, so the kind has to be set
                // back, and the value font replaces the record's own.
                op.kind = PlainOp::Text;
                op.font = value;
                op.text = shown.text;
                op.format = shown.format;
                op.color = FieldStateColor(field);
                ops.push_back(op);
            }
            break;
        case kLayoutLine:
            op.kind = PlainOp::Line;
            op.box = CRect(item.left, item.top, item.toX, item.toY);
            ops.push_back(op);
            break;
        case kLayoutRadio:
        case kLayoutCheck: {
            // Heights can be negative, since down is negative; the mark is a square of the
            // absolute height, drawn 40 units in on each side. With left 500, top -1000 and height
            // -240 the box is 540, -1040, 700, -1200, and the label starts at 740.
            const int side = std::abs(item.height);
            op.kind = item.type == kLayoutRadio ? PlainOp::Ellipse : PlainOp::Rectangle;
            op.box = CRect(item.left + 40, item.top - 40, item.left + side - 40, item.top - side + 40);
            ops.push_back(op);
            op.kind = PlainOp::Text;
            op.box = CRect(item.left + side, item.top, item.left + item.width, item.top + item.height);
            op.text = item.text;
            op.format = DT_VCENTER | DT_WORDBREAK | DT_NOPREFIX;
            ops.push_back(op);
            break;
        }
        case kLayoutShape:
            op.kind = item.shapeKind == 2 || item.shapeKind == 3   ? PlainOp::Ellipse
                      : item.shapeKind == 4 || item.shapeKind == 5 ? PlainOp::RoundRect
                                                                   : PlainOp::Rectangle;
            // Only shapes set a pen width; borders and the radio and check marks keep 0.
            op.penWidth = item.penWidth * 15;
            ops.push_back(op);
            break;
        // A record type without a case adds nothing here, so if the window draws it, its cost
        // counts on the window's side alone.
        default:
            break;
        }
    }
    return ops;
}

// Held by a pointer at file scope so that main can destroy the windows before it returns, and can
// tell whether any benchmark built them.
std::unique_ptr<Setup> g_setup;

// Built on the first call and shared by both benchmarks, which call it ahead of their loops, so
// the loading is not timed. A failed load ends the program with status 1.
Setup& TheSetup()
{
    if (!g_setup) {
        LoadBenchModules("forms");
        if (!LoadSkinResources()) {
            std::fprintf(stderr, "The skin's pictures did not load from %s\n", Places::Program().c_str());
            std::exit(1);
        }
        CFormManager* f = theModuleManager.GetFederal()->GetFormManager();
        const WORD form = f->FindForm("USF1040");
        CFormCopy* copy = f->GetCopy(form, 1);
        // Entered before the form is loaded and before PlainOps formats the values, so both paths
        // show the filled-in return.
        const char* entries[][2] = {{"TPFName", "Dana"},
                                    {"TPLName", "Reyes"},
                                    {"SSN", "123-45-6789"},
                                    {"SPFName", "Kim"},
                                    {"SPLName", "Reyes"},
                                    {"SPSSN", "987-65-4321"},
                                    {"Address", "1200 Harbor St"},
                                    {"City", "Sacramento"},
                                    {"State", "CA"},
                                    {"Zip", "95814"},
                                    {"L7", "52,000.00"},
                                    {"L8a", "310.00"},
                                    {"L8b", "250.00"},
                                    {"L21", "1,000.00"},
                                    {"FS2", "1"}};
        for (const auto& entry : entries)
            Enter(copy, entry[0], entry[1]);
        Enter(copy, "DepName", "Alex Reyes", 1);

        g_setup = std::make_unique<Setup>();
        Setup* s = g_setup.get();
        s->top.CreateEx(0, nullptr, "Forms", WS_OVERLAPPEDWINDOW, CRect(0, 0, kWidth + 40, kHeight + 60), nullptr, 0);
        s->wnd.SetHostKind(CFormWnd::kFormsViewHost);
        s->wnd.Create(WS_VISIBLE, CRect(0, 0, kWidth, kHeight), &s->top, 1000);
        FormLocator locator{1, 1, form, 1, 0};
        s->wnd.SetLocator(&locator);
        s->wnd.LoadForm();
        // Has to follow LoadForm: the list is made from the layout and binding the window itself
        // loaded, which keeps the two paths on the same records.
        s->plain = PlainOps(s->wnd.GetLayout(), s->wnd.GetBinding());
    }
    return *g_setup;
}

void FormWindowPaint(benchmark::State& state)
{
    Setup& setup = TheSetup();
    CImageDC dc(kWidth, kHeight);
    for (auto _ : state) {
        // Saved and restored in every pass, so each starts from the same state and the mapping
        // does not build up.
        dc.SaveDC();
        setup.wnd.PrepareMapping(dc);
        setup.wnd.DrawRecords(dc);
        dc.RestoreDC(-1);
    }
}
BENCHMARK(FormWindowPaint)->Unit(benchmark::kMillisecond);

void DrawingLayerOnly(benchmark::State& state)
{
    Setup& setup = TheSetup();
    CImageDC dc(kWidth, kHeight);
    for (auto _ : state) {
        dc.SaveDC();
        // The window's own mapping, so the boxes in layout units land where the window puts them
        // and its cost falls on both sides.
        setup.wnd.PrepareMapping(dc);
        dc.SetBkMode(TRANSPARENT);
        // With no brush the shapes are outlines and do not paint over what was drawn before them.
        dc.SelectStockObject(NULL_BRUSH);
        // A font is made only when a record asks for another one than the last.
        CFont font;
        LOGFONT current;
        CFont* before = nullptr;
        for (const PlainOp& op : setup.plain) {
            switch (op.kind) {
            case PlainOp::Text: {
                // Texts with fonts A, A, B, B, A in a row make three fonts, not five. The first
                // test keeps current from being compared before it has been set.
                if (!font.IsCreated() || !(current == op.font)) {
                    // The font must be out of the context before it is deleted.
                    if (font.IsCreated())
                        dc.SelectObject(before);
                    font.DeleteObject();
                    font.CreateFontIndirect(op.font);
                    current = op.font;
                    before = dc.SelectObject(&font);
                }
                dc.SetTextColor(op.color);
                // A copy, because the operation is const and the list is drawn again in the next
                // pass.
                CRect box = op.box;
                dc.DrawText(op.text, box, op.format);
                break;
            }
            case PlainOp::Line:
                dc.MoveTo(op.box.left, op.box.top);
                dc.LineTo(op.box.right, op.box.bottom);
                break;
            default: {
                CPen pen(PS_SOLID, op.penWidth, 0);
                CPen* old = dc.SelectObject(&pen);
                if (op.kind == PlainOp::Ellipse)
                    dc.Ellipse(op.box);
                else if (op.kind == PlainOp::RoundRect)
                    dc.RoundRect(op.box, CPoint(40, 60));
                else
                    dc.Rectangle(op.box);
                // Put back before pen is destroyed at the end of this block.
                dc.SelectObject(old);
                break;
            }
            }
        }
        // The font lives for one pass only, so it is deselected before it goes. Without any text
        // operation there is nothing to put back.
        if (font.IsCreated())
            dc.SelectObject(before);
        dc.RestoreDC(-1);
    }
}
BENCHMARK(DrawingLayerOnly)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // Processor time: both draw on this thread alone, and the machine may be busy with
    // other work.
    RatioReporter reporter("FormWindowPaint", "DrawingLayerOnly", "form window / drawing layer");
    // The reporter finds the two times by function name. If a benchmark is renamed without its
    // string, or filtered out on the command line, no ratio is printed.
    RunOffscreenBenchmarks(argc, argv, &reporter);
    // The windows and the modules go while the toolkit is still there.
    if (g_setup) {
        // SendMessage returns only after the window has handled the message, so this is over
        // before the windows are destroyed.
        g_setup->wnd.SendMessage(UWM_UNLOADFORM, 1);
        g_setup.reset();
    }
    // After the windows, because the form window's binding refers to fields of the modules' form
    // copies.
    theModuleManager.UnloadAll();
    return 0;
}
