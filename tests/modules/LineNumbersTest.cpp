// Every line number the program shows is the 2007 forms' (Form W-4 the 2008 form's):
// the numbered fields of the stand-in forms as their layouts and captions number them,
// and every line that an interview page, a help topic, a form's text, a caption or an
// alert names, checked against what that line is on the 2007 form.

#include "tests/modules/ModuleHarness.h"

#include "platform/system/File.h"
#include "platform/system/Path.h"

#include <gtest/gtest.h>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

// A field and the line of the 2007 form it stands on.
struct Line
{
    const char* form;
    const char* field;
    const char* line;
};

// The numbered fields of the stand-in forms by the 2007 forms. Schedule A's fields keep
// the names of the form's earlier numbering (L13 is line 14); line 13, new in 2007, has
// names of its own (the premiums paid and what is deductible of them).
constexpr Line kLines[] = {
    // Form 1040
    {"USF1040", "FS1", "1"},
    {"USF1040", "FS2", "2"},
    {"USF1040", "FS3", "3"},
    {"USF1040", "FS4", "4"},
    {"USF1040", "FS5", "5"},
    {"USF1040", "TPDependent", "6a"},
    {"USF1040", "DepName", "6c"},
    {"USF1040", "L6d", "6d"},
    {"USF1040", "L7", "7"},
    {"USF1040", "L8a", "8a"},
    {"USF1040", "L8b", "8b"},
    {"USF1040", "L12", "12"},
    {"USF1040", "L13", "13"},
    {"USF1040", "L21", "21"},
    {"USF1040", "L22", "22"},
    {"USF1040", "L27", "27"},
    {"USF1040", "L36", "36"},
    {"USF1040", "L37", "37"},
    {"USF1040", "L38", "38"},
    {"USF1040", "L39a", "39a"},
    {"USF1040", "SpouseItemizes", "39b"},
    {"USF1040", "L40", "40"},
    {"USF1040", "L41", "41"},
    {"USF1040", "L42", "42"},
    {"USF1040", "L43", "43"},
    {"USF1040", "L44", "44"},
    {"USF1040", "L46", "46"},
    {"USF1040", "L52", "52"},
    {"USF1040", "L56", "56"},
    {"USF1040", "L57", "57"},
    {"USF1040", "L58", "58"},
    {"USF1040", "L63", "63"},
    {"USF1040", "L64", "64"},
    {"USF1040", "L65", "65"},
    {"USF1040", "L68", "68"},
    {"USF1040", "L69", "69"},
    {"USF1040", "L71", "71"},
    {"USF1040", "L72", "72"},
    {"USF1040", "L73a", "73a"},
    {"USF1040", "L73b", "73b"},
    {"USF1040", "L73cChecking", "73c"},
    {"USF1040", "L73cSavings", "73c"},
    {"USF1040", "L73d", "73d"},
    {"USF1040", "L75", "75"},
    // Schedule A
    {"USSchA", "L1", "1"},
    {"USSchA", "L2", "2"},
    {"USSchA", "L3", "3"},
    {"USSchA", "L4", "4"},
    {"USSchA", "L5", "5"},
    {"USSchA", "L6", "6"},
    {"USSchA", "L7", "7"},
    {"USSchA", "L8", "8"},
    {"USSchA", "L9", "9"},
    {"USSchA", "L10", "10"},
    {"USSchA", "L11", "11"},
    {"USSchA", "L12", "12"},
    {"USSchA", "MortInsPaid", "13"},
    {"USSchA", "MortIns", "13"},
    {"USSchA", "L13", "14"},
    {"USSchA", "L14", "15"},
    {"USSchA", "CASHCON", "16"},
    {"USSchA", "L16", "17"},
    {"USSchA", "L17", "18"},
    {"USSchA", "L18", "19"},
    {"USSchA", "L19", "20"},
    {"USSchA", "L20", "21"},
    {"USSchA", "L21", "22"},
    {"USSchA", "L22", "23"},
    {"USSchA", "L23", "24"},
    {"USSchA", "L24", "25"},
    {"USSchA", "L25", "26"},
    {"USSchA", "L26", "27"},
    {"USSchA", "L27", "28"},
    {"USSchA", "L28", "29"},
    // Schedule B
    // Schedule D: the sales' totals by term (lines 1 and 8, columns d, e, f)
    {"USSchD", "L1D", "1"},
    {"USSchD", "L1E", "1"},
    {"USSchD", "L1F", "1"},
    {"USSchD", "L3", "3"},
    {"USSchD", "L7", "7"},
    {"USSchD", "L8D", "8"},
    {"USSchD", "L8E", "8"},
    {"USSchD", "L8F", "8"},
    {"USSchD", "L10", "10"},
    {"USSchD", "L15", "15"},
    {"USSchD", "L16", "16"},
    {"USSchD", "L21", "21"},
    {"USSchB", "INTAMT", "1"},
    {"USSchB", "L2", "2"},
    {"USSchB", "L3", "3"},
    {"USSchB", "L4", "4"},
    // Schedule C
    {"USSCHC", "L1", "1"},
    {"USSCHC", "L2", "2"},
    {"USSCHC", "L4", "4"},
    {"USSCHC", "L6", "6"},
    {"USSCHC", "L7", "7"},
    {"USSCHC", "L8", "8"},
    {"USSCHC", "L9", "9"},
    {"USSCHC", "L13", "13"},
    {"USSCHC", "L15", "15"},
    {"USSCHC", "L17", "17"},
    {"USSCHC", "L18", "18"},
    {"USSCHC", "L22", "22"},
    {"USSCHC", "L25", "25"},
    {"USSCHC", "L27", "27"},
    {"USSCHC", "L28", "28"},
    {"USSCHC", "L31", "31"},
    {"USF4562", "L1", "1"},
    {"USF4562", "L2", "2"},
    {"USF4562", "L3", "3"},
    {"USF4562", "L4", "4"},
    {"USF4562", "L5", "5"},
    {"USF4562", "L6", "6"},
    {"USF4562", "L7", "7"},
    {"USF4562", "L8", "8"},
    {"USF4562", "L9", "9"},
    {"USF4562", "L10", "10"},
    {"USF4562", "L11", "11"},
    {"USF4562", "L12", "12"},
    {"USF4562", "L13", "13"},
    {"USF4562", "L22", "22"},
    // Forms W-2 and W-2c: their boxes
    {"USDW2", "wages", "1"},
    {"USDW2", "wh", "2"},
    {"USDW2", "sswages", "3"},
    {"USDW2", "sswh", "4"},
    {"USDW2", "medwages", "5"},
    {"USDW2", "medwh", "6"},
    {"USDW2", "sstips", "7"},
    {"USDW2", "allocatedtips", "8"},
    {"USDW2", "AdvEic", "9"},
    {"USDW2", "DepCare", "10"},
    {"USDW2", "NonQual", "11"},
    {"USDW2", "Code1", "12a"},
    {"USDW2", "Other1", "12a"},
    {"USDW2", "Code2", "12b"},
    {"USDW2", "Other2", "12b"},
    {"USDW2", "Code3", "12c"},
    {"USDW2", "Other3", "12c"},
    {"USDW2", "Code4", "12d"},
    {"USDW2", "Other4", "12d"},
    {"USDW2", "Stat", "13"},
    {"USDW2", "Pension", "13"},
    {"USDW2", "SickPay", "13"},
    {"USDW2", "Box14A", "14"},
    {"USDW2", "Box14AmtA", "14"},
    {"USDW2", "Box14B", "14"},
    {"USDW2", "Box14AmtB", "14"},
    {"USDW2", "Box14C", "14"},
    {"USDW2", "Box14AmtC", "14"},
    {"USDW2", "Box14D", "14"},
    {"USDW2", "Box14AmtD", "14"},
    {"USDW2", "St1", "15"},
    {"USDW2", "STID1", "15"},
    {"USDW2", "STWages1", "16"},
    {"USDW2", "STWH1", "17"},
    {"USDW2", "LocWages1", "18"},
    {"USDW2", "LocWH1", "19"},
    {"USDW2", "St2", "15"},
    {"USDW2", "STID2", "15"},
    {"USDW2", "STWages2", "16"},
    {"USDW2", "STWH2", "17"},
    {"USDW2", "LocWages2", "18"},
    {"USDW2", "LocWH2", "19"},
    {"USDW2", "St3", "15"},
    {"USDW2", "STID3", "15"},
    {"USDW2", "STWages3", "16"},
    {"USDW2", "STWH3", "17"},
    {"USDW2", "LocWages3", "18"},
    {"USDW2", "LocWH3", "19"},
    {"USDW2", "St4", "15"},
    {"USDW2", "STID4", "15"},
    {"USDW2", "STWages4", "16"},
    {"USDW2", "STWH4", "17"},
    {"USDW2", "LocWages4", "18"},
    {"USDW2", "LocWH4", "19"},
    {"USDW2C", "PrevWages", "1"},
    {"USDW2C", "CorrWages", "1"},
    {"USDW2C", "PrevWH", "2"},
    {"USDW2C", "CorrWH", "2"},
    // Form 4868
    {"USF4868", "L4", "4"},
    {"USF4868", "L5", "5"},
    {"USF4868", "L6", "6"},
    {"USF4868", "L7", "7"},
    {"USF4868", "L8", "8"},
    {"USF4868", "L9", "9"},
    // Form 8453
    {"USF8453", "L1", "1"},
    {"USF8453", "L2", "2"},
    {"USF8453", "L3", "3"},
    {"USF8453", "L4", "4"},
    {"USF8453", "L5", "5"},
    {"USF8453", "L6a", "6a"},
    {"USF8453", "L6b", "6b"},
    {"USF8453", "L6c", "6c"},
    // Form W-4 (2008): the certificate, the Deductions and Adjustments Worksheet (DA) and
    // the Two-Earners/Multiple Jobs Worksheet (TE)
    {"USDW4", "Status", "3"},
    {"USDW4", "L4", "4"},
    {"USDW4", "L5", "5"},
    {"USDW4", "L6", "6"},
    {"USDW4", "L7", "7"},
    {"USDW4", "DA1", "1"},
    {"USDW4", "DA2", "2"},
    {"USDW4", "DA3", "3"},
    {"USDW4", "DA4", "4"},
    {"USDW4", "DA5", "5"},
    {"USDW4", "DA6", "6"},
    {"USDW4", "DA7", "7"},
    {"USDW4", "DA8", "8"},
    {"USDW4", "DA9", "9"},
    {"USDW4", "DA10", "10"},
    {"USDW4", "TE1", "1"},
    {"USDW4", "TE2", "2"},
    {"USDW4", "TE3", "3"},
    {"USDW4", "TE4", "4"},
    {"USDW4", "TE5", "5"},
    {"USDW4", "TE6", "6"},
    {"USDW4", "TE7", "7"},
    {"USDW4", "TE8", "8"},
    {"USDW4", "TE9", "9"},
    // The Qualified Dividends and Capital Gain Tax Worksheet on the tax worksheet
    {"USWTAXCOMP", "CGW1", "1"},
    {"USWTAXCOMP", "CGW3", "3"},
    {"USWTAXCOMP", "CGW7", "7"},
    {"USWTAXCOMP", "CGW8", "8"},
    {"USWTAXCOMP", "CGW9", "9"},
    {"USWTAXCOMP", "CGW10", "10"},
    {"USWTAXCOMP", "CGW11", "11"},
    {"USWTAXCOMP", "CGW12", "12"},
    {"USWTAXCOMP", "CGW13", "13"},
    {"USWTAXCOMP", "CGW14", "14"},
    {"USWTAXCOMP", "CGW15", "15"},
    {"USWTAXCOMP", "CGW16", "16"},
    {"USWTAXCOMP", "CGW17", "17"},
    {"USWTAXCOMP", "CGW18", "18"},
    {"USWTAXCOMP", "CGW19", "19"},
    // California Form 540
    {"CA540", "L11", "11"},
    {"CA540", "L13", "13"},
    {"CA540", "L14", "14"},
    {"CA540", "L16", "16"},
    {"CA540", "L17", "17"},
    {"CA540", "L18", "18"},
    {"CA540", "L19", "19"},
    {"CA540", "L31", "31"},
    {"CA540", "L32", "32"},
    {"CA540", "L33", "33"},
    {"CA540", "L62", "62"},
    {"CA540", "L64", "64"},
    {"CA540", "L71", "71"},
    {"CA540", "L72", "72"},
    {"CA540", "L75", "75"},
};

