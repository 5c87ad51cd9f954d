/*
 * Turns resource text (dialogs, menus, accelerators, toolbars and strings) into templates and
 * answers lookups of them by number. The text goes line by line through SplitLine into Parser,
 * which gathers one block at a time and hands the finished templates to a ParsedResources;
 * ResourceTable::Add then files them by number. One shared ResourceState keeps two tables:
 * registered text, which wins, and the files of the resource folder. Resource lookups go through
 * Loaded, which reads the folder on first use and again once its path has changed. Dialog files
 * wait until a dialog is asked for that neither table holds, or until the errors are asked for.
 */
#include "platform/framework/Resources.h"

#include "platform/draw/Bitmap.h"
#include "platform/system/File.h"
#include "platform/system/Modal.h"
#include "platform/system/Path.h"
#include "platform/system/Places.h"
#include "platform/system/Text.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <map>
#include <type_traits>

namespace {

// ---- Names the files may use ----

struct NamedValue
{
    const char* name;
    DWORD value;
};

// clang-format off
#define S(n) {#n, static_cast<DWORD>(n)}
// The bits of different control families overlap and nothing here ties a name to a window class,
// so a definition must use names that fit its control. Names whose value is 0, such as ES_LEFT or
// WS_OVERLAPPED, are accepted but change nothing.
const NamedValue kStyles[] = {
    S(WS_OVERLAPPED), S(WS_POPUP), S(WS_CHILD), S(WS_MINIMIZE), S(WS_VISIBLE), S(WS_DISABLED), S(WS_CLIPSIBLINGS),
    S(WS_CLIPCHILDREN), S(WS_MAXIMIZE), S(WS_CAPTION), S(WS_BORDER), S(WS_DLGFRAME), S(WS_VSCROLL), S(WS_HSCROLL),
    S(WS_SYSMENU), S(WS_THICKFRAME), S(WS_GROUP), S(WS_TABSTOP), S(WS_MINIMIZEBOX), S(WS_MAXIMIZEBOX),
    S(WS_OVERLAPPEDWINDOW), S(WS_POPUPWINDOW), S(WS_EX_DLGMODALFRAME), S(WS_EX_NOPARENTNOTIFY), S(WS_EX_TOPMOST),
    S(WS_EX_TRANSPARENT), S(WS_EX_TOOLWINDOW), S(WS_EX_WINDOWEDGE), S(WS_EX_CLIENTEDGE), S(WS_EX_CONTROLPARENT),
    S(WS_EX_STATICEDGE), S(WS_EX_APPWINDOW), S(WS_EX_NOACTIVATE), S(SBS_HORZ), S(SBS_VERT), S(SBS_TOPALIGN),
    S(SBS_LEFTALIGN),
    S(SBS_BOTTOMALIGN), S(SBS_RIGHTALIGN), S(ES_LEFT), S(ES_CENTER), S(ES_RIGHT), S(ES_MULTILINE), S(ES_UPPERCASE),
    S(ES_LOWERCASE), S(ES_PASSWORD), S(ES_AUTOVSCROLL), S(ES_AUTOHSCROLL), S(ES_NOHIDESEL), S(ES_READONLY),
    S(ES_WANTRETURN), S(ES_NUMBER), S(BS_PUSHBUTTON), S(BS_DEFPUSHBUTTON), S(BS_CHECKBOX), S(BS_AUTOCHECKBOX),
    S(BS_RADIOBUTTON), S(BS_3STATE), S(BS_AUTO3STATE), S(BS_GROUPBOX), S(BS_AUTORADIOBUTTON), S(BS_OWNERDRAW),
    S(BS_LEFTTEXT), S(BS_ICON), S(BS_BITMAP), S(BS_LEFT), S(BS_RIGHT), S(BS_CENTER), S(BS_TOP), S(BS_BOTTOM),
    S(BS_VCENTER), S(BS_PUSHLIKE), S(BS_MULTILINE), S(BS_NOTIFY), S(BS_FLAT), S(SS_LEFT), S(SS_CENTER), S(SS_RIGHT),
    S(SS_ICON), S(SS_BLACKRECT), S(SS_GRAYRECT), S(SS_WHITERECT), S(SS_BLACKFRAME), S(SS_GRAYFRAME), S(SS_WHITEFRAME),
    S(SS_SIMPLE), S(SS_LEFTNOWORDWRAP), S(SS_OWNERDRAW), S(SS_BITMAP), S(SS_ETCHEDHORZ), S(SS_ETCHEDVERT),
    S(SS_ETCHEDFRAME), S(SS_NOPREFIX), S(SS_NOTIFY), S(SS_CENTERIMAGE), S(SS_SUNKEN), S(SS_ENDELLIPSIS),
    S(SS_PATHELLIPSIS), S(LBS_NOTIFY), S(LBS_SORT), S(LBS_NOREDRAW), S(LBS_MULTIPLESEL), S(LBS_OWNERDRAWFIXED),
    S(LBS_OWNERDRAWVARIABLE), S(LBS_HASSTRINGS), S(LBS_USETABSTOPS), S(LBS_NOINTEGRALHEIGHT),
    S(LBS_WANTKEYBOARDINPUT), S(LBS_EXTENDEDSEL), S(LBS_DISABLENOSCROLL), S(LBS_NOSEL), S(LBS_STANDARD),
    S(CBS_SIMPLE), S(CBS_DROPDOWN), S(CBS_DROPDOWNLIST), S(CBS_OWNERDRAWFIXED), S(CBS_OWNERDRAWVARIABLE),
    S(CBS_AUTOHSCROLL), S(CBS_SORT), S(CBS_HASSTRINGS), S(CBS_NOINTEGRALHEIGHT), S(CBS_DISABLENOSCROLL),
    S(CBS_UPPERCASE), S(CBS_LOWERCASE), S(TVS_HASBUTTONS), S(TVS_HASLINES), S(TVS_LINESATROOT), S(TVS_EDITLABELS),
    S(TVS_DISABLEDRAGDROP), S(TVS_SHOWSELALWAYS), S(TVS_NOTOOLTIPS), S(TVS_CHECKBOXES), S(TVS_TRACKSELECT),
    S(TVS_SINGLEEXPAND), S(TVS_FULLROWSELECT), S(TVS_NOSCROLL), S(LVS_ICON), S(LVS_REPORT), S(LVS_SMALLICON),
    S(LVS_LIST), S(LVS_SINGLESEL), S(LVS_SHOWSELALWAYS), S(LVS_SORTASCENDING), S(LVS_SORTDESCENDING), S(LVS_NOSCROLL),
    S(LVS_NOCOLUMNHEADER), S(LVS_NOSORTHEADER), S(TCS_TABS), S(TCS_BUTTONS), S(TCS_MULTILINE), S(TCS_FOCUSNEVER),
    S(PBS_SMOOTH), S(PBS_VERTICAL), S(MCS_DAYSTATE), S(MCS_MULTISELECT), S(MCS_WEEKNUMBERS), S(MCS_NOTODAYCIRCLE),
    S(MCS_NOTODAY), S(DS_ABSALIGN), S(DS_SYSMODAL), S(DS_3DLOOK), S(DS_FIXEDSYS), S(DS_SETFONT), S(DS_MODALFRAME),
    S(DS_NOIDLEMSG), S(DS_SETFOREGROUND), S(DS_CONTROL), S(DS_CENTER), S(DS_CENTERMOUSE), S(DS_CONTEXTHELP),
};
#undef S
// clang-format on

const NamedValue kIds[] = {
    {"IDOK", IDOK},   {"IDCANCEL", IDCANCEL}, {"IDABORT", IDABORT}, {"IDRETRY", IDRETRY}, {"IDIGNORE", IDIGNORE},
    {"IDYES", IDYES}, {"IDNO", IDNO},         {"IDCLOSE", IDCLOSE}, {"IDHELP", IDHELP},   {"IDC_STATIC", 0xFFFF},
};

const NamedValue kVirtualKeys[] = {
    {"VK_BACK", VK_BACK},
    {"VK_TAB", VK_TAB},
    {"VK_RETURN", VK_RETURN},
    {"VK_ESCAPE", VK_ESCAPE},
    {"VK_SPACE", VK_SPACE},
    {"VK_PRIOR", VK_PRIOR},
    {"VK_NEXT", VK_NEXT},
    {"VK_END", VK_END},
    {"VK_HOME", VK_HOME},
    {"VK_LEFT", VK_LEFT},
    {"VK_UP", VK_UP},
    {"VK_RIGHT", VK_RIGHT},
    {"VK_DOWN", VK_DOWN},
    {"VK_INSERT", VK_INSERT},
    {"VK_DELETE", VK_DELETE},
    {"VK_ADD", VK_ADD},
    {"VK_SUBTRACT", VK_SUBTRACT},
    {"VK_F1", VK_F1},
    {"VK_F2", VK_F2},
    {"VK_F3", VK_F3},
    {"VK_F4", VK_F4},
    {"VK_F5", VK_F5},
    {"VK_F6", VK_F6},
    {"VK_F7", VK_F7},
    {"VK_F8", VK_F8},
    {"VK_F9", VK_F9},
    {"VK_F10", VK_F10},
    {"VK_F11", VK_F11},
    {"VK_F12", VK_F12},
};

// Compares names exactly, case included, and leaves value untouched when there is no match, so a
// caller can go on to try the word as a number.
bool Lookup(const NamedValue* table, size_t count, std::string_view name, DWORD& value)
{
    for (size_t i = 0; i < count; ++i) {
        if (name == table[i].name) {
            value = table[i].value;
            return true;
        }
    }
    return false;
}

// The control kinds of a dialog definition: the window class and the styles every
// control of the kind has.
struct ControlKind
{
    const char* word;
    const char* className;
    // The starting styles, not fixed ones: the style words on the control's line are applied on
    // top and can take any of these away with "-NAME".
    DWORD style;
};
const ControlKind kControlKinds[] = {
    {"button", "Button", BS_PUSHBUTTON | WS_TABSTOP},
    {"default-button", "Button", BS_DEFPUSHBUTTON | WS_TABSTOP},
    {"check", "Button", BS_AUTOCHECKBOX | WS_TABSTOP},
    {"radio", "Button", BS_AUTORADIOBUTTON},
    {"group", "Button", BS_GROUPBOX},
    {"text", "Static", SS_LEFT | WS_GROUP},
    {"picture", "Static", SS_BITMAP},
    {"edit", "Edit", ES_LEFT | WS_BORDER | WS_TABSTOP},
    {"combo", "ComboBox", WS_TABSTOP},
    {"list", "ListBox", LBS_NOTIFY | WS_BORDER | WS_TABSTOP},
    {"listview", "SysListView32", WS_BORDER | WS_TABSTOP},
    {"tree", "SysTreeView32", WS_BORDER | WS_TABSTOP},
    {"progress", "msctls_progress32", 0},
    {"calendar", "SysMonthCal32", WS_TABSTOP},
    {"tabs", "SysTabControl32", WS_TABSTOP},
    {"scrollbar", "ScrollBar", 0},
};

// ---- Lines and words ----

struct Token
{
    std::string text;
    // Kept because quotes decide meaning: a quoted word is a text and is never taken as a number,
    // a style or the start of a block.
    bool quoted = false;
};

// Cuts one line into words and quoted texts. A quote ends a bare word, so a"b" gives two tokens. A
// blank or comment line gives no tokens and still succeeds; on failure out may hold the tokens
// before the bad one.
bool SplitLine(std::string_view line, std::vector<Token>& out, std::string& error)
{
    out.clear();
    size_t i = 0;
    while (i < line.size()) {
        const char c = line[i];
        if (c == ' ' || c == '\t' || c == '\r') {
            ++i;
            continue;
        }
        // Reached only where a token would start, so # opens a comment there, while a#b stays one
        // word and a # between quotes is plain text.
        if (c == '#')
            break;
        Token t;
        if (c == '"') {
            t.quoted = true;
            ++i;
            bool closed = false;
            while (i < line.size()) {
                char d = line[i++];
                if (d == '"') {
                    closed = true;
                    break;
                }
                // The character after the backslash is consumed here, so an escaped quote never
                // reaches the test above that closes the text. A backslash as the very last
                // character is kept as it is, and the line then fails for its missing quote.
                if (d == '\\' && i < line.size()) {
                    const char e = line[i++];
                    switch (e) {
                    case 'n':
                        d = '\n';
                        break;
                    case 't':
                        d = '\t';
                        break;
                    case 'r':
                        d = '\r';
                        break;
                    case '\\':
                        d = '\\';
                        break;
                    case '"':
                        d = '"';
                        break;
                    default:
                        error = std::string("unknown escape \\") + e;
                        return false;
                    }
                }
                t.text += d;
            }
            if (!closed) {
                error = "a text without its closing quote";
                return false;
            }
            // Converted only after the closing quote is found: the bytes of a multi-byte UTF-8
            // character are all above 0x7F, so none can be mistaken for a quote or a backslash
            // while scanning. Bare words are not converted.
            t.text = Utf8ToCp1252(t.text);
        } else {
            while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r' && line[i] != '"')
                t.text += line[i++];
        }
        out.push_back(std::move(t));
    }
    return true;
}

// Accepts decimal with an optional sign, or hexadecimal after 0x. The base is chosen here rather
// than by strtoll, so 010 is ten and not octal eight. The whole text must be used up: 12px fails,
// and so does 0x alone, which is read as decimal and stops at the x.
bool ParseNumber(std::string_view text, long long& value)
{
    if (text.empty())
        return false;
    // strtoll needs a terminating NUL, which a string_view does not promise.
    std::string s(text);
    char* end = nullptr;
    const bool hex = s.size() > 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X');
    value = std::strtoll(s.c_str(), &end, hex ? 16 : 10);
    return end && *end == '\0';
}

// Holds a reference to the output and, inside a menu, pointers into its own m_menu, so an instance
// must stay where it was made; it is meant for one Run.
class Parser
{
public:
    explicit Parser(ParsedResources& out) : m_out(out) {}

