// The pages the tax modules describe element by element, drawn by the page writer:
// text on the character grid (30 units a column, 50 a row), free text, pictures, the
// print time, the two-dimensional barcode and the watermark.

#include "platform/draw/DC.h"
#include "platform/system/Text.h"
#include "print/Metafile.h"
#include "print/PdfPageWriter.h"

#include <cmath>
#include <cstring>
#include <numeric>
#include <vector>

namespace {

constexpr int kColumn = 30;   // units per grid column (10 characters an inch)
constexpr int kRow = 50;      // units per grid row (6 lines an inch)
constexpr int kBaseline = 8;  // a cell's baseline lies this far above its row's bottom
constexpr int kMinPoints = 6; // fitted text never gets smaller

// Element types; see the table in docs/print.md.
enum : WORD
{
    kTextCell = 1,
    kPicture = 2,
    kScanLine = 3,
    kRegularCell = 4,
    kShiftedCell = 5,
    kSmallCell = 6,
    kFootStamp = 7,
    kMediumCell = 8,
    // The three barcode types work in order: kBarcodeStart clears the symbol, kBarcodeData adds
    // its lines, and kBarcode draws what has been gathered and clears it again.
    kBarcodeStart = 40,
    kBarcode = 41,
    kBarcodeData = 42,
    kGridPicture = 43,
    kStampCell = 44,
};

constexpr char kCourier[] = "Courier New";
constexpr char kArial[] = "Arial";
constexpr char kOcrFace[] = "HVNOCRA";

LOGFONT PageFont(std::string_view face, int points, bool bold, bool italic)
{
    LOGFONT lf;
    // Page units are 300 to the inch, so 12 points give -50. A negative height asks for the height
    // of the characters themselves, without internal leading.
    lf.lfHeight = MulDiv(-points, 300, 72);
    lf.lfWeight = bold ? FW_BOLD : FW_NORMAL;
    lf.lfItalic = italic ? 1 : 0;
    lf.lfCharSet = ANSI_CHARSET;
    lf.lfPitchAndFamily = EqualsNoCase(face, kArial) ? VARIABLE_PITCH | FF_SWISS : FIXED_PITCH | FF_MODERN;
    lf.SetFaceName(face);
    return lf;
}

// Advances of a grid text: 12-point text takes one column a character, smaller sizes a
// proportionally narrower pitch, each computed from the start so nothing drifts.
std::vector<int> GridAdvances(size_t length, int points)
{
    std::vector<int> advances(length);
    for (size_t i = 0; i < length; ++i) {
        const int at = static_cast<int>(i);
        // At 8 points each step is 20 units. At 7 points the pitch is 17.5 and the steps alternate
        // 18, 17, so ten characters end at 175 instead of 180.
        advances[i] = MulDiv(kColumn * (at + 1), points, 12) - MulDiv(kColumn * at, points, 12);
    }
    return advances;
}

struct FreeTextFont
{
    const char* face;
    int points;
};

// Free text types 10-14 and 20-25; a face of null draws nothing.
FreeTextFont FreeTextFontOf(WORD type)
{
    switch (type) {
    case 10:
        return {kCourier, 10};
    case 11:
        return {kCourier, 12};
    case 12:
        return {kCourier, 14};
    case 13:
        return {kCourier, 16};
    case 14:
        return {kCourier, 8};
    case 20:
        return {kArial, 10};
    case 21:
        return {kArial, 12};
    case 22:
        return {kArial, 14};
    case 23:
        return {kArial, 16};
    case 24:
        return {kArial, 48};
    case 25:
        return {kArial, 8};
    default:
        return {nullptr, 0};
    }
}

std::string ModuleNameOf(CPrintItem* item)
{
    // Either step may come back null; the empty name that results makes DrawBarcode use its
    // general settings.
    CPrintManager* print = item ? item->GetPrintManager() : nullptr;
    CFormManager* forms = print ? print->GetFormManager() : nullptr;
    if (!forms)
        return {};
    char name[kModuleNameSize] = {};
    forms->GetModuleName(name);
    return std::string(name, strnlen(name, sizeof name));
}

} // namespace

