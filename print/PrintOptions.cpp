/*
 * Gives the shared print options their storage and starting values: all off, no saved orientation.
 */
#include "print/PrintOptions.h"

namespace PrintOptions {

int Preview = 0;
int Details = 0;
int Watermark = 0;
int Copies = 0;
int StateCopies = 0;
int PdfOutput = 0;
std::string PdfPath;
CTaxModule* ChosenModule = nullptr;
int Cancelled = 0;
short SavedOrientation = -1;

} // namespace PrintOptions