    // Stops at the first bad line and reports its number, counted from 1. Blocks finished before
    // that line are already in the output, so a caller who wants all or nothing must drop the
    // output on failure.
    bool Run(std::string_view text, std::string* error)
    {
        std::string line;
        size_t lineNo = 0;
        size_t start = 0;
        // The test is <= so that a last line without a newline is still handled. A text ending in
        // a newline gives one more, empty line, which does nothing.
        while (start <= text.size()) {
            size_t end = text.find('\n', start);
            if (end == std::string_view::npos)
                end = text.size();
            ++lineNo;
            std::vector<Token> tokens;
            // Fresh for each line: the line handlers test error.empty() to see whether Int or Id
            // has already explained the failure before they add a general message.
            std::string message;
            if (!SplitLine(text.substr(start, end - start), tokens, message) ||
                (!tokens.empty() && !Line(tokens, message))) {
                if (error)
                    *error = "line " + std::to_string(lineNo) + ": " + message;
                return false;
            }
            start = end + 1;
        }
        std::string message;
        // No later line closes the last block, so it is handed over here. This is also where a
        // popup still open at the end of the text is reported.
        if (!Finish(message)) {
            if (error)
                *error = "at the end: " + message;
            return false;
        }
        return true;
    }

private:
    // The block that the current line belongs to. None holds before the first block and after a
    // menu's own "end"; then only a line that starts a block is accepted.
    enum class Block
    {
        None,
        Dialog,
        Menu,
        Strings,
        Accelerators,
        ToolBar,
    };

