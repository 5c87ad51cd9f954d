// Draws the skin's pictures (button strips, background tiles, icons, the splash
// picture, the hand cursor and the program's icon) and writes them as .bmp files into
// the program's resource folder:
//
//     skin-artwork <resource folder>
//
// bitmaps/ holds the bitmap resources by name ("IDB_SLDKBTN.bmp") or number ("887.bmp"),
// and the program's icon, which the platform takes from the bitmap of the icon's number
// (128, and 157 for the main window); cursors/ holds the hand (310.bmp, magenta is
// transparent). Every strip keeps the row layout its button expects: rows top to bottom
// in the order normal, pressed, hover, focused, disabled, focused and checked, of the
// rows it has.

#include "platform/system/Platform.h"
#include "resources/artwork/Canvas.h"
#include "resources/artwork/Icons.h"
#include "resources/artwork/Theme.h"

#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <tuple>
#include <vector>

using namespace artwork;

namespace {

std::string g_out;
bool g_ok = true;

void Save(const Canvas& c, const std::string& file, bool eightBit = false)
{
    const std::string path = g_out + "/" + file;
    if (!(eightBit ? c.Save8(path) : c.Save24(path)))
        g_ok = false;
}

// ---- Rows of a strip ----

enum Row
{
    kNormal,
    kPressed,
    kHover,
    kFocused,
    kDisabled,
};

// A strip of rows drawn one by one: draw(row canvas, which row).
Canvas Strip(int width, int rowHeight, const std::vector<Row>& rows, Color background,
             const std::function<void(Canvas&, Row)>& draw, int extraHeight = 0)
{
    Canvas strip(width, rowHeight * static_cast<int>(rows.size()) + extraHeight, background);
    for (size_t i = 0; i < rows.size(); ++i) {
        Canvas row(width, rowHeight, background);
        draw(row, rows[i]);
        strip.Paste(row, 0, static_cast<int>(i) * rowHeight);
    }
    return strip;
}

const Font kLabelFont{"Arial", -11, 700};

// ---- Background tiles ----

void Tiles()
{
    Save(Canvas(32, 32, kLightGray), "bitmaps/IDB_LTGRAY.bmp");
    Save(Canvas(32, 32, kNavy), "bitmaps/IDB_DKBLUE.bmp");
    Save(Canvas(32, 32, kWhite), "bitmaps/IDB_WHITE.bmp");
}

// ---- Pictures the program's pages name ----

void PagePictures()
{
    // The round bullet of the headings of interview pages.
    Canvas bullet(12, 12, kWhite);
    bullet.Fill(Circle(6, 6, 4.5), kBrand);
    Save(bullet, "bitmaps/IDB_HTMLROUND.bmp");
    // The tax guide's mark: on the white of the interview's pages, and on the light grey
    // of the side window's.
    for (const auto& [name, background] :
         {std::pair{"IDB_QUENTLEY_WHITE", kWhite}, std::pair{"IDB_QUENTLEY", kLightGray}}) {
        Canvas logo(40, 40, background);
        logo.Fill(Circle(20, 20, 18), kBrand);
        logo.Fill(Ring(20, 20, 18, 16.5), kBrandDark);
        logo.TextCentered(2, 2, 38, 38, "?", Font{"Arial", -26, 700}, kWhite);
        Save(logo, std::string("bitmaps/") + name + ".bmp");
    }
}

// ---- Caption buttons: normal, pressed, hover, focused, disabled ----

void CaptionButtonRow(Canvas& c, Row row, Color around)
{
    const double w = c.Width(), h = c.Height();
    Color top{58, 118, 194}, bottom{24, 72, 138}, border{16, 50, 100};
    if (row == kHover) {
        top = Color(84, 146, 222);
        bottom = Color(36, 92, 166);
    } else if (row == kPressed) {
        top = Color(20, 58, 112);
        bottom = Color(38, 92, 160);
    } else if (row == kDisabled) {
        top = Color(178, 184, 194);
        bottom = Color(150, 157, 168);
        border = Color(132, 139, 151);
    }
    c.Fill(Rect(0, 0, w, h), around);
    c.Fill(RoundRect(0.5, 0.5, w - 0.5, h - 0.5, 5), border);
    c.Fill(RoundRect(1.5, 1.5, w - 1.5, h - 1.5, 4), VerticalGradient(1.5, top, h - 1.5, bottom));
    if (row != kPressed) // a sheen on the upper half
        c.Fill(RoundRect(2, 2, w - 2, h / 2, 3.5), kWhite, row == kDisabled ? 0.12 : 0.16);
    if (row == kFocused)
        c.Fill(Minus(RoundRect(2.5, 2.5, w - 2.5, h - 2.5, 3.5), RoundRect(4, 4, w - 4, h - 4, 2.5)),
               Color(176, 212, 250));
}

void CaptionButton(const std::string& name, int width, int rowHeight, Color around)
{
    const std::vector<Row> rows{kNormal, kPressed, kHover, kFocused, kDisabled};
    Save(Strip(width, rowHeight, rows, around, [&](Canvas& c, Row r) { CaptionButtonRow(c, r, around); }),
         "bitmaps/" + name + ".bmp");
}

// ---- Toolbar buttons on the light grey bar: icon over label; normal, pressed, hover, disabled ----

void ToolButtonChrome(Canvas& c, Row row)
{
    const double w = c.Width(), h = c.Height();
    if (row == kHover) {
        c.Fill(RoundRect(1, 1, w - 1, h - 1, 5), Color(150, 184, 226));
        c.Fill(RoundRect(2, 2, w - 2, h - 2, 4), VerticalGradient(2, kWhite, h, Color(228, 238, 250)));
    } else if (row == kPressed) {
        c.Fill(RoundRect(1, 1, w - 1, h - 1, 5), Color(118, 156, 206));
        c.Fill(RoundRect(2, 2, w - 2, h - 2, 4), VerticalGradient(2, Color(200, 218, 242), h, Color(218, 232, 248)));
    }
}

void ToolButton(const std::string& name, const std::string& label, Icon icon, Color accent, int width = 60)
{
    const int rowHeight = 40;
    const std::vector<Row> rows{kNormal, kPressed, kHover, kDisabled};
    Save(Strip(width, rowHeight, rows, kLightGray,
               [&](Canvas& c, Row r) {
                   ToolButtonChrome(c, r);
                   const int shift = r == kPressed ? 1 : 0;
                   const double size = 20;
                   DrawIcon(c, icon, (width - size) / 2 + shift, 3 + shift, size,
                            r == kDisabled ? DisabledIcon() : NormalIcon(accent));
                   c.TextCentered(shift, 24 + shift, width + shift, 38 + shift, label, kLabelFont,
                                  r == kDisabled ? kMuted : kInk);
               }),
         "bitmaps/" + name + ".bmp");
}

// ---- Buttons on the dark blue panels ----

void PanelChrome(Canvas& c, Row row, double radius)
{
    const double w = c.Width(), h = c.Height();
    Color top{70, 112, 170}, bottom{46, 86, 142}, border{104, 146, 204};
    if (row == kHover) {
        top = Color(96, 142, 204);
        bottom = Color(62, 106, 166);
        border = Color(150, 190, 240);
    } else if (row == kPressed) {
        top = Color(28, 58, 102);
        bottom = Color(40, 76, 128);
        border = Color(96, 136, 192);
    } else if (row == kDisabled) {
        top = Color(50, 80, 122);
        bottom = Color(44, 74, 116);
        border = Color(66, 96, 140);
    }
    c.Fill(RoundRect(0.5, 0.5, w - 0.5, h - 0.5, radius), border);
    c.Fill(RoundRect(1.5, 1.5, w - 1.5, h - 1.5, radius - 1), VerticalGradient(1, top, h, bottom));
}

IconColors PanelIcon(Row row, Color accent)
{
    if (row == kDisabled)
        return {Color(112, 134, 166), Color(96, 118, 150), Color(84, 108, 142)};
    return LightIcon(accent);
}

// Icon and label side by side (the forms toolbar).
void PanelButton(const std::string& name, const std::string& label, Icon icon, Color accent)
{
    const int rowHeight = 24;
    const int width = Canvas::Measure(label, kLabelFont).first + 38;
    const std::vector<Row> rows{kNormal, kPressed, kHover, kDisabled};
    Save(Strip(width, rowHeight, rows, kNavy,
               [&](Canvas& c, Row r) {
                   PanelChrome(c, r, 5);
                   const int shift = r == kPressed ? 1 : 0;
                   DrawIcon(c, icon, 7 + shift, 4 + shift, 16, PanelIcon(r, accent));
                   c.Text(28 + shift, 5 + shift, label, kLabelFont,
                          r == kDisabled ? Color(120, 142, 174) : Color(240, 244, 250));
               }),
         "bitmaps/" + name + ".bmp");
}

// A square icon button (the window view's page and zoom buttons, close).
void PanelIconButton(const std::string& name, Icon icon, Color accent, const std::vector<Row>& rows, int size = 24)
{
    Save(Strip(size, size, rows, kNavy,
               [&](Canvas& c, Row r) {
                   PanelChrome(c, r, 4);
                   const int shift = r == kPressed ? 1 : 0;
                   const double inner = size - 8;
                   DrawIcon(c, icon, 4 + shift, 4 + shift, inner, PanelIcon(r, accent));
               }),
         "bitmaps/" + name + ".bmp");
}

// The window view's pane tabs: the selected tab (pressed) joins the pale blue pane below.
void PaneTab(const std::string& name, const std::string& label, Icon icon, Color accent)
{
    const int rowHeight = 26;
    const int width = Canvas::Measure(label, kLabelFont).first + 40;
    const std::vector<Row> rows{kNormal, kPressed, kHover, kDisabled};
    Save(Strip(width, rowHeight, rows, kNavy,
               [&](Canvas& c, Row r) {
                   const double w = width, h = rowHeight;
                   Color fill = Color(60, 100, 156), text = Color(236, 242, 250);
                   IconColors icons = LightIcon(accent);
                   if (r == kHover)
                       fill = Color(86, 130, 190);
                   if (r == kPressed) {
                       fill = kPaleBlue;
                       text = kBrandDark;
                       icons = NormalIcon(accent);
                   }
                   if (r == kDisabled) {
                       fill = Color(48, 80, 124);
                       text = Color(112, 134, 166);
                       icons = PanelIcon(kDisabled, accent);
                   }
                   // Rounded at the top only: the bottom runs into the pane.
                   c.Fill(Union(RoundRect(0.5, 0.5, w - 0.5, h, 6), Rect(0.5, 8, w - 0.5, h)),
                          r == kPressed ? Color(190, 214, 240) : Color(104, 146, 204));
                   c.Fill(Union(RoundRect(1.5, 1.5, w - 1.5, h, 5), Rect(1.5, 8, w - 1.5, h)), fill);
                   DrawIcon(c, icon, 8, 5, 16, icons);
                   c.Text(29, 7, label, kLabelFont, text);
               }),
         "bitmaps/" + name + ".bmp");
}

// ---- Page controls on white pages ----

void PageControls()
{
    // The radio button: normal, checked (15 x 15 rows).
    Save(Strip(15, 15, {kNormal, kPressed}, kWhite,
               [](Canvas& c, Row r) {
                   c.Fill(Circle(7.5, 7.5, 6.8), Color(112, 134, 164));
                   c.Fill(Circle(7.5, 7.5, 5.8), VerticalGradient(1, Color(236, 240, 246), 14, kWhite));
                   if (r == kPressed)
                       c.Fill(Circle(7.5, 7.5, 3.3), kBrand);
               }),
         "bitmaps/IDB_TAXRADIO.bmp");
    // The check box (resource 475): normal, checked, hover, disabled; four rows of 15 in
    // a strip 61 pixels high, the last row of pixels unused.
    Save(Strip(
             15, 15, {kNormal, kPressed, kHover, kDisabled}, kWhite,
             [](Canvas& c, Row r) {
                 const Color border = r == kDisabled ? Color(190, 194, 200)
                                      : r == kHover  ? kBrand
                                                     : Color(112, 134, 164);
                 c.Fill(RoundRect(1, 1, 14, 14, 2), border);
                 c.Fill(RoundRect(2, 2, 13, 13, 1.2), r == kDisabled
                                                          ? Solid(Color(240, 241, 243))
                                                          : VerticalGradient(2, Color(236, 240, 246), 13, kWhite));
                 if (r == kPressed)
                     c.Fill(Polyline({{4.2, 7.6}, {6.6, 10}, {11, 4.8}}, 2.0), kBrand);
             },
             1),
         "bitmaps/475.bmp");
}

// ---- Small pictures ----

void CopyListIcons()
{
    // The list of a form's copies on an interview page, 16 x 16 on white (the mask
    // colour): 149 the form, 148 the form opened, 153 a copy, 147 a new copy.
    Canvas closed(16, 16, kWhite);
    DrawIcon(closed, Icon::Forms, 0, 0, 16, NormalIcon(kBrandLight));
    Save(closed, "bitmaps/149.bmp");
    Canvas open(16, 16, kWhite);
    DrawIcon(open, Icon::Open, 0, 0, 16, NormalIcon(kBrandLight));
    Save(open, "bitmaps/148.bmp");
    Canvas copy(16, 16, kWhite);
    DrawIcon(copy, Icon::Form, 0, 0, 16, NormalIcon(kBrandLight));
    Save(copy, "bitmaps/153.bmp");
    Canvas added(16, 16, kWhite);
    DrawIcon(added, Icon::Form, 0, 0, 16, NormalIcon(kGold));
    added.Fill(Rect(9, 11, 16, 13), kGreen);
    added.Fill(Rect(11.5, 8.5, 13.5, 15.5), kGreen);
    Save(added, "bitmaps/147.bmp");
}

void FormsViewPictures()
{
    // The forms tree's folders: 151 a folder holding a page, 427 and 428 a form folder
    // that holds copies (open, closed); 16 x 16 on white, the mask colour.
    const std::pair<const char*, Icon> folders[] = {{"bitmaps/151.bmp", Icon::Forms}, {"bitmaps/427.bmp", Icon::Open},
                                                    {"bitmaps/428.bmp", Icon::Forms}};
    for (const auto& [file, icon] : folders) {
        Canvas c(16, 16, kWhite);
        DrawIcon(c, icon, 0, 0, 16, NormalIcon(kGold));
        Save(c, file);
    }
    // The field buttons: details (with a green mark when the field has details) at three
    // sizes, and the supporting form; rows normal, pressed, disabled.
    const std::vector<Row> rows{kNormal, kPressed, kDisabled};
    auto fieldButton = [&](const std::string& file, int size, Icon icon, bool mark) {
        Save(Strip(size, size, rows, kWhite,
                   [&](Canvas& c, Row r) {
                       c.Fill(RoundRect(0.5, 0.5, size - 0.5, size - 0.5, 2),
                              r == kPressed ? Color(200, 214, 234) : Color(236, 242, 250));
                       const double inset = size / 6.0;
                       DrawIcon(c, icon, inset, inset, size - 2 * inset,
                                r == kDisabled ? DisabledIcon() : NormalIcon(kBrandLight));
                       if (mark && r != kDisabled)
                           c.Fill(Circle(size - size / 4.0, size - size / 4.0, size / 6.0), kGreen);
                   }),
             file);
    };
    const std::tuple<int, int, int> details[] = {{160, 158, 17}, {895, 897, 25}, {896, 898, 34}};
    for (const auto& [with, without, size] : details) {
        fieldButton("bitmaps/" + std::to_string(with) + ".bmp", size, Icon::Contents, true);
        fieldButton("bitmaps/" + std::to_string(without) + ".bmp", size, Icon::Contents, false);
    }
    fieldButton("bitmaps/159.bmp", 17, Icon::Open, false);

    // The forms view's toolbar.
    PanelButton("IDB_FTNEW", "New Copy", Icon::Form, kGreen);
    PanelButton("IDB_FTPREV", "Previous", Icon::Previous, kBrandLight);
    PanelButton("IDB_FTNEXT", "Next", Icon::Next, kBrandLight);
    PanelButton("IDB_FTCALC", "Calculator", Icon::Index, kGold);
    PanelButton("IDB_FTINST", "Instructions", Icon::Instructions, kBrandLight);
    PanelButton("IDB_FTPRINT", "Print", Icon::Print, kBrandLight);
}

void LearnMoreClose()
{
    // The close button of the learn-more popup, on the popup's pale blue: normal, pressed.
    Save(Strip(16, 16, {kNormal, kPressed}, kPaleBlue,
               [](Canvas& c, Row r) {
                   c.Fill(RoundRect(0.5, 0.5, 15.5, 15.5, 3), r == kPressed ? kBrand : kBrandLight);
                   DrawIcon(c, Icon::Close, 3, 3, 10, LightIcon(kBrandLight));
               }),
         "bitmaps/IDB_XCLOSE_LEARNMORE.bmp");
}

void HistoryIcons()
{
    // 303: a form, a report or the Forms Explorer; 305: an interview page. On the
    // history list's pale blue, 14 x 14.
    Canvas form(14, 14, kPaleBlue);
    DrawIcon(form, Icon::Form, 0, 0, 14, NormalIcon(kBrandLight));
    Save(form, "bitmaps/303.bmp");
    Canvas page(14, 14, kPaleBlue);
    DrawIcon(page, Icon::Questions, 0, 0, 14, NormalIcon(kGold));
    Save(page, "bitmaps/305.bmp");
}

void NavigationIcons()
{
    // 887 a dot (still to do), 888 a tick (done): 16 x 16 on white, the key colour of
    // the menus, with crisp edges so that nothing blends into the white.
    // clang-format off
    Canvas dot(16, 16, kWhite);
    dot.PixelArt(0, 0,
                 {"................",
                  "................",
                  "................",
                  "................",
                  "................",
                  "......oooo......",
                  ".....oBBBBo.....",
                  ".....oBBBBo.....",
                  ".....oBBBBo.....",
                  ".....oBBBBo.....",
                  "......oooo......"},
                 {{'B', kBrand}, {'o', Color(96, 150, 214)}});
    Save(dot, "bitmaps/887.bmp");
    Canvas tick(16, 16, kWhite);
    tick.PixelArt(0, 0,
                  {"................",
                   "................",
                   "...........GG...",
                   "..........GGG...",
                   ".........GGG....",
                   "........GGG.....",
                   "..GG...GGG......",
                   "..GGG.GGG.......",
                   "...GGGGG........",
                   "....GGG.........",
                   ".....G.........."},
                  {{'G', kGreen}});
    // clang-format on
    Save(tick, "bitmaps/888.bmp");
}

void Cursor()
{
    // The hand over links and skinned buttons; its hot spot is the fingertip at 5, 0.
    Canvas hand(32, 32, kKey);
    // clang-format off
    hand.PixelArt(0, 0,
                  {".....XX...........",
                   "....XooX..........",
                   "....XooX..........",
                   "....XooX..........",
                   "....XooX..........",
                   "....XooXXX........",
                   "....XooXooXXX.....",
                   "....XooXooXooXX...",
                   "....XooXooXooXoX..",
                   ".XX.XooooooooXooX.",
                   "XooXXoooooooooooX.",
                   "XoooXoooooooooooX.",
                   ".XooXoooooooooooX.",
                   "..XoXoooooooooooX.",
                   "..XooooooooooooX..",
                   "...XoooooooooooX..",
                   "...XooooooooooX...",
                   "....XoooooooooX...",
                   "....XooooooooX....",
                   ".....XooooooX.....",
                   ".....XXXXXXXX....."},
                  {{'X', Color(0, 0, 0)}, {'o', kWhite}});
    // clang-format on
    Save(hand, "cursors/310.bmp");
}

void ProgramIcon()
{
    Canvas icon(32, 32, kWhite);
    icon.Fill(RoundRect(0.5, 0.5, 31.5, 31.5, 6), VerticalGradient(0, Color(40, 112, 200), 32, kBrandDark));
    icon.Fill(RoundRect(1.5, 1.5, 30.5, 15, 5), kWhite, 0.12);
    DrawIcon(icon, Icon::Form, 6, 4, 20, {Color(16, 46, 96), Color(120, 170, 230), kWhite});
    icon.Fill(Circle(23, 23, 6.5), Color(16, 46, 96));
    icon.Fill(Circle(23, 23, 5.4), kGold);
    icon.Fill(Polyline({{20.3, 23.2}, {22.3, 25.2}, {25.9, 20.8}}, 1.7), Color(16, 46, 96));
    Save(icon, "bitmaps/128-IDI_BRELIX.bmp");
    Save(icon, "bitmaps/157.bmp");
}

// ---- The splash picture (460 x 280, 256 colours) ----

void Splash()
{
    const int w = 460, h = 280;
    Canvas c(w, h, kBrandDark);
    c.Fill(Rect(0, 0, w, h), VerticalGradient(0, Color(14, 60, 124), h, Color(6, 30, 70)));
    // Soft rings in the right half.
    for (int i = 0; i < 5; ++i) {
        const double r = 70 + i * 34;
        c.Fill(Ring(400, 70, r + 14, r), kWhite, 0.035);
    }
    // A return on the right: two pages and a tick.
    const double px = 318, py = 58;
    c.Fill(RoundRect(px + 14, py - 12, px + 114, py + 118, 4), Color(150, 186, 232), 0.45);
    c.Fill(RoundRect(px, py, px + 100, py + 130, 4), kWhite);
    c.Fill(Polygon({{px + 80, py}, {px + 100, py + 20}, {px + 80, py + 20}}), Color(210, 222, 238));
    c.Fill(Rect(px + 12, py + 14, px + 56, py + 24), kBrand);
    for (int i = 0; i < 7; ++i) {
        const double y = py + 34 + i * 12;
        c.Fill(Rect(px + 12, y, px + (i % 3 == 2 ? 60 : 88), y + 4), Color(198, 210, 228));
        if (i < 5)
            c.Fill(Rect(px + 70, y, px + 88, y + 4), Color(158, 178, 206));
    }
    c.Fill(Circle(px + 88, py + 114, 24), Color(6, 38, 86));
    c.Fill(Circle(px + 88, py + 114, 21), kGold);
    c.Fill(Polyline({{px + 77, py + 114}, {px + 85, py + 122}, {px + 99, py + 105}}, 5.5), Color(6, 38, 86));

    const Font title{"Arial", -52, 900};
    const Font year{"Arial", -52, 400};
    const Font tagline{"Arial", -15, 400};
    const Font small{"Arial", -11, 400};
    c.Text(34, 62, "Brelix", title, kWhite);
    const int titleWidth = Canvas::Measure("Brelix", title).first;
    c.Text(34 + titleWidth + 10, 62, "2007", year, kGold);
    c.Fill(Rect(36, 130, 286, 132), kGold);
    c.Text(36, 142, "Federal and state income tax returns,", tagline, Color(214, 228, 246));
    c.Text(36, 162, "step by step.", tagline, Color(214, 228, 246));
    c.Text(36, 228, "Deluxe Edition  \x95  Version 7.0", small, Color(170, 194, 226));
    c.Text(36, 246, "\xA9 2007 Halvornstead Software, Inc. All rights reserved.", small, Color(170, 194, 226));
    Save(c, "bitmaps/IDB_SPLASH.bmp", true);
}

// ---- The interview view ----

// The step tabs on the view's blue band: normal, checked, hover, focused, focused and
// checked. The checked tab is the white of the page area it opens onto.
void StepTab(int step, const std::string& label)
{
    const Font font{"Arial", -11, 700};
    const int width = Canvas::Measure(label, font).first + 18;
    const int rowHeight = 26;
    enum TabRow
    {
        kTabNormal,
        kTabChecked,
        kTabHover,
        kTabFocused,
        kTabFocusedChecked,
    };
    Canvas strip(width, rowHeight * 5, kBrand);
    for (int r = kTabNormal; r <= kTabFocusedChecked; ++r) {
        Canvas c(width, rowHeight, kBrand);
        const double w = width, h = rowHeight;
        const bool checked = r == kTabChecked || r == kTabFocusedChecked;
        Color text = Color(222, 234, 250);
        if (checked) {
            c.Fill(Union(RoundRect(1, 0, w - 1, h, 5), Rect(1, h - 6, w - 1, h)), kWhite);
            text = kBrand;
        } else if (r == kTabHover) {
            c.Fill(Union(RoundRect(1, 0, w - 1, h, 5), Rect(1, h - 6, w - 1, h)), Color(40, 118, 204));
            text = kWhite;
        } else {
            c.Fill(Rect(w - 1, 6, w, h - 4), Color(52, 120, 196)); // the divider between tabs
        }
        if (r == kTabFocused || r == kTabFocusedChecked)
            c.Fill(Minus(RoundRect(3, 2, w - 3, h - 1, 4), RoundRect(4, 3, w - 4, h - 2, 3)),
                   checked ? kBrandLight : Color(170, 204, 244));
        c.TextCentered(0, 5, width, rowHeight - 1, label, font, text);
        strip.Paste(c, 0, r * rowHeight);
    }
    Save(strip, "bitmaps/IDB_TAB_STEP" + std::to_string(step) + ".bmp");
}

// Continue and Back at the right of a page: normal, pressed, hover, focused, disabled.
void PageButton(const std::string& name, const std::string& label, Icon icon, bool iconFirst, Color top,
                Color bottom)
{
    const int width = 86, rowHeight = 28;
    const Font font{"Arial", -13, 700};
    Save(Strip(width, rowHeight, {kNormal, kPressed, kHover, kFocused, kDisabled}, kWhite,
               [&](Canvas& c, Row r) {
                   const double w = width, h = rowHeight;
                   Color upper = top, lower = bottom, text = kWhite;
                   if (r == kHover) {
                       upper = Mix(top, kWhite, 0.2);
                       lower = Mix(bottom, kWhite, 0.15);
                   } else if (r == kPressed) {
                       upper = Mix(bottom, kBrandDark, 0.25);
                       lower = top;
                   } else if (r == kDisabled) {
                       upper = Color(200, 205, 212);
                       lower = Color(178, 184, 192);
                       text = Color(238, 240, 243);
                   }
                   c.Fill(RoundRect(0.5, 0.5, w - 0.5, h - 0.5, 6), Mix(lower, kInk, 0.35));
                   c.Fill(RoundRect(1.5, 1.5, w - 1.5, h - 1.5, 5), VerticalGradient(1.5, upper, h - 1.5, lower));
                   if (r != kPressed)
                       c.Fill(RoundRect(2.5, 2.5, w - 2.5, h / 2, 4), kWhite, 0.14);
                   if (r == kFocused)
                       c.Fill(Minus(RoundRect(3, 3, w - 3, h - 3, 4), RoundRect(4.5, 4.5, w - 4.5, h - 4.5, 3)),
                              Color(255, 238, 170));
                   const int shift = r == kPressed ? 1 : 0;
                   const int textWidth = Canvas::Measure(label, font).first;
                   const int iconSize = 14, gap = 4;
                   const int left = (width - textWidth - iconSize - gap) / 2 + shift;
                   const IconColors colors{text, text, Mix(top, kWhite, 0.5)};
                   if (iconFirst) {
                       DrawIcon(c, icon, left, 7 + shift, iconSize, colors);
                       c.Text(left + iconSize + gap, 7 + shift, label, font, text);
                   } else {
                       c.Text(left, 7 + shift, label, font, text);
                       DrawIcon(c, icon, left + textWidth + gap, 7 + shift, iconSize, colors);
                   }
               }),
         "bitmaps/" + name + ".bmp");
}

// The help buttons of the right column (and the one that brings the window view back):
// a light button with an icon and a label.
void HelpButton(const std::string& name, const std::string& label, Icon icon, Color accent)
{
    // The caption on one line when it fits right of the icon, else on two, broken at the
    // last blank that lets the first line fit (drawn on one, "Show Information Window"
    // ran off the picture's right edge). The button is as wide as the column's others.
    const int width = 161, textLeft = 30, room = width - textLeft - 6;
    std::vector<std::string> lines{label};
    if (Canvas::Measure(label, kLabelFont).first > room) {
        for (size_t blank = label.rfind(' '); blank != std::string::npos && blank > 0;
             blank = label.rfind(' ', blank - 1)) {
            if (Canvas::Measure(label.substr(0, blank), kLabelFont).first <= room) {
                lines = {label.substr(0, blank), label.substr(blank + 1)};
                break;
            }
        }
    }
    const int lineHeight = Canvas::Measure(label, kLabelFont).second;
    const int rowHeight = lines.size() == 1 ? 24 : 10 + 2 * lineHeight;
    Save(Strip(width, rowHeight, {kNormal, kPressed, kHover, kFocused, kDisabled}, kWhite,
               [&](Canvas& c, Row r) {
                   const double w = width, h = rowHeight;
                   Color border = Color(168, 196, 230), top = kWhite, bottom = Color(230, 240, 252);
                   if (r == kHover) {
                       border = kBrandLight;
                       bottom = Color(214, 232, 252);
                   } else if (r == kPressed) {
                       top = Color(206, 224, 246);
                       bottom = Color(226, 238, 252);
                   } else if (r == kFocused) {
                       border = kBrand;
                   }
                   c.Fill(RoundRect(0.5, 0.5, w - 0.5, h - 0.5, 5), r == kDisabled ? Color(210, 214, 220) : border);
                   c.Fill(RoundRect(1.5, 1.5, w - 1.5, h - 1.5, 4),
                          r == kDisabled ? Solid(Color(244, 245, 247)) : VerticalGradient(1.5, top, h, bottom));
                   const int shift = r == kPressed ? 1 : 0;
                   DrawIcon(c, icon, 7 + shift, (rowHeight - 16) / 2 + shift, 16,
                            r == kDisabled ? DisabledIcon() : NormalIcon(accent));
                   for (size_t i = 0; i < lines.size(); ++i)
                       c.Text(textLeft + shift, 5 + int(i) * lineHeight + shift, lines[i], kLabelFont,
                              r == kDisabled ? kMuted : kBrandDark);
               }),
         "bitmaps/" + name + ".bmp");
}

void InterviewView()
{
    const char* const steps[] = {"1 Basic Info", "2 Life Events", "3 Federal Q&A", "4 State Q&A",
                                 "5 Review",     "6 Filing",      "7 Next Year"};
    for (int i = 0; i < 7; ++i)
        StepTab(i + 1, steps[i]);
    PageButton("IDB_CONTINUE", "Continue", Icon::Next, false, Color(62, 168, 84), Color(30, 124, 56));
    PageButton("IDB_BACK", "Back", Icon::Previous, true, Color(116, 140, 172), Color(78, 100, 134));
    HelpButton("IDB_FORM_INSTRUCTIONS", "Form Instructions", Icon::Instructions, kBrandLight);
    HelpButton("IDB_QTLHELP", "Expert Tax Help", Icon::Expert, kGold);
    HelpButton("IDB_EXP_WINDOWVIEW", "Show Information Window", Icon::Maximize, kBrandLight);

    // 892: "Q&A Search" in white on the band's blue, 72 x 9.
    Canvas label(72, 9, kBrand);
    label.TextCentered(0, -2, 72, 10, "Q&A Search", Font{"Arial", -10, 700}, kWhite);
    Save(label, "bitmaps/892.bmp");

    // The pictures at the left edge of alert pages: red errors, yellow warnings, green
    // explanations and ideas.
    for (const auto& [name, color] : {std::pair{"IDB_REDALERT", kRed}, std::pair{"IDB_YELLOWALERT", kAmber},
                                      std::pair{"IDB_GREENALERT", kGreen}}) {
        Canvas sign(34, 34, kWhite);
        sign.Fill(Circle(17, 17, 15.5), Mix(color, kInk, 0.3));
        sign.Fill(Circle(17, 17, 14.5), VerticalGradient(2, Mix(color, kWhite, 0.25), 32, color));
        sign.Fill(RoundRect(15, 7, 19, 21, 2), kWhite);
        sign.Fill(Circle(17, 26, 2.3), kWhite);
        Save(sign, std::string("bitmaps/") + name + ".bmp");
    }
}

// The site map's pictures, 16 x 16 on white (the mask colour): 828 a topic to do, 829 a
// topic done, 830 the topic on screen, 833 a closed step, 832 an open step.
void SiteMapIcons()
{
    Canvas open(16, 16, kWhite);
    open.SetCrisp(true);
    open.Fill(RoundRect(2, 3, 14, 13, 1.5), Color(112, 134, 164));
    open.Fill(RoundRect(3, 4, 13, 12, 1), Color(250, 251, 253));
    Save(open, "bitmaps/828.bmp");
    Canvas done = open;
    done.Fill(Polyline({{4.5, 8}, {7, 10.5}, {12.5, 4.5}}, 2.2), kGreen);
    Save(done, "bitmaps/829.bmp");
    Canvas arrow(16, 16, kWhite);
    arrow.SetCrisp(true);
    arrow.Fill(Polygon({{3, 4}, {9, 4}, {9, 1}, {15, 8}, {9, 15}, {9, 12}, {3, 12}}), kRed);
    Save(arrow, "bitmaps/830.bmp");
    Canvas closed(16, 16, kWhite);
    closed.SetCrisp(true);
    closed.Fill(RoundRect(1, 3, 7, 6, 1), Color(214, 160, 40));
    closed.Fill(RoundRect(1, 4, 15, 14, 1.5), Color(214, 160, 40));
    closed.Fill(RoundRect(2, 6, 14, 13, 1), Color(246, 200, 86));
    Save(closed, "bitmaps/833.bmp");
    Canvas opened(16, 16, kWhite);
    opened.SetCrisp(true);
    opened.Fill(RoundRect(1, 3, 7, 6, 1), Color(214, 160, 40));
    opened.Fill(RoundRect(1, 4, 13, 14, 1.5), Color(214, 160, 40));
    opened.Fill(Polygon({{3, 8}, {15.5, 8}, {13, 14}, {1, 14}}), Color(250, 214, 120));
    Save(opened, "bitmaps/832.bmp");
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: skin-artwork <resource folder>\n");
        return 2;
    }
    InitPlatform(argc, argv);
    FinishPlatformStart();
    g_out = argv[1];
    for (const char* folder : {"bitmaps", "cursors"})
        std::filesystem::create_directories(g_out + "/" + folder);