// ---- Fonts ----

void CPdfPageWriter::SetPageFont(std::string_view face, int points, bool bold, bool italic)
{
    // A font equal to the one in use returns at once, without touching the device's text colour or
    // alignment. A caller that needs those set again has to release the font first, as FitPageFont
    // does.
    const LOGFONT wanted = PageFont(face, points, bold, italic);
    if (m_currentFont) {
        const LOGFONT& have = m_currentFont->LogFont();
        if (EqualsNoCase(have.lfFaceName, wanted.lfFaceName) && have.lfHeight == wanted.lfHeight &&
            have.lfWeight == wanted.lfWeight && have.lfItalic == wanted.lfItalic)
            return;
    }
    // The old font is put away before a new one is selected, so m_previousFont holds the font the
    // device came with and not one owned here.
    ReleasePageFont();
    auto font = std::make_unique<CFont>();
    if (!font->CreateFontIndirect(wanted))
        return;
    m_currentFont = std::move(font);
    m_previousFont = m_dc->SelectObject(m_currentFont.get());
    m_dc->SetBkMode(TRANSPARENT);
    m_dc->SetTextColor(RGB(0, 0, 0));
    m_dc->SetBkColor(RGB(255, 255, 255));
    m_dc->SetTextAlign(TA_BASELINE);
}

int CPdfPageWriter::FitPageFont(std::string_view face, int points, std::string& text, int boxColumns, bool bold,
                                bool italic)
{
    const int available = boxColumns * kColumn;
    // The same pitch as in GridAdvances. Twenty characters at 12 points need 600 units; a box of
    // 15 columns offers 450, so the size drops through 11 (550) and 10 (500) to 9, which needs
    // exactly 450.
    auto needed = [&] { return MulDiv(static_cast<int>(text.size()) * kColumn, points, 12); };
    for (;;) {
        ReleasePageFont();
        SetPageFont(face, points, bold, italic);
        // At 6 points a character takes 15 units, so a box of 15 columns holds 30 characters; the
        // rest is cut below.
        if (available >= needed() || points <= kMinPoints)
            break;
        --points;
    }
    // Still too long at the smallest size: the end is cut off.
    while (available < needed() && !text.empty())
        text.pop_back();
    m_dc->SetBkMode(TRANSPARENT);
    m_dc->SetTextColor(RGB(0, 0, 0));
    m_dc->SetBkColor(RGB(255, 255, 255));
    m_dc->SetTextAlign(TA_BASELINE);
    // The caller has to draw with this size, since it sets the pitch; text may also have been
    // shortened in place.
    return points;
}

void CPdfPageWriter::ReleasePageFont()
{
    // The font is selected out before it is destroyed, because a device context must not be left
    // holding a deleted font.
    if (m_previousFont && m_dc)
        m_dc->SelectObject(m_previousFont);
    m_previousFont = nullptr;
    m_currentFont.reset();
}

// ---- Text ----

BOOL CPdfPageWriter::DrawGridText(int column, int row, std::string_view text, int points, int offset)
{
    if (text.empty())
        return TRUE;
    const std::vector<int> advances = GridAdvances(text.size(), points);
    // Columns and rows count from 1, and y is a baseline: column 3, row 2 without offset lands at
    // x 60, y 92.
    m_dc->ExtTextOut(column * kColumn - kColumn + offset, row * kRow - kBaseline, 0, nullptr, text, advances.data());
    return TRUE;
}

// ---- The device ----

