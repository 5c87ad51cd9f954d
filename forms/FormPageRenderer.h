#pragma once
// The form page renderer: draws a form copy on a printed or previewed page from its
// form's layout. A form is cut into bands 11200 layout units high, one per page; each
// call reads the layout, binds it to the copy, draws one band and lets the layout go.
// On paper 10100 layout units fill 8 inches (1262.5 a inch).

#include "core/FormLayout.h"
#include "forms/LayoutBinding.h"

class CDC;
class CFont;
class CTaxModule;

// The number of pages of the copy's form: -(form height) / 11200 + 1; 0 when the copy,
// its module's form manager or the form's layout is missing.
int FormPageCount(CDC* dc, CTaxModule* module, CFormCopy* copy);

// Draws page `page` (from 1) of the copy. The caller has started the page. On a print
// preview the caller's viewport is kept (the page is 10727 x 13882 units); on a printer
// the form is centred on the printable width, 8 inches wide.
void RenderFormPage(CDC* dc, CTaxModule* module, CFormCopy* copy, int page, BOOL preview);
// The same drawing without recalculating the copy first: for a print job, which
// calculates each module once before its first form page rather than once a page (a
// calculation runs over the whole return, so a page each made printing grow with
// pages times copies).
void DrawCalculatedFormPage(CDC* dc, CTaxModule* module, CFormCopy* copy, int page, BOOL preview);

// Builds the caption font of a layout font descriptor (weight 0: its own weight) into
// `font` and selects it; the first call keeps in `previous` what was selected before.
// Arrow kinds select no font. False when no font was selected.
bool SelectLayoutFont(CDC* dc, CFont& font, CFont*& previous, const LayoutFont& descriptor, int weight);

// The top (inclusive) and bottom (exclusive) y of page `page`'s band.
struct PageBand
{
    int top = 0;
    int bottom = 0;
    bool Holds(int y) const { return y <= top && y > bottom; }
};
PageBand FormPageBand(const FormLayout& layout, int page);

// Draws the records of one band, moved up so that the band starts at the top of the
// page, and the print date and time when the setting Print/DateTime is on.
void DrawFormPageBand(CDC* dc, const FormLayout& layout, const LayoutBinding& binding, int page);
