#pragma once
// Writing downloaded W-2s into the return: each record becomes one or more copies of
// the federal form "USDW2" (four box-12, box-14, state and local entries a copy).

#include "online/W2Reply.h"

#include <functional>
#include <string>
#include <vector>

class CFormCopy;
class CFormManager;

enum class W2WriteResult
{
    Written,
    CopyLimit,  // the copies the records need do not fit beside those the return has
    NotWritten, // the form is missing or a copy could not be made
};

// The W-2s of the record's employer (EIN) for its employee (SSN) that the return holds,
// both numbers compared by their digits, in the order of their copies: each W-2 typed or
// downloaded before as the copy that holds its amounts and the further copies of its
// entries written right after it. None when the record lacks either number.
std::vector<std::vector<CFormCopy*>> FindSameW2Copies(CFormManager& forms, const W2Record& record);

// For each record, the copies of the one W-2 it replaces (empty: none), and how a copy
// is deleted: the module's deletion, which tells every window that shows the copy.
struct W2Replacements
{
    std::vector<std::vector<CFormCopy*>> copies;
    std::function<void(CFormCopy*)> remove;
};

// Checks that every copy fits under the form's maximum before writing any (a replaced
// W-2's copies go once its successor is written, so each record's copies must fit
// beside them), then writes the records in order: each record's copies first, then the
// copies it replaces are deleted. A replaced W-2 marked as the spouse's leaves the mark on
// its successor. Copies to replace without a way to delete them write nothing.
W2WriteResult WriteAllW2Forms(CFormManager& forms, const std::vector<W2Record>& records,
                              const W2Replacements& replacements = {});

// Creates copy n (1 ..) of a record; false when no copy was made.
bool WriteW2Forms(CFormManager& forms, const W2Record& record, int n);

// The text of the copy's field of that name; empty when the form lacks it.
std::string CopyFieldText(CFormManager& forms, CFormCopy& copy, const char* fieldName);

// Stores a text into the copy's field of that name by the field's type (amounts as
// money, "Y"-style flags as 0/1, texts as they are); a name the form lacks is skipped.
void SetImportedFieldValue(CFormManager& forms, CFormCopy& copy, const char* fieldName, const std::string& text);