    static bool Int(const Token& t, int& value, std::string& error)
    {
        long long v = 0;
        if (t.quoted || !ParseNumber(t.text, v)) {
            error = "\"" + t.text + "\" is not a number";
            return false;
        }
        value = static_cast<int>(v);
        return true;
    }

    // Takes a known name or a number. -1 becomes 0xFFFF, the same value as IDC_STATIC; a plain
    // cast would give 0xFFFFFFFF, and the two spellings would no longer match.
    static bool Id(const Token& t, UINT& value, std::string& error)
    {
        DWORD named = 0;
        if (!t.quoted && Lookup(kIds, std::size(kIds), t.text, named)) {
            value = named;
            return true;
        }
        int v = 0;
        if (!Int(t, v, error))
            return false;
        value = v == -1 ? 0xFFFF : static_cast<UINT>(v);
        return true;
    }

    // Style words after position first: names, numbers, "-NAME" to remove one.
    static bool Styles(const std::vector<Token>& tokens, size_t first, DWORD& style, DWORD& exStyle, std::string& error)
    {
        for (size_t i = first; i < tokens.size(); ++i) {
            std::string_view word = tokens[i].text;
            // A minus before a digit belongs to a number, so -1 sets bits while -WS_TABSTOP clears
            // them. A lone "-" is not a removal and fails below as an unknown style.
            const bool remove = !word.empty() && word[0] == '-' && word.size() > 1 &&
                                !std::isdigit(static_cast<unsigned char>(word[1]));
            if (remove)
                word.remove_prefix(1);
            DWORD value = 0;
            long long number = 0;
            if (tokens[i].quoted) {
                error = "a style cannot be a text";
                return false;
            }
            // Only the name's prefix sends a value to the extended style. A bare number carries no
            // such hint and goes to the ordinary style.
            const bool ex = word.substr(0, 6) == "WS_EX_";
            if (!LookupStyleName(word, value)) {
                if (!ParseNumber(word, number)) {
                    error = "unknown style " + std::string(word);
                    return false;
                }
                value = static_cast<DWORD>(number);
            }
            DWORD& target = ex ? exStyle : style;
            // Words work from left to right on what is already there. Button types are numbers
            // rather than single bits, so adding one to another mixes them: a check
            // (BS_AUTOCHECKBOX, 3) with BS_AUTO3STATE (6) gives 7, which is BS_GROUPBOX. Writing
            // -BS_AUTOCHECKBOX BS_AUTO3STATE gives 0 and then 6. Removing WS_CAPTION likewise
            // clears both WS_BORDER and WS_DLGFRAME, which it is made of.
            target = remove ? (target & ~value) : (target | value);
        }
        return true;
    }