// Form 1040X: lines 1 to 16 in columns A, B and C, and lines 17 to 24.
std::vector<Line> AllLines()
{
    static std::vector<std::string> names;
    static std::vector<Line> lines;
    if (!lines.empty())
        return lines;
    names.reserve(60);
    lines.assign(std::begin(kLines), std::end(kLines));
    static const char* const numbers[] = {"1",  "2",  "3",  "4",  "5",  "6",  "7",  "8",  "9",  "10", "11", "12",
                                          "13", "14", "15", "16", "17", "18", "19", "20", "21", "22", "23", "24"};
    for (int line = 1; line <= 24; ++line)
        for (const char* column :
             line <= 16 ? std::vector<const char*>{"A", "B", "C"} : std::vector<const char*>{"L"}) {
            names.push_back(column + std::to_string(line));
            lines.push_back({"USF1040X", names.back().c_str(), numbers[line - 1]});
        }
    return lines;
}

const Line* LineOf(const std::string& form, const std::string& field)
{
    static const std::vector<Line> lines = AllLines();
    for (const Line& line : lines)
        if (form == line.form && field == line.field)
            return &line;
    return nullptr;
}

// A caption that begins with a line number: "57   Subtract ...", "12a Code". Years
// ("2008 tax") are not line numbers.
std::string LeadingLine(const std::string& caption)
{
    static const std::regex number(R"(^\s*(\d{1,3}[a-f]?)\s)");
    std::smatch match;
    return std::regex_search(caption, match, number) ? match[1].str() : "";
}

std::string Source(const std::string& relative)
{
    std::string text;
    EXPECT_TRUE(ReadWholeFile(PathJoin(TAX_SOURCE_DIR, relative), text)) << relative;
    return text;
}

