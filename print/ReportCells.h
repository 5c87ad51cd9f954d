#pragma once
// What the summary pages share: a copy's fields read by name, the cells' texts (money
// with ".00" dropped, escaped text, blanks), the link to a copy, and the exchange sort
// that orders the copies.

#include "core/TaxModuleInterface.h"

#include <cstdint>
#include <string>
#include <vector>

// The field of the copy's form with that name (null when the form has none).
CFormField* ReportField(CFormCopy* copy, const char* name, WORD occurrence = 0);
bool HasReportField(CFormCopy* copy, const char* name);
// A missing field reads as an empty text, 0, or an unchecked box.
std::string ReportText(CFormCopy* copy, const char* name, WORD occurrence = 0);
int64_t ReportMoney(CFormCopy* copy, const char* name, WORD occurrence = 0);
int32_t ReportDate(CFormCopy* copy, const char* name);
bool ReportCheck(CFormCopy* copy, const char* name);
// The text read as a whole number (atoi), in decimal.
std::string ReportInteger(CFormCopy* copy, const char* name);

// 123400 -> "1,234"; 123450 -> "1,234.50".
std::string ReportMoneyText(int64_t cents);
// The dollars only, the cents cut off toward zero: 123499 -> "1,234".
std::string ReportWholeMoneyText(int64_t cents);
// "&", "<" and ">" as entities, so that a user's text never becomes mark-up.
std::string EscapeReportText(const std::string& text);
// The text, or "&nbsp;" when it is empty.
std::string TextOrBlank(const std::string& text);
// "<TD ALIGN=align>text</TD>".
std::string ReportCell(const char* align, const std::string& text);
// The money as a right-aligned cell (ReportMoneyText).
std::string ReportMoneyCell(int64_t cents);
// "<A HREF=\"taxform:NAME,COPY\">" for the copy.
std::string CopyLink(CFormCopy* copy);

// Every copy of a form of the federal module, in position order.
void AppendCopies(CFormManager* forms, const char* formName, std::vector<CFormCopy*>& out);
// The copy's parent's parent, or null.
CFormCopy* GrandParent(CFormCopy* copy);
// Above 0 when a's form id, then copy number, is above b's.
int CompareFormAndCopy(CFormCopy* a, CFormCopy* b);
// The case-insensitive order of two texts.
int CompareTextNoCase(const std::string& a, const std::string& b);

// For each position i, for each later position j, the copies change places when
// compare(copy at i, copy at j) > 0 (not stable: equal keys may change order).
template <typename Compare> void ExchangeSort(std::vector<CFormCopy*>& copies, Compare compare)
{
    for (size_t i = 0; i < copies.size(); ++i)
        for (size_t j = i + 1; j < copies.size(); ++j)
            if (compare(copies[i], copies[j]) > 0)
                std::swap(copies[i], copies[j]);
}

// The end of every summary page.
inline constexpr const char* kReportPageTail = "</FONT>\r\n</CENTER>\r\n</BODY>\r\n</HTML>\r\n";
