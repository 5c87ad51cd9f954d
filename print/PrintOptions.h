#pragma once
// The print options of the running program: the print dialogs write them just before
// printing and every print path reads them. One set for the whole process, used on the
// application's one thread.

#include <string>

class CTaxModule;

namespace PrintOptions {

// Printer output: show the print preview instead of printing. PDF output: open the file
// after writing it.
extern int Preview;
// Also queue line-item details.
extern int Details;
// Draw the "not for filing" watermark on the modules' own pages that belong to a copy.
extern int Watermark;
// Copies to queue (the federal return's copies in the return flow); never above 16.
extern int Copies;
// State return copies (the return flow only).
extern int StateCopies;
// Write a PDF file (PdfPath) instead of printing.
extern int PdfOutput;
extern std::string PdfPath;
// Restricts the state part of the return flow to one state module; cleared after it.
extern CTaxModule* ChosenModule;
// The user stopped the print job, or the printer could not be prepared.
extern int Cancelled;
// The printer orientation to put back when the print view closes; -1 for none.
extern short SavedOrientation;

// The most copies any print request queues.
inline constexpr int kMaxCopies = 16;

} // namespace PrintOptions