std::vector<std::string> SourceFiles(const std::string& folder, const std::string& extension)
{
    std::vector<std::string> files;
    for (const std::string& name : ListFolder(PathJoin(TAX_SOURCE_DIR, folder)))
        if (PathExtension(name) == extension)
            files.push_back(folder + "/" + name);
    return files;
}

// A field of a layout and the caption the layout numbers it with: an amount's or a
// mark's own caption, or a text on the field's row just before it.
struct NumberedField
{
    std::string field;
    std::string caption;
};

std::string Attribute(const std::string& statement, const char* name)
{
    const std::regex pattern(std::string(R"((?:^|\s))") + name + R"(=(\S+))");
    std::smatch match;
    return std::regex_search(statement, match, pattern) ? match[1].str() : "";
}

std::string QuotedText(const std::string& statement)
{
    const size_t open = statement.find('"');
    const size_t close = statement.rfind('"');
    return open != std::string::npos && close > open ? statement.substr(open + 1, close - open - 1) : "";
}

std::vector<NumberedField> NumberedFields(const std::string& layout)
{
    std::vector<NumberedField> fields;
    std::string rowText, rowY;
    size_t start = 0;
    while (start < layout.size()) {
        size_t end = layout.find('\n', start);
        if (end == std::string::npos)
            end = layout.size();
        const std::string statement = layout.substr(start, end - start);
        start = end + 1;
        const std::string kind = statement.substr(0, statement.find(' '));
        const std::string at = Attribute(statement, "at");
        const std::string y = kind == "amount" ? Attribute(statement, "y") : at.substr(at.find(',') + 1);
        if (kind == "text") {
            rowText = QuotedText(statement);
            rowY = y;
            continue;
        }
        if (kind != "amount" && kind != "check" && kind != "radio" && kind != "entry" && kind != "choice")
            continue;
        const std::string name =
            statement.substr(kind.size() + 1, statement.find(' ', kind.size() + 1) - kind.size() - 1);
        std::string caption = kind == "amount" ? QuotedText(statement) : "";
        if ((kind == "check" || kind == "radio") && statement.find("caption=") != std::string::npos)
            caption = QuotedText(statement.substr(statement.find("caption=")));
        if (caption.empty() && (kind == "entry" || kind == "choice") && y == rowY)
            caption = rowText;
        if (!LeadingLine(caption).empty())
            fields.push_back({name, caption});
    }
    return fields;
}

} // namespace

// Each numbered field of a federal form's layout is in the table, at the number the
// layout gives it; and the table names fields the module has.
TEST(LineNumbers, EveryNumberedFieldOfTheFormsStandsOnIts2007Line)
{
    CLoadedReturn loaded(true);
    ASSERT_TRUE(loaded.Ok());
    for (const Line& line : AllLines()) {
        CFormManager* module = std::string(line.form).starts_with("CA") ? loaded.State() : loaded.Federal();
        const WORD form = module->FindForm(line.form);
        EXPECT_NE(form, 0) << line.form;
        EXPECT_NE(module->FindField(form, line.field, 0), 0) << line.form << "." << line.field;
    }
    std::set<std::string> numbered;
    for (const std::string& file : SourceFiles("modules/federal/archive/layouts", ".lay")) {
        const std::string form = PathStem(file);
        for (const NumberedField& field : NumberedFields(Source(file))) {
            const Line* line = LineOf(form, field.field);
            EXPECT_TRUE(line) << form << "." << field.field << " is numbered \"" << field.caption
                              << "\" but is not in the table";
            if (line) {
                EXPECT_EQ(LeadingLine(field.caption), line->line) << form << "." << field.field;
            }
            numbered.insert(form + "." + field.field);
        }
    }
    // The forms' own captions of numbered fields (the boxes of Form W-2, the lines of
    // Forms 4868, 1040X and W-4).
    for (CFormManager* module : {loaded.Federal(), loaded.State()})
        for (WORD form = 1; form <= module->GetFormCount(); ++form) {
            char formName[kModuleNameSize] = {};
            module->GetFormName(formName, form);
            for (WORD field = 1; field <= module->GetFieldCount(form); ++field) {
                char name[kModuleNameSize] = {}, caption[kFormTitleSize] = {};
                module->GetFieldName(name, form, field);
                module->GetFieldCaption(caption, form, field);
                const std::string number = LeadingLine(caption);
                if (number.empty())
                    continue;
                const Line* line = LineOf(formName, name);
                EXPECT_TRUE(line) << formName << "." << name << " is numbered \"" << caption
                                  << "\" but is not in the table";
                if (line) {
                    EXPECT_EQ(number, line->line) << formName << "." << name;
                }
            }
        }
    // Every numbered field of the table that a layout shows is numbered there.
    EXPECT_TRUE(numbered.count("USF1040.L75"));
    EXPECT_TRUE(numbered.count("USF1040X.C16"));
}

namespace {

// A mention of a line in a text: "Form 1040, line 57", "lines 16 to 18", "line 37 of
// your federal Form 1040", "Lines 1 through 5".
const std::regex& MentionPattern()
{
    static const std::regex pattern(R"(((Form (1040X?|4868|8453|W-[24]|540|4562)|Schedule [A-Z]{1,2}|Schedule SE),? )?)"
                                    R"(\b[Ll]ines? \d{1,3}[a-f]?((,? (to|through|and|or|-) |, )(line )?\d{1,3}[a-f]?)*)"
                                    R"(( of (your )?(federal )?(Form 1040|Schedule [A-Z]))?)");
    return pattern;
}

std::string Collapsed(const std::string& text)
{
    std::string out;
    bool blank = false;
    for (char c : text) {
        if (c == '\n' || c == '\r' || c == '\t' || c == ' ') {
            blank = true;
            continue;
        }
        if (blank && !out.empty())
            out += ' ';
        blank = false;
        out += c;
    }
    return out;
}

// The text without its comment lines ("#" in layouts and lists, "//" in scripts): they
// are not shown.
std::string Shown(const std::string& text)
{
    std::string shown;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        const std::string line = text.substr(start, end - start);
        const size_t first = line.find_first_not_of(" \t");
        if (first == std::string::npos || (line.compare(first, 1, "#") != 0 && line.compare(first, 2, "//") != 0))
            shown += line + "\n";
        start = end + 1;
    }
    return shown;
}

std::vector<std::string> Mentions(const std::string& text)
{
    std::vector<std::string> mentions;
    const std::string collapsed = Collapsed(text);
    for (auto it = std::sregex_iterator(collapsed.begin(), collapsed.end(), MentionPattern());
         it != std::sregex_iterator(); ++it)
        mentions.push_back(it->str());
    return mentions;
}

