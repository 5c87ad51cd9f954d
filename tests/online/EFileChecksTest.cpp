// The payment card and e-mail checks of the e-file interview, as tables of cases.

#include "online/EFileChecks.h"

#include <gtest/gtest.h>

// The invalid rows try one rule at a time where they can. 5111111111111118 has a right check digit
// and length for VISA, so only its prefix can refuse it; 6012111111111116 likewise fails DISCOVER
// by prefix alone.
TEST(EFileChecksTest, CardNumbersMustFitTheirTypeAndPassTheLuhnCheck)
{
    const struct
    {
        const char* type;
        const char* number;
        BOOL valid;
        // Takes no part in the check; it is printed when the row fails.
        const char* why;
    } cases[] = {
        {"VISA", "4111111111111111", TRUE, "16 digits, prefix 4, check digit right"},
        {"visa", "4111 1111 1111 1111", TRUE, "any case; blanks between the groups"},
        {"Visa", "4111-1111-1111-1111", TRUE, "dashes between the groups"},
        {"VISA", "4222222222222", TRUE, "13 digits"},
        {"VISA", "4111111111111112", FALSE, "check digit wrong"},
        {"VISA", "411111111111111", FALSE, "15 digits: no Visa length"},
        {"VISA", "5111111111111118", FALSE, "a MasterCard prefix"},
        {"MASTERCARD", "5555555555554444", TRUE, "prefix 55"},
        {"MasterCard", "5105105105105100", TRUE, "prefix 51"},
        {"MASTERCARD", "5610591081018250", FALSE, "prefix 56"},
        {"AMERICAN EXPRESS", "378282246310005", TRUE, "15 digits, prefix 37"},
        {"American Express", "371449635398431", TRUE, "prefix 37"},
        {"AMERICAN EXPRESS", "3530111333300000", FALSE, "16 digits"},
        {"DISCOVER", "6011111111111117", TRUE, "prefix 6011"},
        {"DISCOVER", "6011000990139424", TRUE, "prefix 6011"},
        {"DISCOVER", "6012111111111116", FALSE, "prefix 6012"},
        {"VISA", "41111111111111A1", FALSE, "a letter passes length and prefix, not the digit test"},
        {"DINERS", "30569309025904", FALSE, "a type the table does not know"},
        {"", "4111111111111111", FALSE, "no type"},
        {"VISA", "", FALSE, "no number"},
        {"VISA", " - ", FALSE, "only separators"},
    };
    // The Luhn sum doubles every second digit from the right, taking 9 off results above 9, and
    // must be a multiple of 10. For 4111111111111111 the doubled digits give 8 + 7 * 2 = 22 and
    // the others 8, together 30. Ending in 2 instead makes it 31, which is refused.
    for (const auto& c : cases)
        EXPECT_EQ(IsValidCardNumber(c.type, c.number), c.valid) << c.type << " " << c.number << ": " << c.why;
}

// Unlike the card number, an empty address is valid. Blanks count by place: those at the ends are
// dropped, while one left inside makes the address invalid. The required dot may stand on either
// side of the @, but not right beside it.
TEST(EFileChecksTest, EmailAddressesNeedOneAtAndADotAndNoForbiddenCharacter)
{
    const struct
    {
        const char* address;
        BOOL valid;
        const char* why;
    } cases[] = {
        {"", TRUE, "the address is optional"},
        {"   ", TRUE, "blanks alone are empty"},
        {"pat@example.com", TRUE, "plain"},
        {"  pat@example.com  ", TRUE, "blanks at the ends are trimmed"},
        {"pat.sample@example", TRUE, "a dot before the @ is enough"},
        {"pat@examplecom", FALSE, "no dot"},
        {"pat.example.com", FALSE, "no @"},
        {"pat@@example.com", FALSE, "two @ signs"},
        {"pat@ex@ample.com", FALSE, "two @ signs apart"},
        {"pat..sample@example.com", FALSE, "two dots in a row"},
        {"www.pat@example.com", FALSE, "begins with WWW."},
        {"Www.pat@example.com", FALSE, "begins with WWW. in any case"},
        {".pat@example.com", FALSE, "begins with a dot"},
        {"pat@example.com.", FALSE, "ends with a dot"},
        {"pat.@example.com", FALSE, "dot before @"},
        {"pat@.example.com", FALSE, "dot after @"},
        {"+pat@example.com", FALSE, "begins with +"},
        {"-pat@example.com", FALSE, "begins with -"},
        {"pat sample@example.com", FALSE, "a blank inside"},
        {"pat<x>@example.com", FALSE, "angle brackets"},
        {"pat;x@example.com", FALSE, "semicolon"},
        {"pat,x@example.com", FALSE, "comma"},
        {"pat:x@example.com", FALSE, "colon"},
        {"pat/x@example.com", FALSE, "slash"},
        {"pat(x)@example.com", FALSE, "parentheses"},
        {"pat!x@example.com", FALSE, "exclamation mark"},
        {"pat-x+y_z@example.co.uk", TRUE, "dash, plus and underscore inside"},
    };
    // The address is printed in quotes so that blanks at its ends, or a row of blanks alone, can
    // be seen in the message. EXPECT lets the remaining rows run after a failure.
    for (const auto& c : cases)
        EXPECT_EQ(IsValidEmailAddress(c.address), c.valid) << "\"" << c.address << "\": " << c.why;
}