    Tiles();
    PagePictures();

    CaptionButton("IDB_SLDKBTN", 114, 29, kLightGray);
    CaptionButton("IDB_MDKBTN", 130, 29, kLightGray);
    CaptionButton("IDB_LLDKBTN", 170, 29, kLightGray);
    CaptionButton("IDB_SLTBTN", 90, 25, kWhite);

    ToolButton("IDB_MTBACK", "Back", Icon::Back, kBrand);
    ToolButton("IDB_MTFORWARD", "Forward", Icon::Forward, kBrand);
    ToolButton("IDB_MTQNA", "Q&A", Icon::Questions, kGold);
    ToolButton("IDB_MTFORMS", "Forms", Icon::Forms, kBrandLight);
    ToolButton("IDB_MTSAVE", "Save", Icon::Save, kBrand);
    ToolButton("IDB_MTALERT_NONROUNDED", "Alerts", Icon::Alert, kAmber);
    ToolButton("IDB_MTEF", "E-file", Icon::EFile, kGreen);
    ToolButton("IDB_MTPRINT", "Print", Icon::Print, kBrandLight);
    ToolButton("IDB_MTHELP", "Help", Icon::Help, kBrand);
    ToolButton("IDB_CONTENTSBTN", "Contents", Icon::Contents, kBrandLight, 64);
    ToolButton("IDB_INDEXBTN", "Index", Icon::Index, kBrand);
    ToolButton("IDB_SEARCHBTN", "Search", Icon::Search, kBrandLight);
    ToolButton("IDB_PRINTBTN", "Print", Icon::Print, kBrandLight);

