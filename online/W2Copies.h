#pragma once
// Writing downloaded W-2s into the return: each record becomes one or more copies of
// the federal form "USDW2" (four box-12, box-14, state and local entries a copy).

#include "online/W2Reply.h"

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

// Checks that every copy fits under the form's maximum before writing any, then writes
// all records in order.
W2WriteResult WriteAllW2Forms(CFormManager& forms, const std::vector<W2Record>& records);

// Creates copy n (1 ..) of a record; false when no copy was made.
bool WriteW2Forms(CFormManager& forms, const W2Record& record, int n);

// Stores a text into the copy's field of that name by the field's type (amounts as
// money, "Y"-style flags as 0/1, texts as they are); a name the form lacks is skipped.
void SetImportedFieldValue(CFormManager& forms, CFormCopy& copy, const char* fieldName, const std::string& text);