CPdfPageWriter::Surface CPdfPageWriter::SurfaceOf(CDC* dc, BOOL preview)
{
    // The device's own kind decides; preview matters just for a null dc or a kind not listed,
    // which otherwise counts as a printer.
    switch (dc ? dc->GetDeviceKind() : DeviceKind::None) {
    case DeviceKind::PdfPage:
    case DeviceKind::Recording:
        return Surface::File;
    case DeviceKind::Screen:
    case DeviceKind::Image:
        return Surface::Picture;
    default:
        return preview ? Surface::Picture : Surface::Paper;
    }
}

void CPdfPageWriter::DrawTextRun(int x, int y, std::string_view text, const int* advances)
{
    if (SurfaceOf(m_dc, FALSE) != Surface::Paper) {
        m_dc->ExtTextOut(x, y, 0, nullptr, text, advances);
        return;
    }
    // Printers take the text in pieces of at most 64 characters, each starting where the
    // one before ended.
    constexpr size_t kPiece = 64;
    for (size_t at = 0; at < text.size(); at += kPiece) {
        const std::string_view piece = text.substr(at, kPiece);
        const int* pieceAdvances = advances ? advances + at : nullptr;
        m_dc->ExtTextOut(x, y, 0, nullptr, piece, pieceAdvances);
        // The next piece starts after the width just used, given or measured. A text of 150
        // characters goes out as 64, 64 and 22.
        if (pieceAdvances)
            x += std::accumulate(pieceAdvances, pieceAdvances + piece.size(), 0);
        else
            x += m_dc->GetTextExtent(piece).cx;
    }
}

// Draws the text black on white into a one-bit picture and combines that with the page. With
// advances, or with points of 0, x and y are page units; otherwise they are a grid column and row.
// font has to be the one selected in m_dc, because height and natural width are measured there.
BOOL CPdfPageWriter::DrawTextAsBitmap(CFont* font, int x, int y, std::string_view text, const int* advances, int points)
{
    if (!font || text.empty())
        return TRUE;
    const CSize measured = m_dc->GetTextExtent(text);
    std::vector<int> steps;
    if (advances) {
        steps.assign(advances, advances + text.size());
    } else if (points != 0) {
        // A column and row of the grid: the picture's top-left is the cell's.
        steps = GridAdvances(text.size(), points);
        x = x * kColumn - kColumn;
        y = y * kRow - kRow;
    }
    const int width = steps.empty() ? measured.cx : std::accumulate(steps.begin(), steps.end(), 0);
    const int height = measured.cy;
    if (width <= 0 || height <= 0)
        return TRUE;
    CDC memory;
    // A failure here reaches RenderPage through DrawTextCell and ends the page;
    // ReplayMetafileRecord ignores it and goes on.
    if (!memory.CreateCompatibleDC(m_dc))
        return FALSE;
    CBitmap picture;
    if (!picture.CreateDib(width, height, 1, {RGB(0, 0, 0), RGB(255, 255, 255)}))
        return FALSE;
    CBitmap* oldBitmap = memory.SelectObject(&picture);
    memory.PatBlt(0, 0, width, height, WHITENESS);
    CFont* oldFont = memory.SelectObject(font);
    memory.SetTextAlign(TA_LEFT | TA_TOP);
    memory.SetBkMode(TRANSPARENT);
    memory.SetTextColor(RGB(0, 0, 0));
    memory.ExtTextOut(0, 0, 0, nullptr, text, steps.empty() ? nullptr : steps.data());
    memory.SelectObject(oldFont);
    // Black marks on white: white lets the page show through (AND).
    m_dc->SetStretchBltMode(BLACKONWHITE);
    if (SurfaceOf(m_dc, FALSE) == Surface::File) {
        m_dc->SetTextColor(RGB(0, 0, 0));
        m_dc->SetBkColor(RGB(0, 0, 0));
        m_dc->BitBlt(x, y, width, height, &memory, 0, 0, SRCAND);
    } else {
        // DrawBitmap is handed the picture itself, and a bitmap can be selected into just one
        // device context at a time, so it leaves memory first. The other branch copies out of
        // memory and needs it still selected.
        memory.SelectObject(oldBitmap);
        m_dc->DrawBitmap(picture, x, y, width, height, 0, 0, width, height, SRCAND);
        return TRUE;
    }
    memory.SelectObject(oldBitmap);
    return TRUE;
}