    bool StartsBlock(const std::string& word) const
    {
        return word == "dialog" || word == "menu" || word == "strings" || word == "accelerators" || word == "toolbar";
    }

    bool Line(const std::vector<Token>& t, std::string& error)
    {
        const std::string& word = t[0].text;
        // The stack is empty outside a menu and has one entry at a menu's top level, so a new
        // block may start there without an "end". Inside a popup it is larger, and a word such as
        // "menu" goes to MenuLine, which refuses it.
        if (!t[0].quoted && StartsBlock(word) && m_menuStack.size() <= 1) {
            // The open block must be handed over before Begin resets the templates.
            if (!Finish(error))
                return false;
            return Begin(t, error);
        }
        switch (m_block) {
        case Block::None:
            error = "\"" + word + "\" outside a resource";
            return false;
        case Block::Dialog:
            return DialogLine(t, error);
        case Block::Menu:
            return MenuLine(t, error);
        case Block::Strings:
            return StringLine(t, error);
        case Block::Accelerators:
            return AccelLine(t, error);
        case Block::ToolBar:
            return ToolBarLine(t, error);
        }
        return false;
    }

    // Sets the block and starts its template afresh, which matters because Finish has moved the
    // previous one out. Strings have no number of their own; the other blocks need one.
    bool Begin(const std::vector<Token>& t, std::string& error)
    {
        const std::string& word = t[0].text;
        if (word == "strings") {
            m_block = Block::Strings;
            return true;
        }
        int id = 0;
        if (t.size() < 2 || !Int(t[1], id, error)) {
            if (error.empty())
                error = word + " needs a number";
            return false;
        }
        if (word == "dialog") {
            m_block = Block::Dialog;
            m_dialog = DialogTemplate{};
            m_dialog.id = id;
            // Stands only while the block has no "style" line, since that line replaces the whole
            // value.
            m_dialog.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
            if (t.size() > 2)
                m_dialog.caption = t[2].text;
        } else if (word == "menu") {
            m_block = Block::Menu;
            m_menu = MenuTemplate{};
            m_menu.id = id;
            // The bottom entry is the menu's own list; each open popup adds its list above it.
            m_menuStack.assign(1, &m_menu.items);
        } else if (word == "accelerators") {
            m_block = Block::Accelerators;
            m_accel = AcceleratorTemplate{};
            m_accel.id = id;
        } else {
            m_block = Block::ToolBar;
            m_toolbar = ToolBarTemplate{};
            m_toolbar.id = id;
        }
        return true;
    }

    // Hands the open block to the output and closes it. It runs when another block starts, at a
    // menu's own "end" and at the end of the text; with no block open it does nothing, so a menu
    // closed by "end" is not added twice.
    bool Finish(std::string& error)
    {
        switch (m_block) {
        case Block::None:
        case Block::Strings:
            // StringLine writes straight to the output, so nothing is waiting here.
            break;
        case Block::Dialog:
            m_out.dialogs.push_back(std::move(m_dialog));
            break;
        case Block::Menu:
            if (m_menuStack.size() > 1) {
                error = "menu " + std::to_string(m_menu.id) + " has a popup without its end";
                return false;
            }
            m_out.menus.push_back(std::move(m_menu));
            m_menuStack.clear();
            break;
        case Block::Accelerators:
            m_out.accelerators.push_back(std::move(m_accel));
            break;
        case Block::ToolBar:
            m_out.toolbars.push_back(std::move(m_toolbar));
            break;
        }
        m_block = Block::None;
        return true;
    }

