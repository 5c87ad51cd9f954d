#pragma once
// The form window's rules for one field that need no window: how the in-place editor is
// set up for a field's type, how a typed entry is checked before it is stored, and the
// hint shown beside a refused entry.

#include "core/FieldValidation.h"
#include "core/FormLayout.h"

#include <string>

// The editor of an entry record: its input mask, the type that shapes typing, its
// length limit and the text it starts with.
struct EditorSetup
{
    std::string mask;
    WORD entryType = FIELD_TEXT;
    int limit = 25;
    std::string text;
};
EditorSetup MakeEditorSetup(CFormField& field, const LayoutItem& item);

// The FormatMoney flags of an amount shown on screen, in its box and in its editor: with
// its cents, as a page shows amounts; a record of whole dollars shows them rounded, with
// .00 ("500.00"). Paper keeps the record's own format.
unsigned ScreenMoneyFormat(const LayoutItem& item);

// Checks an entry typed into a form: the shared checks of every typed entry, with the
// form's own rules on top. Amounts are whole dollars when the record says so; an SSN is
// stored in capitals ("DIED"); a date with a three-digit year, or one that cannot be
// read, is refused with kind 3 (the form's hint for it differs from the page's).
FieldEntry CheckFormEntry(const std::string& typed, CFormField& field, const LayoutItem& item);

// The hint beside a refused entry, by the field's type and the refusal kind; empty for
// types that have none.
std::string FormRefusalHint(CFormField& field, int kind);
// The hint of a refused date of kind 0 to 3 (any other kind: kind 0's), shared with the
// line-item details grid.
const char* DateRefusalText(int kind);
// A bound of an amount as the hints show it: dollars with commas, a point and the cents.
std::string DollarBound(int64_t cents);