// ---- Pictures ----

std::string CPdfPageWriter::ReadResource(CPrintItem* item, const char* name)
{
    CPrintManager* print = item ? item->GetPrintManager() : nullptr;
    if (!print || !name)
        return {};
    // Size first, then the bytes into a buffer of that size. An empty string stands for each
    // failure, so callers can't tell a missing resource from an unreadable one.
    const int32_t size = print->GetResourceSize(name);
    // A picture block is small; a size beyond reason is refused rather than allocated.
    constexpr int32_t kMaxResource = 16 * 1024 * 1024;
    if (size <= 0 || size > kMaxResource)
        return {};
    std::string block(static_cast<size_t>(size), '\0');
    if (!print->GetResource(name, block.data()))
        return {};
    return block;
}

// Text records are drawn by this class, so that long runs reach a printer in pieces and text in
// kOcrFace becomes a picture. The order of records matters, because an earlier one selects the
// font that GetTextFace reports here.
void CPdfPageWriter::ReplayMetafileRecord(CMetafile& picture, const MetafileRecord& record)
{
    switch (record.function) {
    case META_TEXTOUT:
    case META_EXTTEXTOUT: {
        MetafileText text;
        if (!CMetafile::ReadText(record, text))
            return;
        const int* advances = text.advances.empty() ? nullptr : text.advances.data();
        if (EqualsNoCase(m_dc->GetTextFace(), kOcrFace))
            DrawTextAsBitmap(m_dc->GetCurrentFont(), text.x, text.y, text.text, advances, 0);
        else
            DrawTextRun(text.x, text.y, text.text, advances);
        return;
    }
    case META_SETWINDOWORG:
    case META_SETWINDOWEXT:
    case META_SETVIEWPORTORG:
    case META_SETVIEWPORTEXT:
        return; // the page's own mapping stays
    default:
        picture.Play(*m_dc, record);
        return;
    }
}

BOOL CPdfPageWriter::DrawMetafileResource(const std::string& block)
{
    CMetafile picture;
    if (!picture.LoadPlaceable(reinterpret_cast<const uint8_t*>(block.data()), block.size()))
        return FALSE;
    // The picture's own settings (alignment, colours, objects) end with it, on every
    // device: the page's text after it is drawn as if the picture had not been there.
    const int saved = m_dc->SaveDC();
    m_dc->SetBkMode(TRANSPARENT);
    m_dc->SetTextColor(RGB(0, 0, 0));
    m_dc->SetTextAlign(TA_LEFT);
    for (const MetafileRecord& record : picture.Records())
        ReplayMetafileRecord(picture, record);
    picture.EndPlay();
    m_dc->RestoreDC(saved);
    return TRUE;
}

// An empty resource counts as success and the page goes on, while one that doesn't load returns
// FALSE and makes RenderPage stop.
BOOL CPdfPageWriter::DrawPicture(CPrintItem* item, CPrintElement* element)
{
    const std::string block = ReadResource(item, element->GetText());
    if (block.empty())
        return TRUE; // nothing to draw
    return DrawMetafileResource(block);
}