    bool DialogLine(const std::vector<Token>& t, std::string& error)
    {
        const std::string& word = t[0].text;
        if (word == "caption") {
            if (t.size() != 2 || !t[1].quoted) {
                error = "caption needs one text";
                return false;
            }
            m_dialog.caption = t[1].text;
            return true;
        }
        if (word == "size") {
            int v[4] = {};
            if (t.size() != 3 && t.size() != 5) {
                error = "size needs cx cy, or x y cx cy";
                return false;
            }
            for (size_t i = 1; i < t.size(); ++i) {
                if (!Int(t[i], v[i - 1], error))
                    return false;
            }
            // Lines give a width and a height, while CRect takes the right and bottom edges: size
            // 10 20 200 100 becomes CRect(10, 20, 210, 120). With two numbers the corner is 0, 0.
            m_dialog.rect = t.size() == 3 ? CRect(0, 0, v[0], v[1]) : CRect(v[0], v[1], v[0] + v[2], v[1] + v[3]);
            return true;
        }
        if (word == "font") {
            if (t.size() < 3 || !t[2].quoted || !Int(t[1], m_dialog.pointSize, error)) {
                if (error.empty())
                    error = "font needs a point size and a face name";
                return false;
            }
            m_dialog.faceName = t[2].text;
            for (size_t i = 3; i < t.size(); ++i) {
                if (t[i].text == "bold")
                    m_dialog.weight = 700;
                else if (t[i].text == "italic")
                    m_dialog.italic = true;
                else {
                    error = "unknown font word " + t[i].text;
                    return false;
                }
            }
            return true;
        }
        if (word == "style" || word == "exstyle") {
            DWORD style = 0;
            DWORD exStyle = 0;
            // Starts from zero, not from the dialog's present styles, so a "-NAME" here only
            // undoes an earlier word of the same line.
            if (!Styles(t, 1, style, exStyle, error))
                return false;
            if (word == "style")
                m_dialog.style = style, m_dialog.exStyle |= exStyle;
            else
                m_dialog.exStyle |= style | exStyle;
            return true;
        }
        // Any other word has to be a control kind; ControlLine reports it when it is not.
        return ControlLine(t, error);
    }

    // kind id "text" x y cx cy styles..., or control Class id "text" x y cx cy styles...
    bool ControlLine(const std::vector<Token>& t, std::string& error)
    {
        DialogItemTemplate item;
        // The index of the id, from which the other fields are counted. In button IDOK "OK" 10 20
        // 50 14 it is 1: the text is token 2, the rectangle tokens 3 to 6, and styles start at 7.
        // The "control" form has a class name first, so everything moves up by one.
        size_t at = 1;
        if (t[0].text == "control") {
            if (t.size() < 2) {
                error = "control needs a window class";
                return false;
            }
            item.className = t[1].text;
            at = 2;
        } else {
            const ControlKind* kind = nullptr;
            for (const auto& k : kControlKinds) {
                if (t[0].text == k.word)
                    kind = &k;
            }
            if (!kind || t[0].quoted) {
                error = "unknown dialog line \"" + t[0].text + "\"";
                return false;
            }
            item.className = kind->className;
            item.style = kind->style;
        }
        if (t.size() < at + 6 || !t[at + 1].quoted) {
            error = "a control needs an id, a text and x y cx cy";
            return false;
        }
        int v[4] = {};
        if (!Id(t[at], item.id, error))
            return false;
        item.text = t[at + 1].text;
        for (int i = 0; i < 4; ++i) {
            if (!Int(t[at + 2 + static_cast<size_t>(i)], v[i], error))
                return false;
        }
        item.rect = CRect(v[0], v[1], v[0] + v[2], v[1] + v[3]);
        // Set before the line's own style words are applied, so that -WS_VISIBLE can make a
        // control that starts hidden.
        item.style |= WS_CHILD | WS_VISIBLE;
        if (!Styles(t, at + 6, item.style, item.exStyle, error))
            return false;
        m_dialog.items.push_back(std::move(item));
        return true;
    }

    // Adds one entry to the innermost open list. "end" closes the innermost popup, or the menu
    // itself when no popup is open.
    bool MenuLine(const std::vector<Token>& t, std::string& error)
    {
        const std::string& word = t[0].text;
        if (word == "end") {
            if (m_menuStack.size() > 1)
                m_menuStack.pop_back();
            else
                return Finish(error);
            return true;
        }
        MenuTemplateItem item;
        // The first word after the required ones; the words from there on must be flags.
        size_t flagsAt = 0;
        if (word == "separator") {
            item.flags = MF_SEPARATOR;
            flagsAt = 1;
        } else if (word == "item" || word == "popup") {
            if (t.size() < 2 || !t[1].quoted) {
                error = word + " needs its text";
                return false;
            }
            item.text = t[1].text;
            flagsAt = 2;
            if (word == "item") {
                if (t.size() < 3 || !Id(t[2], item.id, error)) {
                    if (error.empty())
                        error = "item needs its command id";
                    return false;
                }
                flagsAt = 3;
            } else {
                item.flags = MF_POPUP;
            }
        } else {
            error = "unknown menu line \"" + word + "\"";
            return false;
        }
        for (size_t i = flagsAt; i < t.size(); ++i) {
            if (t[i].text == "GRAYED")
                item.flags |= MF_GRAYED;
            else if (t[i].text == "DISABLED")
                item.flags |= MF_DISABLED;
            else if (t[i].text == "CHECKED")
                item.flags |= MF_CHECKED;
            else {
                error = "unknown menu flag " + t[i].text;
                return false;
            }
        }
        // The item goes in first and its address is taken afterwards, since the popup's own list
        // must be the one inside the vector. While a popup is open only the innermost list grows,
        // so the lists that hold the open popups cannot reallocate and the pointers on the stack
        // stay good. An outer list grows again only after "end" has dropped the pointer into it.
        auto* list = m_menuStack.back();
        list->push_back(std::move(item));
        if (word == "popup")
            m_menuStack.push_back(&list->back().items);
        return true;
    }

