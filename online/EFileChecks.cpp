#include "online/EFileChecks.h"

#include "platform/system/Text.h"

#include <algorithm>
#include <initializer_list>
#include <string>

namespace {

struct CardType
{
    const char* name;
    std::initializer_list<size_t> lengths;
    std::initializer_list<const char*> prefixes;
};

const CardType kCardTypes[] = {
    {"VISA", {13, 16}, {"4"}},
    {"MASTERCARD", {16}, {"51", "52", "53", "54", "55"}},
    {"AMERICAN EXPRESS", {15}, {"34", "37"}},
    {"DISCOVER", {16}, {"6011"}},
};

// The Luhn sum of the whole number, from the right: every second digit doubled and its
// digits added. A character that is no digit fails the number.
bool PassesLuhnCheck(std::string_view number)
{
    int sum = 0;
    for (size_t i = 0; i < number.size(); ++i) {
        const char c = number[number.size() - 1 - i];
        if (c < '0' || c > '9')
            return false;
        int digit = c - '0';
        if (i % 2 == 1) {
            digit *= 2;
            if (digit > 9)
                digit -= 9;
        }
        sum += digit;
    }
    return sum % 10 == 0;
}

} // namespace

BOOL IsValidCardNumber(std::string_view type, std::string_view number)
{
    const std::string name = MakeUpper(type);
    std::string digits;
    for (const char c : number)
        if (c != '-' && c != ' ')
            digits += c;
    if (name.empty() || digits.empty())
        return FALSE;
    const auto found =
        std::find_if(std::begin(kCardTypes), std::end(kCardTypes), [&](const CardType& t) { return name == t.name; });
    if (found == std::end(kCardTypes))
        return FALSE;
    if (std::find(found->lengths.begin(), found->lengths.end(), digits.size()) == found->lengths.end())
        return FALSE;
    const bool prefixed = std::any_of(found->prefixes.begin(), found->prefixes.end(),
                                      [&](const char* prefix) { return digits.starts_with(prefix); });
    return prefixed && PassesLuhnCheck(digits) ? TRUE : FALSE;
}

BOOL IsValidEmailAddress(std::string_view address)
{
    const std::string text = MakeUpper(Trim(address));
    if (text.empty())
        return TRUE;
    const auto has = [&](std::string_view part) { return text.find(part) != std::string::npos; };
    if (!has("@") || !has("."))
        return FALSE;
    if (has(".."))
        return FALSE;
    if (text.front() == '.' || text.back() == '.' || text.starts_with("WWW."))
        return FALSE;
    if (has(".@") || has("@."))
        return FALSE;
    if (text.front() == '+' || text.front() == '-')
        return FALSE;
    if (text.find('@') != text.rfind('@'))
        return FALSE;
    return text.find_first_of("<>/;,: ()!") == std::string::npos ? TRUE : FALSE;
}
