#pragma once
// The plausibility checks of what the e-file interview asks for: the payment card of
// the e-file fee (its type, length, prefix and check digit) and the e-mail address of
// the filing notifications.

#include "platform/system/Constants.h"

#include <string_view>

// A number of the card type ("VISA", "MASTERCARD", "AMERICAN EXPRESS", "DISCOVER", any
// case) with the type's length and prefix and a right Luhn check digit; blanks and
// dashes between the digits are allowed.
BOOL IsValidCardNumber(std::string_view type, std::string_view number);
// An address of one "@" and a ".", with none of the characters mail addresses may not
// hold; an empty text is valid (the address is optional).
BOOL IsValidEmailAddress(std::string_view address);