    // Adds to the output at once and keeps repeated numbers; ResourceTable::Add lets the last one
    // win.
    bool StringLine(const std::vector<Token>& t, std::string& error)
    {
        UINT id = 0;
        if (t.size() != 2 || !t[1].quoted || !Id(t[0], id, error)) {
            if (error.empty())
                error = "a string line is a number and one text";
            return false;
        }
        m_out.strings.emplace_back(id, t[1].text);
        return true;
    }

    // The key is a VK_ name, one quoted character or a number. A name implies FVIRTKEY; the other
    // two are character codes unless the line also says VIRTKEY.
    bool AccelLine(const std::vector<Token>& t, std::string& error)
    {
        if (t.size() < 2) {
            error = "an accelerator needs a key and a command";
            return false;
        }
        ACCEL a;
        DWORD vk = 0;
        // Remembered because VIRTKEY comes later on the line, and the change to upper case can be
        // decided only when the flags are known. With it, "a" (97) becomes 65, the key code of A;
        // without it, 97 stays, as a character's case matters.
        bool letter = false;
        if (!t[0].quoted && Lookup(kVirtualKeys, std::size(kVirtualKeys), t[0].text, vk)) {
            a.key = static_cast<WORD>(vk);
            a.fVirt |= FVIRTKEY;
        } else if (t[0].quoted && t[0].text.size() == 1) {
            // Through unsigned char, because a signed char above 0x7F would be sign-extended: 0xE9
            // would become 0xFFE9.
            a.key = static_cast<unsigned char>(t[0].text[0]);
            letter = true;
        } else {
            int number = 0;
            if (!Int(t[0], number, error))
                return false;
            a.key = static_cast<WORD>(number);
        }
        UINT cmd = 0;
        if (!Id(t[1], cmd, error))
            return false;
        a.cmd = static_cast<WORD>(cmd);
        for (size_t i = 2; i < t.size(); ++i) {
            const std::string& f = t[i].text;
            if (f == "VIRTKEY")
                a.fVirt |= FVIRTKEY;
            else if (f == "SHIFT")
                a.fVirt |= FSHIFT;
            else if (f == "CONTROL")
                a.fVirt |= FCONTROL;
            else if (f == "ALT")
                a.fVirt |= FALT;
            else if (f == "NOINVERT")
                a.fVirt |= FNOINVERT;
            else {
                error = "unknown accelerator flag " + f;
                return false;
            }
        }
        // A virtual key named by its letter is the upper-case letter's key.
        if (letter && (a.fVirt & FVIRTKEY) && a.key >= 'a' && a.key <= 'z')
            a.key = static_cast<WORD>(a.key - 'a' + 'A');
        m_accel.entries.push_back(a);
        return true;
    }

    // Buttons and separators share one list, in the order of the lines. A known word with the
    // wrong number of words is refused as an unknown line, except "size", which has its own
    // message.
    bool ToolBarLine(const std::vector<Token>& t, std::string& error)
    {
        const std::string& word = t[0].text;
        if (word == "size") {
            int cx = 0;
            int cy = 0;
            if (t.size() != 3 || !Int(t[1], cx, error) || !Int(t[2], cy, error)) {
                if (error.empty())
                    error = "size needs cx cy";
                return false;
            }
            m_toolbar.imageSize = CSize(cx, cy);
            return true;
        }
        if (word == "bitmap" && t.size() == 2) {
            m_toolbar.bitmap = t[1].text;
            return true;
        }
        if (word == "separator" && t.size() == 1) {
            m_toolbar.buttons.push_back(ID_SEPARATOR);
            return true;
        }
        if (word == "button" && t.size() == 2) {
            UINT id = 0;
            if (!Id(t[1], id, error))
                return false;
            m_toolbar.buttons.push_back(id);
            return true;
        }
        error = "unknown toolbar line \"" + word + "\"";
        return false;
    }

    ParsedResources& m_out;
    Block m_block = Block::None;
    DialogTemplate m_dialog;
    MenuTemplate m_menu;
    // The lists still open, innermost last; new items go to the last one. Empty outside a menu.
    std::vector<std::vector<MenuTemplateItem>*> m_menuStack;
    AcceleratorTemplate m_accel;
    ToolBarTemplate m_toolbar;
};

// ---- The loaded resources ----

struct ResourceTable
{
    std::map<int, DialogTemplate> dialogs;
    std::map<int, MenuTemplate> menus;
    std::map<int, AcceleratorTemplate> accelerators;
    std::map<int, ToolBarTemplate> toolbars;
    std::map<UINT, std::string> strings;

