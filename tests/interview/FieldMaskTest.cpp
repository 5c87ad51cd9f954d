// The input masks of field edits, typed character by character as the edit control
// inserts them: completion of dates, literals written before digits, refused
// characters and their kinds, the length limit and the year question.

#include "interview/FieldMask.h"
#include "core/TaxModuleInterface.h"

#include <gtest/gtest.h>

namespace {

struct Typed
{
    std::string text;
    std::vector<int> refusals; // the kinds of the characters refused, in order
    int beeps = 0;
    std::vector<std::string> yearsAsked;
};

// Types keys at the end of the text as the edit does (nothing past its limit), applying
// the mask after each; the year question is answered with yearAnswer.
Typed Type(const std::string& keys, const char* mask, WORD type, int limit, bool yearAnswer = true)
{
    Typed out;
    for (char key : keys) {
        if (static_cast<int>(out.text.size()) >= limit) {
            ++out.beeps;
            continue;
        }
        out.text += key;
        MaskResult r = ApplyFieldMask(out.text, static_cast<int>(out.text.size()), mask, type, limit);
        if (r.askYear) {
            out.yearsAsked.push_back(out.text.substr(out.text.size() - 4));
            if (!yearAnswer)
                r.text = r.text.substr(0, 6);
        }
        if (r.refusal >= 0)
            out.refusals.push_back(r.refusal);
        if (r.beep)
            ++out.beeps;
        out.text = r.text;
    }
    return out;
}

} // namespace

