#pragma once
// The shared text helpers: money text in both directions (amounts are 64-bit cents
// everywhere, and these are the only place where they meet text), decimals, fields of
// a delimited text and arguments of a call text, and the state names and codes.

#include "platform/system/Constants.h"

#include <cstdint>
#include <string>
#include <string_view>

// "1,234.5" -> 123450. A leading "+" or "-" (first character only), commas ignored,
// exactly two fraction digits kept (padded, never rounded); no digits give 0.
int64_t ParseMoney(std::string_view text);
void StripCommas(std::string_view text, std::string& out);

// FormatMoney flags: 1 whole dollars (rounded, halves away from zero: 1.50 -> "2",
// -1.50 -> "-2"); 4 with 1: then ".00" appended.
inline constexpr unsigned kMoneyWholeDollars = 1;
inline constexpr unsigned kMoneyZeroCents = 4;
// 123456 -> "1,234.56"; -5 -> "-0.05".
void FormatMoney(unsigned flags, int64_t cents, std::string& out);
std::string FormatMoney(unsigned flags, int64_t cents);
// An amount in dollars as the program writes it for people: "$" before FormatMoney's
// text, a negative amount's sign before the "$" (-270500 -> "-$2,705.00").
std::string FormatDollars(unsigned flags, int64_t cents);
// Normalises a money text in place: digits with a comma before every group of three,
// a point and exactly two decimals; a "-" anywhere makes it negative; anything else is
// dropped. "" -> "0.00".
void InsertThousandsCommas(std::string& text);
// The value moved 1e-8 away from zero and printed with n decimals ("%#.nf"); n of 0,
// or outside 1 to 6, prints 6.
void FormatDecimal(double value, int n, std::string& out);

// The n-th (1-based) field of text split at delimiter; double quotes switch quoting on
// and off and are never copied; with the blank as delimiter a run of blanks is one.
// Empty when there is no such field.
void GetToken(std::string& out, std::string_view text, int n, char delimiter);
std::string GetToken(std::string_view text, int n, char delimiter);
// The n-th (1-based) argument of a call text "f(a, "b,c", (d,e))", trimmed; commas
// inside quotes or parentheses do not split. Empty when the text has no "(".
void GetCallArgument(std::string& out, std::string_view text, int n);
std::string GetCallArgument(std::string_view text, int n);
// Replaces every occurrence of find, scanning on after each replacement.
void ReplaceAll(std::string& text, std::string_view find, std::string_view replacement);
std::string DigitsOnly(std::string_view text);

// The code of the first state name found anywhere in the text (upper-cased), or "".
std::string StateNameToCode(std::string_view text);
// The display name of a two-letter code ("ca" -> "California"), or "".
std::string StateCodeToName(std::string_view code);

// The sales telephone number: the build's default, or the setting Settings/SalesPhone.
std::string GetSalesPhone(int useDefault);
// The window of a running ten-key calculator program. This platform cannot see other
// programs' windows, so there is none.
HWND FindTenKeyWindow();