    // A later template replaces an earlier one of the same number as a whole; nothing is merged.
    // It is assigned into the existing map entry, so a pointer to that entry then shows the new
    // template, while pointers to the old one's items are no longer valid.
    void Add(ParsedResources&& parsed)
    {
        for (auto& d : parsed.dialogs)
            dialogs[d.id] = std::move(d);
        for (auto& m : parsed.menus)
            menus[m.id] = std::move(m);
        for (auto& a : parsed.accelerators)
            accelerators[a.id] = std::move(a);
        for (auto& t : parsed.toolbars)
            toolbars[t.id] = std::move(t);
        for (auto& [id, text] : parsed.strings)
            strings[id] = std::move(text);
    }
};

struct ResourceState
{
    std::string folderSet;  // set by SetResourceFolder, else empty
    std::string folderRead; // the folder the table came from
    // Tells a folder that was never read from one that was read and found empty or missing.
    bool read = false;
    ResourceTable folder;
    // Texts given by the program. Changing the folder leaves these alone.
    ResourceTable registered;
    // Covers the folder's files only; an error in registered text goes back to the caller of
    // RegisterResourceText.
    std::vector<std::string> errors;
    // The dialog files not read yet, in path order: a dialog file holds the dialog of
    // its number, and a program has many dialogs and shows few, so each is read when
    // its dialog is first asked for.
    std::vector<std::filesystem::path> unreadDialogs;
};

// Built on first call, so text can be registered even from another file's static initialiser.
ResourceState& State()
{
    static ResourceState state;
    return state;
}

// The extension, in any case, only picks the files to read. What a file defines is decided by the
// block words in it.
bool IsResourceFile(const std::filesystem::path& path)
{
    static const char* const kExtensions[] = {".dlg", ".menu", ".acc", ".bar", ".str"};
    const std::string ext = MakeLower(path.extension().string());
    return std::any_of(std::begin(kExtensions), std::end(kExtensions), [&](const char* e) { return ext == e; });
}

void ReadFile(ResourceState& s, const std::filesystem::path& file)
{
    std::string text;
    // Parsed into a local first, so a file with an error adds nothing to the table, not even its
    // good blocks.
    ParsedResources parsed;
    std::string error;
    if (!ReadWholeFile(file.string(), text, &error) || !ParseResourceText(text, parsed, &error)) {
        s.errors.push_back(file.string() + ": " + error);
        std::fprintf(stderr, "Resource file %s: %s\n", file.string().c_str(), error.c_str());
        return;
    }
    s.folder.Add(std::move(parsed));
}

// Drops the old folder's table, which ends the life of the templates handed out from it, and reads
// the new folder with its subfolders. A missing folder leaves an empty table and records no error.
void ReadFolder(ResourceState& s, const std::string& folder)
{
    namespace fs = std::filesystem;
    s.folder = ResourceTable{};
    s.errors.clear();
    s.folderRead = folder;
    // Set whatever the outcome, so that a missing folder is not searched again on each lookup.
    s.read = true;
    std::vector<fs::path> files;
    std::error_code ec;
    if (fs::is_directory(folder, ec)) {
        for (auto it = fs::recursive_directory_iterator(folder, ec); !ec && it != fs::recursive_directory_iterator();
             it.increment(ec)) {
            if (it->is_regular_file(ec) && IsResourceFile(it->path()))
                files.push_back(it->path());
        }
    }
    // The framework's own texts first, so that the program's files can reword them;
    // then every file in path order.
    std::sort(files.begin(), files.end(), [](const fs::path& a, const fs::path& b) {
        const bool fa = MakeLower(a.filename().string()) == "framework.str";
        const bool fb = MakeLower(b.filename().string()) == "framework.str";
        // Being first means being overruled: if framework.str and app.str both define string 5,
        // app.str is added later and its text stays.
        if (fa != fb)
            return fa;
        return a < b;
    });
    s.unreadDialogs.clear();
    for (const auto& file : files) {
        if (MakeLower(file.extension().string()) == ".dlg")
            s.unreadDialogs.push_back(file);
        else
            ReadFile(s, file);
    }
    const std::string bitmaps = PathJoin(folder, "bitmaps");
    if (FolderExists(bitmaps))
        RegisterBitmapFolder(bitmaps);
}

// Reads the dialog file of that number when it is not read yet; every dialog file not
// read yet when there is none of that name (or id is 0), so that a dialog is found
// whatever its file is called. False when there was nothing left to read.
bool ReadDialogs(ResourceState& s, int id)
{
    if (s.unreadDialogs.empty())
        return false;
    const std::string name = std::to_string(id) + ".dlg";
    const auto named =
        std::find_if(s.unreadDialogs.begin(), s.unreadDialogs.end(),
                     [&name](const std::filesystem::path& p) { return EqualsNoCase(p.filename().string(), name); });
    if (id != 0 && named != s.unreadDialogs.end()) {
        // Copied before the erase, which invalidates the iterator. The file leaves the list before
        // it is read, so one with errors is not tried and reported again.
        const std::filesystem::path file = *named;
        s.unreadDialogs.erase(named);
        ReadFile(s, file);
        return true;
    }
    const std::vector<std::filesystem::path> files = std::move(s.unreadDialogs);
    // A moved-from vector has no promised contents; it has to be empty for the next call to return
    // false.
    s.unreadDialogs.clear();
    for (const auto& file : files)
        ReadFile(s, file);
    return true;
}

// Asks for the folder on each call, which is how a change made by SetResourceFolder takes effect.
ResourceState& Loaded()
{
    ResourceState& s = State();
    const std::string folder = ResourceFolder();
    if (!s.read || s.folderRead != folder)
        ReadFolder(s, folder);
    return s;
}

// The member pointer picks the map, so one search serves the four kinds of template. The result is
// owned by the table and null when nothing matches; one from the folder table must not be kept
// across a change of folder.
template <class Map> const typename Map::mapped_type* Find(Map ResourceTable::*member, int id)
{
    ResourceState& s = Loaded();
    // Searched before the files, so a registered dialog is also found without reading any dialog
    // file.
    auto& reg = s.registered.*member;
    if (auto it = reg.find(id); it != reg.end())
        return &it->second;
    auto& fol = s.folder.*member;
    // Only dialogs go round again. For dialog 120 that is not loaded, the first round reads
    // 120.dlg if it exists; if 120 is still missing, the next reads all the remaining files; after
    // that ReadDialogs returns false and the loop ends. An unknown number therefore costs one full
    // read, and later misses only search the maps.
    do {
        if (auto it = fol.find(id); it != fol.end())
            return &it->second;
    } while (std::is_same_v<Map, std::map<int, DialogTemplate>> && ReadDialogs(s, id));
    return nullptr;
}

} // namespace

