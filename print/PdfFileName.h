#pragma once
// The PDF file a print job proposes, and the rules a typed PDF path and a typed number
// of copies follow in the print dialogs.

#include <string>
#include <string_view>

class CDataExchange;

// Only the letters (the code page's accented ones too), digits and blanks of a text (a
// file name made from titles never names another folder or holds a character a file
// name cannot).
std::string KeepLettersDigitsBlanks(std::string_view text);
// folder + the taxpayers' combined names (the federal "CombNames") + " 2007 " + what +
// ".pdf", names and what kept to letters, digits and blanks: "/home/pat/PDF/PAT  SAM
// SAMPLE 2007 Tax Return.pdf". A path: folder is one, and the texts become one.
std::string BuildPdfFileName(const std::string& folder, const std::string& what);
// The title of a print job (the document's title in a PDF's properties, the printer's
// job name): the taxpayers' combined names, "2007" unless what names the year already,
// and what is printed ("Pat Lee Ames 2007 Tax Return"); "" when what is empty.
std::string PrintJobTitle(const std::string& what);
// The folder proposed for PDF files: the setting Print/PrintPDFDir, else the "PDF"
// folder of the data place; it ends in a separator.
std::string GetPdfFolder();
// The copies typed into a print dialog: a number of 16 or more, and any negative
// number, gives 16; text that is no number gives 0. The dialogs refuse a number out of
// 0 to 16 first (DDV_PrintCopies), so the bound is only the last guard.
int ParsePrintCopies(std::string_view text);
// Refuses copies typed into the edit id (the text given) that are a number out of 0 to
// 16: the message, then the focus on the edit with its text selected (the exchange
// stops). Text that is no number passes: it means no copies.
void DDV_PrintCopies(CDataExchange* dx, int id, const std::string& typed);
inline constexpr char kTooManyCopiesMessage[] =
    "You can print at most 16 copies. Please enter a number of copies from 0 to 16.";