TEST(FieldMask, TypingIntoEachKindOfField)
{
    struct Row
    {
        const char* name;
        const char* keys;
        const char* mask;
        WORD type;
        int limit;
        const char* text;
        std::vector<int> refusals;
    };
    const Row rows[] = {
        {"date completed", "1/5/2007", "##/##/####", FIELD_DATE, 10, "01/05/2007", {}},
        {"date slashes written", "12302007", "##/##/####", FIELD_DATE, 10, "12/30/2007", {}},
        {"date point as slash", "12.30.2007", "##/##/####", FIELD_DATE, 10, "12/30/2007", {}},
        {"date bad month", "13/", "##/##/####", FIELD_DATE, 10, "13", {1}},
        {"date bad month digit", "133", "##/##/####", FIELD_DATE, 10, "13", {1}},
        {"date bad day", "01/45/", "##/##/####", FIELD_DATE, 10, "01/45", {2}},
        {"date letter", "01/x", "##/##/####", FIELD_DATE, 10, "01/", {0}},
        {"date no month 0", "0/", "##/##/####", FIELD_DATE, 10, "0", {0}},
        {"date day completed late", "012/", "##/##/####", FIELD_DATE, 10, "01/02/", {}},
        {"date word", "VARIOUS", "##/##/####", FIELD_DATE, 10, "VARIOUS", {}},
        {"ssn", "123456789", "###-##-####", FIELD_SSN, 11, "123-45-6789", {}},
        {"ssn with dashes", "123-45-6789", "###-##-####", FIELD_SSN, 11, "123-45-6789", {}},
        {"ssn letter", "12a", "###-##-####", FIELD_SSN, 11, "12", {0}},
        {"ssn died", "Died", "###-##-####", FIELD_SSN, 11, "Died", {}},
        {"ein", "123456789", "##-#######", FIELD_EIN, 10, "12-3456789", {}},
        {"ein letter", "1x", "##-#######", FIELD_EIN, 10, "1", {0}},
        {"phone", "5551234567", "(###)###-####", FIELD_PHONE, 13, "(555)123-4567", {}},
        {"phone letter", "(5x", "(###)###-####", FIELD_PHONE, 13, "(5", {0}},
        {"money", "-1234.50", "###########", FIELD_MONEY, 11, "-1234.50", {}},
        {"money second point", "1.2.3", "###########", FIELD_MONEY, 11, "1.23", {0}},
        {"money minus inside", "12-", "###########", FIELD_MONEY, 11, "12", {0}},
        {"money blank", "1 000", "###########", FIELD_MONEY, 11, "1 000", {}},
        {"money letter", "12a", "###########", FIELD_MONEY, 11, "12", {0}},
        {"integer", "42", "#########", FIELD_INTEGER, 9, "42", {}},
        {"decimal", "3.25", "#######", FIELD_DECIMAL, 8, "3.25", {}},
        {"text has no mask", "Anything 1!", "", FIELD_TEXT, 25, "Anything 1!", {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const Typed typed = Type(row.keys, row.mask, row.type, row.limit);
        EXPECT_EQ(typed.text, row.text);
        EXPECT_EQ(typed.refusals, row.refusals);
    }
}

TEST(FieldMask, TheYearQuestionAndTheLimit)
{
    // A year before 1900 is asked about with its four digits; No leaves month and day.
    Typed kept = Type("01050207", "##/##/####", FIELD_DATE, 10, true);
    EXPECT_EQ(kept.text, "01/05/0207");
    EXPECT_EQ(kept.yearsAsked, std::vector<std::string>{"0207"});
    Typed cut = Type("01050207", "##/##/####", FIELD_DATE, 10, false);
    EXPECT_EQ(cut.text, "01/05/");
    EXPECT_TRUE(Type("01052007", "##/##/####", FIELD_DATE, 10).yearsAsked.empty());

    // A limit reached where a literal is due: the literal stays, the digit is lost.
    Typed limited = Type("1234", "###-##-####", FIELD_SSN, 3);
    EXPECT_EQ(limited.text, "123");
    EXPECT_EQ(limited.beeps, 1);
    MaskResult atLimit = ApplyFieldMask("1234", 4, "###-##-####", FIELD_SSN, 4);
    EXPECT_EQ(atLimit.text, "123-");
    EXPECT_TRUE(atLimit.beep);

    // The caret outside the mask changes nothing.
    MaskResult outside = ApplyFieldMask("12345", 5, "###", FIELD_MONEY, 11);
    EXPECT_EQ(outside.text, "12345");
    EXPECT_EQ(outside.refusal, -1);
}

// A key is judged before the edit changes: a refused one leaves the text as it was,
// whether it was typed over a selection or not, and the length limit refuses a
// masked field's extra character (a text field only beeps); an accepted key replaces
// the selection.
TEST(FieldMask, ARefusedKeyChangesNothingSelectedOrNot)
{
    struct Row
    {
        const char* name;
        const char* text;
        int selStart, selEnd;
        char key;
        const char* mask;
        WORD type;
        int limit;
        const char* after;
        int refusal;
        bool full;
    };
    const Row rows[] = {
        {"letter over a selected amount", "5,000", 0, 5, 'z', "###########", FIELD_MONEY, 11, "5,000", 0, false},
        {"letter after an amount", "5,000", 5, 5, 'z', "###########", FIELD_MONEY, 11, "5,000", 0, false},
        {"digit over a selected amount", "5,000", 0, 5, '7', "###########", FIELD_MONEY, 11, "7", -1, false},
        {"second point", "1.2", 3, 3, '.', "###########", FIELD_MONEY, 11, "1.2", 0, false},
        {"tenth digit of an SSN", "123-45-6789", 11, 11, '0', "###-##-####", FIELD_SSN, 11, "123-45-6789", 0, true},
        {"digit over the SSN's last", "123-45-6789", 10, 11, '0', "###-##-####", FIELD_SSN, 11, "123-45-6780", -1,
         false},
        {"letter over a date's selected day", "12/30/2007", 3, 10, 'x', "##/##/####", FIELD_DATE, 10, "12/30/2007", 0,
         false},
        {"month over a selected date", "12/30/2007", 0, 10, '1', "##/##/####", FIELD_DATE, 10, "1", -1, false},
        {"text at its length", "abc", 3, 3, 'd', "", FIELD_TEXT, 3, "abc", -1, true},
        {"text over its selection", "abc", 1, 3, 'd', "", FIELD_TEXT, 3, "ad", -1, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const MaskResult r = TypeOverSelection(row.text, row.selStart, row.selEnd, row.key, *row.mask != 0, row.limit,
                                               [&row](std::string_view after, int caret) {
                                                   return ApplyFieldMask(after, caret, row.mask, row.type, row.limit);
                                               });
        EXPECT_EQ(r.text, row.after);
        EXPECT_EQ(r.refusal, row.refusal);
        EXPECT_EQ(r.full, row.full);
    }
}