// Places the picture with its corner at a grid cell and at its true size, by rewriting the window
// mapping when the extent record comes up. Unlike DrawMetafileResource it sends text records
// straight to Play, and a picture that doesn't load is left out without a failure result.
void CPdfPageWriter::DrawGridPicture(CPrintItem* item, CPrintElement* element)
{
    const int x = (element->GetLeft() - 1) * kColumn;
    const int y = (element->GetTop() - 1) * kRow;
    const std::string block = ReadResource(item, element->GetText());
    CMetafile picture;
    CRect box;
    if (block.empty() || !picture.LoadPlaceable(reinterpret_cast<const uint8_t*>(block.data()), block.size(), &box))
        return;
    const int saved = m_dc->SaveDC();
    for (const MetafileRecord& record : picture.Records()) {
        switch (record.function) {
        case META_SETWINDOWEXT: {
            // The picture's box is in thousandths of an inch: its window becomes that box
            // at (x, y) of a page of 300 units an inch.
            if (box.right <= 0 || box.bottom <= 0)
                break;
            // sx and sy are the picture's units per inch; the record holds the height in word 0
            // and the width in word 1. A width of 1200 over a box of 2000 thousandths gives 600.
            const int sx = MulDiv(1000, record.Word(1), box.right);
            const int sy = MulDiv(1000, record.Word(0), box.bottom);
            const CSize ext = m_dc->GetWindowExt();
            const CPoint org = m_dc->GetWindowOrg();
            // At 600 units per inch the page's extent doubles, so a picture unit covers half a
            // page unit. The origin is moved by x and y and scaled alike, which puts the picture's
            // point 0 at the cell.
            m_dc->SetWindowExt(MulDiv(ext.cx, sx, 300), MulDiv(ext.cy, sy, 300));
            m_dc->SetWindowOrg(MulDiv(org.x - x, sx, 300), MulDiv(org.y - y, sy, 300));
            break;
        }
        case META_SETWINDOWORG:
        case META_SETVIEWPORTORG:
        case META_SETVIEWPORTEXT:
            break;
        default:
            picture.Play(*m_dc, record);
            break;
        }
    }
    picture.EndPlay();
    m_dc->RestoreDC(saved);
}

// ---- The barcode ----

BOOL CPdfPageWriter::DrawBarcode(CPrintItem* item, CPrintElement* element, BOOL preview)
{
    const int x = (element->GetLeft() - 1) * kColumn;
    const int y = (element->GetTop() - 1) * kRow;
    const std::string module = ModuleNameOf(item);
    m_barcode.SetMode(0);
    if (module == "MD" || module == "WI") {
        m_barcode.SetErrorLevel(0);
        m_barcode.SetXDimension(0.015);
        m_barcode.SetColumns(10);
    } else {
        m_barcode.SetErrorLevel(2);
    }
    bool drawn = false;
    const Surface surface = SurfaceOf(m_dc, preview);
    if (surface != Surface::Paper) {
        const double mw = m_barcode.GetModuleWidth();
        // A module width of 0.015 inch is 4.5 dots; adding 0.4 and truncating gives 4, and scale
        // becomes 1.125, so a picture 400 dots wide is drawn 450 units wide.
        const int dots = std::max(1, static_cast<int>(mw * 300 + 0.4));
        // The picture's modules are whole dots; it is stretched back to the true width.
        const double scale = mw * 300 / dots;
        m_barcode.SetResolution(300);
        CBitmap picture;
        if (m_barcode.GetBitmap(picture)) {
            const int width = static_cast<int>(picture.Width() * scale);
            const int height = static_cast<int>(picture.Height() * scale);
            m_dc->SetStretchBltMode(BLACKONWHITE);
            if (surface == Surface::File) {
                m_dc->SetTextColor(RGB(0, 0, 0));
                m_dc->SetBkColor(RGB(0, 0, 0));
                m_dc->DrawBitmap(picture, x, y, width, height, 0, 0, picture.Width(), picture.Height(), SRCAND);
            } else {
                m_dc->DrawBitmap(picture, x, y, width, height, 0, 0, picture.Width(), picture.Height(), SRCCOPY);
            }
            drawn = true;
        }
    } else {
        // A printer: the symbol goes to the device at its place in inches from the
        // paper's corner, modules at the printer's own resolution.
        CPoint at(x, y);
        m_dc->LPtoDP(&at);
        // Device coordinates start at the printable area, so the physical offset is added before
        // dividing by the resolution: 1050 plus an offset of 150 at 600 dots an inch gives 2
        // inches.
        const double xInches =
            double(at.x + m_dc->GetDeviceCaps(PHYSICALOFFSETX)) / std::max(1, m_dc->GetDeviceCaps(LOGPIXELSX));
        const double yInches =
            double(at.y + m_dc->GetDeviceCaps(PHYSICALOFFSETY)) / std::max(1, m_dc->GetDeviceCaps(LOGPIXELSY));
        drawn = m_barcode.Draw(*m_dc, xInches, yInches);
    }
    // Done whether or not the drawing worked, so the data isn't carried into the next symbol.
    m_barcode.Reset();
    return drawn ? TRUE : FALSE;
}

