#pragma once
// The PDF file a print job proposes, and the rules a typed PDF path and a typed number
// of copies follow in the print dialogs.

#include <string>
#include <string_view>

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
// number, gives 16; text that is no number gives 0.
int ParsePrintCopies(std::string_view text);