// The texts a user reads, by where they come from: the interview's pages, the help
// pages and topics, the alerts, the texts drawn on the forms, and the modules' captions,
// form descriptions and help topics.
std::map<std::string, std::string> Texts(CLoadedReturn& loaded)
{
    std::map<std::string, std::string> texts;
    for (const char* folder : {"modules/federal/archive/interview", "modules/california/archive",
                               "modules/federal/archive/layouts", "modules/california/archive/layouts"})
        for (const char* extension : {".ivs", ".txt", ".lay"})
            for (const std::string& file : SourceFiles(folder, extension))
                texts[PathFileName(file)] = Shown(Source(file));
    for (const char* help : {"federal", "california", "expert", "program", "taxguide"}) {
        const std::string folder = std::string("modules/help/") + help;
        for (const std::string& file : SourceFiles(folder, ".txt"))
            texts[std::string(help) + "/" + PathFileName(file)] = Shown(Source(file));
        for (const std::string& file : SourceFiles(folder + "/pages", ".htm"))
            texts[std::string(help) + "/" + PathFileName(file)] = Source(file);
    }
    for (CFormManager* module : {loaded.Federal(), loaded.State()})
        for (WORD form = 1; form <= module->GetFormCount(); ++form) {
            char formName[kModuleNameSize] = {};
            module->GetFormName(formName, form);
            std::string& text = texts[std::string(formName) + " (module)"];
            char buffer[kLongTextSize] = {};
            module->GetFormDescription(buffer, form);
            text += std::string(buffer) + "\n";
            module->GetFormHelpTopic(buffer, form);
            text += std::string(buffer) + "\n";
            for (WORD field = 1; field <= module->GetFieldCount(form); ++field) {
                char caption[kFormTitleSize] = {};
                module->GetFieldCaption(caption, form, field);
                module->GetFieldHelpTopic(buffer, form, field);
                text += std::string(caption) + "\n" + buffer + "\n";
            }
        }
    return texts;
}

} // namespace