// ---- The page ----

void CPdfPageWriter::DrawWatermark(CPrintItem* item)
{
    const char* text = "DO NOT FILE";
    if (CFormCopy* copy = item->GetFormCopy()) {
        if (CFormManager* forms = copy->GetFormManager()) {
            char name[kModuleNameSize] = {};
            forms->GetFormName(name, copy->GetFormId());
            if (EqualsNoCase(name, "USWFAFSAINTRO"))
                text = "PREVIEW ONLY";
        }
    }
    CFont font;
    if (!font.CreateFontIndirect(PageFont(kArial, 72, true, false)))
        return;
    CFont* old = m_dc->SelectObject(&font);
    m_dc->SetTextColor(RGB(0xC0, 0xC0, 0xC0));
    m_dc->SetBkMode(TRANSPARENT);
    m_dc->SetTextAlign(TA_CENTER | TA_TOP);
    const int y = item->TestFlag(PRINTFLAG_MARKTOP) ? 200 : item->TestFlag(PRINTFLAG_MARKBOTTOM) ? 2600 : 1200;
    // 1275 is the middle of a page 2550 units wide, 8.5 inches. The centred alignment stays set on
    // the device; RenderPage has released the page font by now, so the next SetPageFont takes its
    // full path and sets the baseline again.
    m_dc->TextOut(1275, y, text);
    m_dc->SelectObject(old);
    m_dc->SetTextColor(RGB(0, 0, 0));
}

BOOL CPdfPageWriter::DrawTextCell(CPrintElement* element, WORD type)
{
    std::string text = type == kStampCell ? m_timeStamp : std::string(element->GetText() ? element->GetText() : "");
    const int box = element->GetWidth();
    int column = element->GetLeft();
    const int row = element->GetTop();
    const int offset = type == kShiftedCell ? 15 : 0;
    const int points = type == kSmallCell ? 8 : type == kMediumCell ? 10 : 12;
    // Fitted text starts at the left of its box; the right and centre styles aren't looked at.
    if (element->TestStyle(PES_FITTED)) {
        const int used = FitPageFont(kCourier, points, text, box, type != kRegularCell, false);
        return DrawGridText(column, row, text, used, offset);
    }
    if (type == kScanLine)
        SetPageFont(kOcrFace, 12, false, false);
    else
        SetPageFont(kCourier, points, type != kRegularCell, false);
    // Alignment counts one column for each character: 7 characters in a box of 10 move 3 columns
    // when right-aligned and 1 when centred. Text longer than its box gives a negative shift and
    // starts to the left of it.
    const int length = static_cast<int>(text.size());
    if (element->TestStyle(PES_RIGHT))
        column += box - length;
    else if (element->TestStyle(PES_CENTER))
        column += (box - length) / 2;
    // Size 12 with null advances tells DrawTextAsBitmap that column and row are grid positions.
    if (type == kScanLine)
        return DrawTextAsBitmap(m_currentFont.get(), column, row, text, nullptr, 12);
    return DrawGridText(column, row, text, points, offset);
}

void CPdfPageWriter::DrawFootStamp()
{
    SetPageFont(kCourier, 8, false, false);
    // Measured after the font is set, since the width depends on it. A stamp 450 units wide starts
    // at 1050.
    const int width = m_dc->GetTextExtent(m_timeStamp).cx;
    m_dc->TextOut((2550 - width) / 2, 3200, m_timeStamp);
}