// Returns the first match, so for a shared id such as IDC_STATIC the later items cannot be reached
// this way. The pointer is into items and lasts only while that list is unchanged.
const DialogItemTemplate* DialogTemplate::FindItem(UINT itemId) const
{
    for (const auto& item : items) {
        if (item.id == itemId)
            return &item;
    }
    return nullptr;
}

bool LookupStyleName(std::string_view name, DWORD& value)
{
    return Lookup(kStyles, std::size(kStyles), name, value);
}

// Adds to out without clearing it first, so several texts can be gathered in one ParsedResources.
bool ParseResourceText(std::string_view text, ParsedResources& out, std::string* error)
{
    Parser parser(out);
    return parser.Run(text, error);
}

// The first request for a dialog may read and parse files from disk.
const DialogTemplate* FindDialogTemplate(int id)
{
    return Find(&ResourceTable::dialogs, id);
}

const MenuTemplate* FindMenuTemplate(int id)
{
    return Find(&ResourceTable::menus, id);
}

const AcceleratorTemplate* FindAcceleratorTemplate(int id)
{
    return Find(&ResourceTable::accelerators, id);
}

const ToolBarTemplate* FindToolBarTemplate(int id)
{
    return Find(&ResourceTable::toolbars, id);
}

// Leaves the dialog files unread; they still wait for their first use.
void PreloadResources()
{
    Loaded();
    // The first window's buttons and bars load some thirty pictures: their headers are
    // read here, off the thread that starts the toolkit.
    ExamineBitmapResources();
}

// The return value is what tells a missing string from one defined as empty. On a miss the
// caller's old text is cleared, not kept.
bool AfxLoadString(UINT id, std::string& text)
{
    ResourceState& s = Loaded();
    for (const auto* table : {&s.registered.strings, &s.folder.strings}) {
        if (auto it = table->find(id); it != table->end()) {
            text = it->second;
            return true;
        }
    }
    text.clear();
    return false;
}

std::string LoadString(UINT id)
{
    std::string text;
    AfxLoadString(id, text);
    return text;
}

// Replaces %1 and %2 in a single pass over the format, so a "%2" inside arg1 is copied and not
// filled in. "%1 of %2" with 3 and 10 gives "3 of 10". Any other % stays as written, and only one
// digit is read, so %10 is arg1 followed by 0.
std::string FormatString(std::string_view format, std::string_view arg1, std::string_view arg2)
{
    std::string out;
    for (size_t i = 0; i < format.size(); ++i) {
        if (format[i] == '%' && i + 1 < format.size() && (format[i + 1] == '1' || format[i + 1] == '2')) {
            out += format[i + 1] == '1' ? arg1 : arg2;
            ++i;
            continue;
        }
        out += format[i];
    }
    return out;
}

// The result is complete before it is assigned, so arg1 may be a view of out's own text. An
// unknown id gives an empty result, without the argument.
void AfxFormatString1(std::string& out, UINT id, std::string_view arg1)
{
    out = FormatString(LoadString(id), arg1);
}

void AfxFormatString2(std::string& out, UINT id, std::string_view arg1, std::string_view arg2)
{
    out = FormatString(LoadString(id), arg1, arg2);
}

// An unknown id still shows the box, with an empty prompt.
int AfxMessageBox(UINT promptId, UINT type)
{
    return AfxMessageBox(LoadString(promptId), type);
}

std::string ResourceFolder()
{
    const ResourceState& s = State();
    return s.folderSet.empty() ? PathJoin(Places::Program(), "resources") : s.folderSet;
}

// Only stores the path; the next lookup notices the difference and reads the new folder. An empty
// path brings back the default one beside the program.
void SetResourceFolder(const std::string& folder)
{
    State().folderSet = folder;
}

// All or nothing: on an error no part of the text is registered. It does not cause the folder to
// be read, and a later call replaces entries of the same number from an earlier one.
bool RegisterResourceText(std::string_view text, std::string* error)
{
    ParsedResources parsed;
    if (!ParseResourceText(text, parsed, error))
        return false;
    State().registered.Add(std::move(parsed));
    return true;
}

std::vector<std::string> ResourceErrors()
{
    ResourceState& s = Loaded();
    // Id 0 reads every dialog file still waiting, so that mistakes in dialogs nobody has opened
    // are listed too.
    ReadDialogs(s, 0);
    return s.errors;
}