    PanelButton("IDB_FTSUPFORM", "Open", Icon::Open, kGreen);
    PanelButton("IDB_FXOPENQNA", "Go to Q&A", Icon::Questions, kGold);
    PanelButton("IDB_FXDELETE", "Delete", Icon::Delete, kRed);
    PanelButton("IDB_FTPRINT_ALLROUNDED", "Print", Icon::Print, kBrandLight);

    PaneTab("IDB_FORM", "Form", Icon::Form, kBrandLight);
    PaneTab("IDB_HISTORY", "History", Icon::History, kBrand);
    PaneTab("IDB_HELP", "Expert Help", Icon::Expert, kGold);
    PaneTab("IDB_FORMHELP", "Instructions", Icon::Instructions, kBrandLight);
    PaneTab("IDB_SITEMAP", "Site Map", Icon::SiteMap, kGold);

    const std::vector<Row> four{kNormal, kPressed, kHover, kDisabled};
    PanelIconButton("IDB_FTPREV_S", Icon::Previous, kBrandLight, four);
    PanelIconButton("IDB_FTNEXT_S", Icon::Next, kBrandLight, four);
    PanelIconButton("IDB_FTCONTENTS", Icon::Contents, kBrandLight, four);
    PanelIconButton("IDB_FTPRINT_S", Icon::Print, kBrandLight, four);
    PanelIconButton("IDB_FORM_ZOOM_IN", Icon::ZoomIn, kGold, {kNormal, kPressed, kDisabled});
    PanelIconButton("IDB_FORM_ZOOM_OUT", Icon::ZoomOut, kGold, {kNormal, kPressed, kDisabled});
    PanelIconButton("IDB_ZOOMHISTORY", Icon::Maximize, kGold, {kNormal, kPressed});
    PanelIconButton("IDB_SHRINKHISTORY", Icon::Restore, kGold, {kNormal, kPressed});
    PanelIconButton("IDB_XCLOSE", Icon::Close, kBrandLight, {kNormal, kPressed}, 20);
    // The back button a form shows at the place its layout keeps for it.
    PanelIconButton("251", Icon::Back, kBrandLight, {kNormal, kPressed, kHover, kFocused});

    PageControls();
    CopyListIcons();
    FormsViewPictures();
    LearnMoreClose();
    HistoryIcons();
    NavigationIcons();
    InterviewView();
    SiteMapIcons();
    Cursor();
    ProgramIcon();
    Splash();
    return g_ok ? 0 : 1;
}