void CPdfPageWriter::DrawFreeText(CPrintElement* element, WORD type)
{
    const FreeTextFont font = FreeTextFontOf(type);
    if (!font.face)
        return;
    SetPageFont(font.face, font.points, element->TestStyle(PES_BOLD), element->TestStyle(PES_ALTERNATE));
    const std::string_view text = element->GetText() ? element->GetText() : "";
    int x = (element->GetLeft() - 1) * kColumn;
    const int y = element->GetTop() * kRow - kBaseline;
    const int box = element->GetWidth() * kColumn;
    // Free text keeps the font's own widths, so it is aligned by its measured width: 180 units in
    // a box of 10 columns, 300 units, move by 120 when right-aligned and 60 when centred.
    const int width = m_dc->GetTextExtent(text).cx;
    if (element->TestStyle(PES_RIGHT))
        x += box - width;
    else if (element->TestStyle(PES_CENTER))
        x += (box - width) / 2;
    m_dc->TextOut(x, y, text);
}

// index is shared with the loop in RenderPage: barcode data moves it past the elements it has
// consumed.
BOOL CPdfPageWriter::DrawElement(CPrintItem* item, int& index, BOOL preview)
{
    CPrintElement* element = item->GetElement(index);
    const WORD type = element->GetType();
    switch (type) {
    case kTextCell:
    case kScanLine:
    case kRegularCell:
    case kShiftedCell:
    case kSmallCell:
    case kMediumCell:
    case kStampCell:
        return DrawTextCell(element, type);
    case kFootStamp:
        DrawFootStamp();
        return TRUE;
    case kPicture:
        return DrawPicture(item, element);
    case kGridPicture:
        DrawGridPicture(item, element);
        return TRUE;
    case kBarcodeStart:
        m_barcode.Reset();
        return TRUE;
    case kBarcodeData: {
        // The data lines of one row that follow each other make one line.
        std::string text = element->GetText() ? element->GetText() : "";
        const int row = element->GetTop();
        while (index + 1 < item->GetElementCount()) {
            CPrintElement* next = item->GetElement(index + 1);
            if (!next || next->GetType() != kBarcodeData || next->GetTop() != row)
                break;
            text += next->GetText() ? next->GetText() : "";
            ++index;
        }
        m_barcode.AddData(row - 1, text);
        return TRUE;
    }
    case kBarcode:
        return DrawBarcode(item, element, preview);
    default:
        if ((type >= 10 && type <= 14) || (type >= 20 && type <= 25))
            DrawFreeText(element, type);
        return TRUE; // every other type draws nothing
    }
}

BOOL CPdfPageWriter::RenderPage(CDC* dc, CPrintItem* item, int page, BOOL preview, BOOL watermark)
{
    if (!dc || !item)
        return FALSE;
    m_dc = dc;
    ReleasePageFont();
    // The watermark first, so that the page's contents lie over it.
    if (item->TestFlag(PRINTFLAG_DONOTFILE) || (watermark && item->GetFormCopy()))
        DrawWatermark(item);
    BOOL result = TRUE;
    for (int i = 0; i < item->GetElementCount(); ++i) {
        CPrintElement* element = item->GetElement(i);
        if (!element || element->GetPage() < page)
            continue;
        if (element->GetPage() > page)
            break; // elements come in page order
        if (!DrawElement(item, i, preview)) {
            // A barcode failure is reported too, but the elements after it are still drawn.
            result = FALSE;
            // A picture or text that could not be drawn ends the page as it stands.
            if (element->GetType() != kBarcode)
                break;
        }
    }
    // The font is released while m_dc is still set; the other order would leave the caller's
    // device holding a font that no longer exists.
    ReleasePageFont();
    m_dc = nullptr;
    return result;
}