namespace {

// Lines of the 2007 forms that the stand-in has no field for, which texts name.
constexpr Line kLinesWithoutAField[] = {
    {"USF1040", "23", "Educator expenses"},
    {"USF1040", "31a", "Alimony paid"},
    {"USF1040", "32", "IRA deduction"},
    {"USF1040", "35", "Domestic production activities deduction"},
    {"USF1040", "45", "Alternative minimum tax"},
    {"USF1040", "47", "Foreign tax credit"},
    {"USF1040", "55", "Other credits"},
    {"USF1040", "62", "Household employment taxes"},
    {"USF1040", "66a", "Earned income credit"},
    {"USF1040", "67", "Excess social security and tier 1 RRTA tax withheld"},
    {"USF1040", "70", "Payments from Form 2439, 4136, 8801, 8885"},
    {"USF1040", "76", "Estimated tax penalty"},
    {"USSCHC", "5", "Gross profit. Subtract line 4 from line 3"},
    {"USSchD", "6", "Short-term capital loss carryover"},
    {"USSchD", "14", "Long-term capital loss carryover"},
    {"USSchD", "17", "Are lines 15 and 16 both gains?"},
    {"USSchD", "20", "Are lines 18 and 19 both zero or blank?"},
    {"USF4562", "29", "Listed property: elected section 179 cost"},
};

// What each line named in a text is: the fields (or "FORM#line" for a line without a
// field) in the order the text names their numbers.
struct Mention
{
    const char* text;    // where: a file, or "FORM (module)" for a module's captions
    const char* mention; // as written
    const char* means;
};

constexpr Mention kMentions[] = {
    // The interview's pages
    {"IV_CAInterview.ivs", "Form 540, line 71", "CA540.L71"},
    {"IV_CAInterview.ivs", "line 72", "CA540.L72"},
    {"IV_USF4868.ivs", "Form 4868, line 6", "USF4868.L6"},
    {"IV_USF4868.ivs", "Form 4868, line 6", "USF4868.L6"},
    {"IV_USF4868.ivs", "Form 1040, line 69", "USF1040.L69"},
    {"IV_USInterview.ivs", "Form 1040, line 6c", "USF1040.DepName"},
    {"IV_USInterview.ivs", "Form 1040, line 6c", "USF1040.DepName"}, // what a No to the dependents leaves
    {"IV_USInterview.ivs", "line 6c", "USF1040.DepName"},
    {"IV_USInterview.ivs", "Form 1040, line 8a", "USF1040.L8a"}, // what a No to the interest leaves
    {"IV_USInterview.ivs", "line 8b", "USF1040.L8b"},
    {"IV_USInterview.ivs", "Form 1040, line 6d", "USF1040.L6d"},
    {"IV_USInterview.ivs", "line 6c", "USF1040.DepName"},
    {"IV_USInterview.ivs", "line 6c", "USF1040.DepName"},
    {"IV_USInterview.ivs", "line 6c", "USF1040.DepName"},
    {"IV_USInterview.ivs", "Schedule B, line 1", "USSchB.INTAMT"},
    {"IV_USInterview.ivs", "Schedule B, line 3", "USSchB.L3"},
    {"IV_USInterview.ivs", "Form 1040, line 8b", "USF1040.L8b"},
    {"IV_USInterview.ivs", "Form 1040, line 13", "USF1040.L13"}, // what a No to the sales leaves
    {"IV_USInterview.ivs", "Form 1040, line 12", "USF1040.L12"}, // what a No to the business leaves
    {"IV_USInterview.ivs", "Schedule C, line 13", "USSCHC.L13"},
    {"IV_USInterview.ivs", "Form 1040, line 21", "USF1040.L21"},
    {"IV_USInterview.ivs", "Form 1040, line 22", "USF1040.L22"},
    {"IV_USInterview.ivs", "line 27", "USF1040.L27"},
    {"IV_USInterview.ivs", "line 36", "USF1040.L36"},
    {"IV_USInterview.ivs", "line 37", "USF1040.L37"}, // the adjustments page, with or without any
    {"IV_USInterview.ivs", "line 37", "USF1040.L37"},
    {"IV_USInterview.ivs", "Schedule A, lines 1 to 4", "USSchA.L1 USSchA.L4"},
    {"IV_USInterview.ivs", "lines 5 to 8", "USSchA.L5 USSchA.L8"},
    {"IV_USInterview.ivs", "Line 5", "USSchA.L5"},
    {"IV_USInterview.ivs", "Schedule A, lines 10 to 14", "USSchA.L10 USSchA.L13"},
    {"IV_USInterview.ivs", "lines 16 to 18", "USSchA.CASHCON USSchA.L17"},
    {"IV_USInterview.ivs", "lines 21 to 27", "USSchA.L20 USSchA.L26"},
    {"IV_USInterview.ivs", "Form 1040, line 39a", "USF1040.L39a"},
    {"IV_USInterview.ivs", "Schedule A, line 29", "USSchA.L28"},
    {"IV_USInterview.ivs", "Form 1040, line 40", "USF1040.L40"},
    {"IV_USInterview.ivs", "line 42", "USF1040.L42"},
    {"IV_USInterview.ivs", "line 43", "USF1040.L43"},
    {"IV_USInterview.ivs", "Form 1040, line 65", "USF1040.L65"},
    {"IV_USStep6.ivs", "Form 1040, lines 73b to 73d", "USF1040.L73b USF1040.L73d"},
    {"IV_USStep6.ivs", "Form 1040, line 73a", "USF1040.L73a"},
    {"IV_USStep7.ivs", "Form W-4, line 5", "USDW4.L5"},
    // Help
    {"california/ca540.htm", "Line 13", "CA540.L13"},
    {"california/ca540.htm", "line 37 of your federal Form 1040", "USF1040.L37"},
    {"california/ca540.htm", "Line 18", "CA540.L18"},
    {"california/topics.txt", "Form 540, line 13", "CA540.L13"},
    {"expert/glossary.htm", "Form 1040, lines 23 to 36", "USF1040#23 USF1040.L36"},
    {"federal/f1040.htm", "Lines 1 through 5", "USF1040.FS1 USF1040.FS5"},
    {"federal/f1040.htm", "Line 7", "USF1040.L7"},
    {"federal/f1040.htm", "Line 8a", "USF1040.L8a"},
    {"federal/f1040.htm", "Line 40", "USF1040.L40"},
    {"federal/f1040.htm", "Line 69", "USF1040.L69"},
    {"federal/f1040.htm", "line 7", "USF4868.L7"},
    {"federal/f1040.htm", "line 71", "USF1040.L71"},
    {"federal/f1040.htm", "Lines 73b to 73d", "USF1040.L73b USF1040.L73d"},
    {"federal/f1040.htm", "Line 75", "USF1040.L75"},
    {"federal/f1040.htm", "line 63", "USF1040.L63"},
    {"federal/f1040.htm", "line 71", "USF1040.L71"},
    {"federal/f1040.htm", "Line 76", "USF1040#76"},
    {"federal/uswfilinginst.htm", "Form 1040, line 73a", "USF1040.L73a"},
    {"federal/uswfilinginst.htm", "lines 73b to 73d", "USF1040.L73b USF1040.L73d"},
    {"federal/uswfilinginst.htm", "Form 1040, line 75", "USF1040.L75"},
    {"federal/usweffilinginst.htm", "Form 1040, line 75", "USF1040.L75"},
    {"federal/usweffilinginst.htm", "Form 1040, line 75", "USF1040.L75"},
    {"federal/f1040x.htm", "Lines 17 to 24", "USF1040X.L17 USF1040X.L24"},
    {"federal/f1040x.htm", "Line 17", "USF1040X.L17"},
    {"federal/f1040x.htm", "line 19", "USF1040X.L19"},
    {"federal/f1040x.htm", "Line 21", "USF1040X.L21"},
    {"federal/f1040x.htm", "line 22", "USF1040X.L22"},
    {"federal/f4868.htm", "Line 4", "USF4868.L4"},
    {"federal/f4868.htm", "Form 1040, line 63", "USF1040.L63"},
    {"federal/f4868.htm", "Line 5", "USF4868.L5"},
    {"federal/f4868.htm", "Form 1040, line 71", "USF1040.L71"},
    {"federal/f4868.htm", "line 69", "USF1040.L69"},
    {"federal/f4868.htm", "Line 6", "USF4868.L6"},
    {"federal/f4868.htm", "Line 4", "USF4868.L4"},
    {"federal/f4868.htm", "line 5", "USF4868.L5"},
    {"federal/f4868.htm", "Line 7", "USF4868.L7"},
    {"federal/f4868.htm", "Form 1040, line 69", "USF1040.L69"},
    {"federal/f8453.htm", "Lines 1 to 5", "USF8453.L1 USF8453.L5"},
    {"federal/f8453.htm", "Line 6a", "USF8453.L6a"},
    {"federal/f8453.htm", "line 6b", "USF8453.L6b"},
    {"federal/f8453.htm", "line 6c", "USF8453.L6c"},
    {"federal/scha.htm", "Line 1", "USSchA.L1"},
    {"federal/scha.htm", "Line 5", "USSchA.L5"},
    {"federal/scha.htm", "Line 13", "USSchA.MortIns"},
    {"federal/scha.htm", "line 13", "USSchA.MortIns"},
    {"federal/scha.htm", "Form 1040, line 38", "USF1040.L38"},
    {"federal/scha.htm", "Line 16", "USSchA.CASHCON"},
    {"federal/schb.htm", "line 8a of Form 1040", "USF1040.L8a"},
    {"federal/schc.htm", "Line 13", "USSCHC.L13"},
    {"federal/topics.txt", "Form 1040, line 7", "USF1040.L7"},
    {"federal/topics.txt", "Form 1040, line 8a", "USF1040.L8a"},
    {"federal/topics.txt", "Form 1040, line 40", "USF1040.L40"},
    {"federal/topics.txt", "Form 1040, line 69", "USF1040.L69"},
    {"federal/topics.txt", "Form 1040, line 75", "USF1040.L75"},
    {"federal/topics.txt", "Schedule A, line 13", "USSchA.MortInsPaid"},
    {"federal/topics.txt", "Schedule A, line 16", "USSchA.CASHCON"},
    {"federal/w2.htm", "line 7 of Form 1040", "USF1040.L7"},
    {"federal/w2.htm", "line 64 of Form 1040", "USF1040.L64"},
    {"federal/worksheets.htm", "line 44", "USF1040.L44"},
    // The modules' captions, form descriptions and help topics
    {"CA540 (module)", "Form 540, line 13", "CA540.L13"},
    {"USFInterview (module)", "line 6c", "USF1040.DepName"},
    {"USDW4 (module)", "Line 1", "USDW4.DA1"},
    {"USDW4 (module)", "line 2", "USDW4.DA2"},
    {"USDW4 (module)", "Lines 3 and 4", "USDW4.DA3 USDW4.DA4"},
    {"USDW4 (module)", "Line 5", "USDW4.DA5"},
    {"USDW4 (module)", "line 6", "USDW4.DA6"},
    {"USDW4 (module)", "Line 7", "USDW4.DA7"},
    {"USDW4 (module)", "Lines 8 and 9", "USDW4.DA8 USDW4.DA9"},
    {"USDW4 (module)", "Line 10", "USDW4.DA10"},
    {"USDW4 (module)", "Line 1", "USDW4.TE1"},
    {"USDW4 (module)", "line 2", "USDW4.TE2"},
    {"USDW4 (module)", "Line 2", "USDW4.TE2"},
    {"USDW4 (module)", "Line 1", "USDW4.TE1"},
    {"USDW4 (module)", "Line 4", "USDW4.TE4"},
    {"USDW4 (module)", "line 5", "USDW4.TE5"},
    {"USDW4 (module)", "Line 7", "USDW4.TE7"},
    {"USDW4 (module)", "line 6", "USDW4.TE6"},
    {"USDW4 (module)", "Line 8", "USDW4.TE8"},
    {"USF1040 (module)", "Form 1040, line 7", "USF1040.L7"},
    {"USF1040 (module)", "line 37", "USF1040.L37"},
    {"USF1040 (module)", "line 39a", "USF1040.L39a"},
    {"USF1040 (module)", "Line 38", "USF1040.L38"},
    {"USF1040 (module)", "line 40", "USF1040.L40"},
    {"USF1040 (module)", "Line 46", "USF1040.L46"},
    {"USF1040 (module)", "line 56", "USF1040.L56"},
    {"USF1040X (module)", "Line 1", "USF1040X.A1"},
    {"USF1040X (module)", "line 2", "USF1040X.A2"},
    {"USF1040X (module)", "Line 1", "USF1040X.C1"},
    {"USF1040X (module)", "line 2", "USF1040X.C2"},
    {"USF1040X (module)", "Line 6", "USF1040X.A6"},
    {"USF1040X (module)", "line 7", "USF1040X.A7"},
    {"USF1040X (module)", "Line 6", "USF1040X.C6"},
    {"USF1040X (module)", "line 7", "USF1040X.C7"},
    {"USF1040X (module)", "Line 18", "USF1040X.L18"},
    {"USF1040X (module)", "line 19", "USF1040X.L19"},
    {"USF1040X (module)", "line 22", "USF1040X.L22"},
    {"USF1040X (module)", "line 22", "USF1040X.L22"},
    {"USF8453 (module)", "Form 1040, line 22", "USF1040.L22"},
    {"USF8453 (module)", "Form 1040, line 37", "USF1040.L37"},
    {"USF8453 (module)", "Form 1040, line 63", "USF1040.L63"},
    {"USF8453 (module)", "Form 1040, line 64", "USF1040.L64"},
    {"USF8453 (module)", "Form 1040, line 73a", "USF1040.L73a"},
    {"USF8453 (module)", "line 75", "USF1040.L75"},
    {"USFAudit (module)", "Form 1040X line 24", "USF1040X.L24"},
    {"USFAudit (module)", "line 22", "USF1040X.L22"},
    {"USFAudit (module)", "line 39a", "USF1040.L39a"},
    {"USSchA (module)", "line 2", "USSchA.L2"},
    {"USSchA (module)", "Schedule A, line 13", "USSchA.MortInsPaid"},
    {"USSchA (module)", "Schedule A, line 16", "USSchA.CASHCON"},
    {"USSchA (module)", "lines 21 through 23", "USSchA.L20 USSchA.L22"},
    {"USSchA (module)", "line 25", "USSchA.L24"},
    {"USWFAFSAIntro (module)", "Form 1040, line 37", "USF1040.L37"},
    {"USWFAFSAIntro (module)", "Form 1040, line 57", "USF1040.L57"},
    {"USWFAFSAIntro (module)", "Form 1040, line 6d", "USF1040.L6d"},
    {"USWFAFSAIntro (module)", "Form 1040, line 8b", "USF1040.L8b"},
    {"USWTAXCALC (module)", "Form 1040, line 44", "USF1040.L44"},
    {"USWTAXCOMP (module)", "line 44", "USF1040.L44"},
    {"USWTAXCOMP (module)", "Form 1040, line 43", "USF1040.L43"},
    {"USWTAXCOMP (module)", "Schedule D, lines 15 and 16", "USSchD.L15 USSchD.L16"},
    {"USWTAXCOMP (module)", "line 1", "USWTAXCOMP.CGW1"},
    {"USWTAXCOMP (module)", "line 3", "USWTAXCOMP.CGW3"},
    {"USWTAXCOMP (module)", "line 1", "USWTAXCOMP.CGW1"},
    {"USWTAXCOMP (module)", "lines 7 and 8", "USWTAXCOMP.CGW7 USWTAXCOMP.CGW8"},
    {"USWTAXCOMP (module)", "line 8", "USWTAXCOMP.CGW8"},
    {"USWTAXCOMP (module)", "line 9", "USWTAXCOMP.CGW9"},
    {"USWTAXCOMP (module)", "line 10", "USWTAXCOMP.CGW10"},
    {"USWTAXCOMP (module)", "lines 1 and 3", "USWTAXCOMP.CGW1 USWTAXCOMP.CGW3"},
    {"USWTAXCOMP (module)", "line 10", "USWTAXCOMP.CGW10"},
    {"USWTAXCOMP (module)", "line 12", "USWTAXCOMP.CGW12"},
    {"USWTAXCOMP (module)", "line 13", "USWTAXCOMP.CGW13"},
    {"USWTAXCOMP (module)", "line 14", "USWTAXCOMP.CGW14"},
    {"USWTAXCOMP (module)", "line 7", "USWTAXCOMP.CGW7"},
    {"USWTAXCOMP (module)", "Lines 11, 15 and 16", "USWTAXCOMP.CGW11 USWTAXCOMP.CGW15 USWTAXCOMP.CGW16"},
    {"USWTAXCOMP (module)", "line 1", "USWTAXCOMP.CGW1"},
    {"USWTAXCOMP (module)", "lines 17 and 18", "USWTAXCOMP.CGW17 USWTAXCOMP.CGW18"},
    {"USWTAXCOMP (module)", "Form 1040, line 44", "USF1040.L44"},
    // The texts drawn on the forms
    {"CA540.lay", "Form 1040, line 37", "USF1040.L37"},
    {"CA540.lay", "line 18", "CA540.L18"},
    {"CA540.lay", "line 17", "CA540.L17"},
    {"CA540.lay", "line 32", "CA540.L32"},
    {"CA540.lay", "line 31", "CA540.L31"},
    {"USDW4.lay", "line 2", "USDW4.DA2"},
    {"USDW4.lay", "line 1", "USDW4.DA1"},
    {"USDW4.lay", "lines 3 and 4", "USDW4.DA3 USDW4.DA4"},
    {"USDW4.lay", "line 6", "USDW4.DA6"},
    {"USDW4.lay", "line 5", "USDW4.DA5"},
    {"USDW4.lay", "line 7", "USDW4.DA7"},
    {"USDW4.lay", "lines 8 and 9", "USDW4.DA8 USDW4.DA9"},
    {"USDW4.lay", "line 10", "USDW4.DA10"},
    {"USDW4.lay", "line 1", "USDW4.TE1"},
    {"USDW4.lay", "line 2", "USDW4.TE2"},
    {"USDW4.lay", "line 2", "USDW4.TE2"},
    {"USDW4.lay", "line 1", "USDW4.TE1"},
    {"USDW4.lay", "Form W-4, line 5", "USDW4.L5"},
    {"USDW4.lay", "line 1", "USDW4.TE1"},
    {"USDW4.lay", "line 2", "USDW4.TE2"},
    {"USDW4.lay", "Form W-4, line 5", "USDW4.L5"},
    {"USDW4.lay", "lines 4 through 9", "USDW4.TE4 USDW4.TE9"},
    {"USDW4.lay", "line 2", "USDW4.TE2"},
    {"USDW4.lay", "line 1", "USDW4.TE1"},
    {"USDW4.lay", "line 5", "USDW4.TE5"},
    {"USDW4.lay", "line 4", "USDW4.TE4"},
    {"USDW4.lay", "line 7", "USDW4.TE7"},
    {"USDW4.lay", "line 6", "USDW4.TE6"},
    {"USDW4.lay", "line 8", "USDW4.TE8"},
    {"USDW4.lay", "Form W-4, line 6", "USDW4.L6"},
    {"USF1040.lay", "line 8a", "USF1040.L8a"},
    {"USF1040.lay", "lines 7 through 21", "USF1040.L7 USF1040.L21"},
    {"USF1040.lay", "lines 23 through 31a and 32 through 35", "USF1040#23 USF1040#31a USF1040#32 USF1040#35"},
    {"USF1040.lay", "line 36", "USF1040.L36"},
    {"USF1040.lay", "line 22", "USF1040.L22"},
    {"USF1040.lay", "line 37", "USF1040.L37"},
    {"USF1040.lay", "line 40", "USF1040.L40"},
    {"USF1040.lay", "line 38", "USF1040.L38"},
    {"USF1040.lay", "line 6d", "USF1040.L6d"},
    {"USF1040.lay", "line 42", "USF1040.L42"},
    {"USF1040.lay", "line 41", "USF1040.L41"},
    {"USF1040.lay", "lines 44 and 45", "USF1040.L44 USF1040#45"},
    {"USF1040.lay", "line 56", "USF1040.L56"},
    {"USF1040.lay", "line 46", "USF1040.L46"},
    {"USF1040.lay", "line 56", "USF1040.L56"},
    {"USF1040.lay", "line 46", "USF1040.L46"},
    {"USF1040.lay", "lines 47 through 55", "USF1040#47 USF1040#55"},
    {"USF1040.lay", "lines 57 through 62", "USF1040.L57 USF1040#62"},
    {"USF1040.lay", "lines 64, 65, 66a, and 67 through 70",
     "USF1040.L64 USF1040.L65 USF1040#66a USF1040#67 USF1040#70"},
    {"USF1040.lay", "line 71", "USF1040.L71"},
    {"USF1040.lay", "line 63", "USF1040.L63"},
    {"USF1040.lay", "line 72", "USF1040.L72"},
    {"USF1040.lay", "line 71", "USF1040.L71"},
    {"USF1040.lay", "line 63", "USF1040.L63"},
    {"USF1040X.lay", "line 2", "USF1040X.C2"},
    {"USF1040X.lay", "line 1", "USF1040X.C1"},
    {"USF1040X.lay", "line 4", "USF1040X.C4"},
    {"USF1040X.lay", "line 3", "USF1040X.C3"},
    {"USF1040X.lay", "line 7", "USF1040X.C7"},
    {"USF1040X.lay", "line 6", "USF1040X.C6"},
    {"USF1040X.lay", "lines 8 and 9", "USF1040X.C8 USF1040X.C9"},
    {"USF1040X.lay", "lines 11 through 17", "USF1040X.C11 USF1040X.L17"},
    {"USF1040X.lay", "line 19", "USF1040X.L19"},
    {"USF1040X.lay", "line 18", "USF1040X.L18"},
    {"USF1040X.lay", "line 10", "USF1040X.C10"},
    {"USF1040X.lay", "line 20", "USF1040X.L20"},
    {"USF1040X.lay", "line 10", "USF1040X.C10"},
    {"USF1040X.lay", "line 20", "USF1040X.L20"},
    {"USF1040X.lay", "line 22", "USF1040X.L22"},
    {"USF1040X.lay", "line 22", "USF1040X.L22"},
    {"USF4868.lay", "line 5", "USF4868.L5"},
    {"USF4868.lay", "line 4", "USF4868.L4"},
    {"USF4868.lay", "line 5", "USF4868.L5"},
    {"USF4868.lay", "line 4", "USF4868.L4"},
    {"USF8453.lay", "Form 1040, line 22", "USF1040.L22"},
    {"USF8453.lay", "Form 1040, line 37", "USF1040.L37"},
    {"USF8453.lay", "Form 1040, line 63", "USF1040.L63"},
    {"USF8453.lay", "Form 1040, line 64", "USF1040.L64"},
    {"USF8453.lay", "Form 1040, line 73a", "USF1040.L73a"},
    {"USF8453.lay", "Form 1040, line 75", "USF1040.L75"},
    {"USSCHC.lay", "lines 5 and 6", "USSCHC#5 USSCHC.L6"},
    {"USSCHC.lay", "lines 8 through 27", "USSCHC.L8 USSCHC.L27"},
    {"USSCHC.lay", "line 28", "USSCHC.L28"},
    {"USSCHC.lay", "line 7", "USSCHC.L7"},
    {"USSchA.lay", "Form 1040, line 38", "USF1040.L38"},
    {"USSchA.lay", "line 2", "USSchA.L2"},
    {"USSchA.lay", "line 3", "USSchA.L3"},
    {"USSchA.lay", "line 1", "USSchA.L1"},
    {"USSchA.lay", "lines 5 through 8", "USSchA.L5 USSchA.L8"},
    {"USSchA.lay", "lines 10 through 14", "USSchA.L10 USSchA.L13"},
    {"USSchA.lay", "lines 16 through 18", "USSchA.CASHCON USSchA.L17"},
    {"USSchA.lay", "lines 21 through 23", "USSchA.L20 USSchA.L22"},
    {"USSchA.lay", "Form 1040, line 38", "USF1040.L38"},
    {"USSchA.lay", "line 25", "USSchA.L24"},
    {"USSchA.lay", "line 26", "USSchA.L25"},
    {"USSchA.lay", "line 24", "USSchA.L23"},
    {"USSchA.lay", "lines 4 through 28", "USSchA.L4 USSchA.L27"},
    {"IV_USInvestment.ivs", "Form 1040, line 13", "USF1040.L13"},
    {"USSchD (module)", "lines 7 and 15", "USSchD.L7 USSchD.L15"},
    {"USSchD.lay", "lines 1 through 6", "USSchD.L1D USSchD#6"},
    {"USSchD.lay", "lines 8 through 14", "USSchD.L8D USSchD#14"},
    {"USSchD.lay", "lines 7 and 15", "USSchD.L7 USSchD.L15"},
    {"USSchD.lay", "Form 1040, line 13", "USF1040.L13"},
    {"USSchD.lay", "line 21", "USSchD.L21"},
    {"USSchD.lay", "lines 17 to 20", "USSchD#17 USSchD#20"},
    {"USSchD.lay", "lines 15 and 16", "USSchD.L15 USSchD.L16"},
    {"USSchD.lay", "line 16", "USSchD.L16"},
    {"USSchD.lay", "Form 1040, line 13", "USF1040.L13"},
    {"USSchB.lay", "line 1", "USSchB.INTAMT"},
    {"USSchB.lay", "Line 2", "USSchB.L2"},
    {"USSchB.lay", "line 3", "USSchB.L3"},
    {"USSchB.lay", "Form 1040, line 8a", "USF1040.L8a"},
    {"USWFAFSAIntro.lay", "Form 1040, line 37", "USF1040.L37"},
    {"USWFAFSAIntro.lay", "Form 1040, line 57", "USF1040.L57"},
    {"USWFAFSAIntro.lay", "Form 1040, line 6d", "USF1040.L6d"},
    {"USWFAFSAIntro.lay", "Form 1040, line 8b", "USF1040.L8b"},
    {"USWTAXCALC.lay", "Form 1040, line 44", "USF1040.L44"},
    {"USWTAXCOMP.lay", "Form 1040, line 44", "USF1040.L44"},
    {"USWTAXCOMP.lay", "Schedule A, line 29", "USSchA.L28"},
    {"USWTAXCOMP.lay", "Form 1040, line 43", "USF1040.L43"},
    {"USWTAXCOMP.lay", "lines 15 and 16 of Schedule D", "USSchD.L15 USSchD.L16"},
    {"USWTAXCOMP.lay", "Form 1040, line 43", "USF1040.L43"},
    {"USWTAXCOMP.lay", "Schedule D, lines 15 and 16", "USSchD.L15 USSchD.L16"},
    {"USWTAXCOMP.lay", "line 1", "USWTAXCOMP.CGW1"},
    {"USWTAXCOMP.lay", "line 3", "USWTAXCOMP.CGW3"},
    {"USWTAXCOMP.lay", "line 1", "USWTAXCOMP.CGW1"},
    {"USWTAXCOMP.lay", "lines 7 and 8", "USWTAXCOMP.CGW7 USWTAXCOMP.CGW8"},
    {"USWTAXCOMP.lay", "line 8", "USWTAXCOMP.CGW8"},
    {"USWTAXCOMP.lay", "line 9", "USWTAXCOMP.CGW9"},
    {"USWTAXCOMP.lay", "line 10", "USWTAXCOMP.CGW10"},
    {"USWTAXCOMP.lay", "lines 1 and 3", "USWTAXCOMP.CGW1 USWTAXCOMP.CGW3"},
    {"USWTAXCOMP.lay", "line 10", "USWTAXCOMP.CGW10"},
    {"USWTAXCOMP.lay", "line 12", "USWTAXCOMP.CGW12"},
    {"USWTAXCOMP.lay", "line 13", "USWTAXCOMP.CGW13"},
    {"USWTAXCOMP.lay", "line 14", "USWTAXCOMP.CGW14"},
    {"USWTAXCOMP.lay", "line 7", "USWTAXCOMP.CGW7"},
    {"USWTAXCOMP.lay", "Lines 11, 15 and 16", "USWTAXCOMP.CGW11 USWTAXCOMP.CGW15 USWTAXCOMP.CGW16"},
    {"USWTAXCOMP.lay", "line 1", "USWTAXCOMP.CGW1"},
    {"USWTAXCOMP.lay", "lines 17 and 18", "USWTAXCOMP.CGW17 USWTAXCOMP.CGW18"},
    // Form 4562, Part I
    {"USF4562.lay", "line 3", "USF4562.L3"},
    {"USF4562.lay", "line 2", "USF4562.L2"},
    {"USF4562.lay", "line 4", "USF4562.L4"},
    {"USF4562.lay", "line 1", "USF4562.L1"},
    {"USF4562.lay", "line 29", "USF4562#29"},
    {"USF4562.lay", "lines 6 and 7", "USF4562.L6 USF4562.L7"},
    {"USF4562.lay", "line 5 or line 8", "USF4562.L5 USF4562.L8"},
    {"USF4562.lay", "line 13", "USF4562.L13"},
    {"USF4562.lay", "line 5", "USF4562.L5"},
    {"USF4562.lay", "lines 9 and 10", "USF4562.L9 USF4562.L10"},
    {"USF4562.lay", "line 11", "USF4562.L11"},
    {"USF4562.lay", "lines 9 and 10", "USF4562.L9 USF4562.L10"},
    {"USF4562.lay", "line 12", "USF4562.L12"},
    {"USF4562.lay", "line 12", "USF4562.L12"},
    // 2006's line 13, the carryover to 2007.
    {"USF4562 (module)", "line 13", "USF4562.L13"},
    {"federal/f4562.htm", "line 12", "USF4562.L12"},
    {"federal/f4562.htm", "line 22", "USF4562.L22"},
    {"federal/f4562.htm", "Schedule C, line 13", "USSCHC.L13"},
    {"federal/f4562.htm", "line 13", "USF4562.L13"},
    {"federal/f4562.htm", "line 10", "USF4562.L10"},
};

std::vector<std::string> Words(const std::string& text)
{
    std::vector<std::string> words;
    std::istringstream in(text);
    for (std::string word; in >> word;)
        words.push_back(word);
    return words;
}

// The 2007 line of "FORM.field" or "FORM#line"; "" for neither.
std::string LineMeant(const std::string& key)
{
    if (const size_t hash = key.find('#'); hash != std::string::npos) {
        for (const Line& line : kLinesWithoutAField)
            if (key.substr(0, hash) == line.form && key.substr(hash + 1) == line.field)
                return line.field;
        return "";
    }
    const size_t dot = key.find('.');
    const Line* line = dot == std::string::npos ? nullptr : LineOf(key.substr(0, dot), key.substr(dot + 1));
    return line ? line->line : "";
}

// The line numbers a mention names, in order (not the form's own number).
std::vector<std::string> NumbersNamed(const std::string& mention)
{
    static const std::regex form(R"(^(Form [0-9A-Z-]+|Schedule [A-Z]{1,2}),? | of .*$)");
    static const std::regex number(R"(\d{1,3}[a-f]?)");
    const std::string lines = std::regex_replace(mention, form, "");
    std::vector<std::string> numbers;
    for (auto it = std::sregex_iterator(lines.begin(), lines.end(), number); it != std::sregex_iterator(); ++it)
        numbers.push_back(it->str());
    return numbers;
}

} // namespace

// A line a text names is the 2007 line of what the text means there; every line named
// anywhere is in the table, so a number changed in a text, or a new one, is looked at.
TEST(LineNumbers, EveryLineATextNamesIsThe2007LineOfWhatItMeans)
{
    for (const Mention& mention : kMentions) {
        const std::vector<std::string> keys = Words(mention.means);
        std::vector<std::string> lines;
        for (const std::string& key : keys) {
            lines.push_back(LineMeant(key));
            EXPECT_FALSE(lines.back().empty()) << key << " is no line of the table";
        }
        EXPECT_EQ(NumbersNamed(mention.mention), lines) << mention.text << ": \"" << mention.mention << "\"";
    }

    CLoadedReturn loaded(true);
    ASSERT_TRUE(loaded.Ok());
    std::multiset<std::pair<std::string, std::string>> found, expected;
    for (const auto& [name, text] : Texts(loaded))
        for (const std::string& mention : Mentions(text))
            found.insert({name, mention});
    for (const Mention& mention : kMentions)
        expected.insert({mention.text, mention.mention});
    for (const auto& entry : found)
        EXPECT_EQ(found.count(entry), expected.count(entry))
            << entry.first << " names \"" << entry.second << "\" " << found.count(entry) << " times";
    for (const auto& entry : expected)
        EXPECT_TRUE(found.count(entry)) << entry.first << " no longer names \"" << entry.second << "\"";
}

// The interview's pages number their entries as the forms do: "<td>14 Investment
// interest</td><td><INPUT FIELD=USSchA.L13>" is line 14.
TEST(LineNumbers, ThePagesNumberTheirEntriesByThe2007Lines)
{
    static const std::regex row(R"(<td>(\d{1,3}[a-f]?) [^<]*</td>\s*<td>\s*<INPUT FIELD=(\w+)\.(\w+))",
                                std::regex::icase);
    int rows = 0;
    for (const char* folder : {"modules/federal/archive/interview", "modules/california/archive"})
        for (const std::string& file : SourceFiles(folder, ".ivs")) {
            const std::string text = Collapsed(Source(file));
            for (auto it = std::sregex_iterator(text.begin(), text.end(), row); it != std::sregex_iterator(); ++it) {
                const Line* line = LineOf((*it)[2].str(), (*it)[3].str());
                ++rows;
                EXPECT_TRUE(line) << file << ": " << it->str();
                if (line) {
                    EXPECT_EQ((*it)[1].str(), line->line) << file << ": " << it->str();
                }
            }
        }
    EXPECT_GE(rows, 15);
}
