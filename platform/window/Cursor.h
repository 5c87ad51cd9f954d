#pragma once
// Mouse cursors: the standard shapes, the program's own cursor resources by number
// (310 is the hand over links and skinned buttons), and the counted wait cursor.

#include "platform/system/Constants.h"
#include "platform/system/Geometry.h"

#include <cstdint>
#include <string>
#include <vector>

// A standard cursor: IDC_ARROW, IDC_WAIT, IDC_IBEAM, IDC_HAND ...
HCURSOR LoadStandardCursor(int idc);
// The program's cursor resource by number. Until a picture has been registered for the
// number, a standard shape stands in: the pointing hand for 310, else the arrow.
HCURSOR LoadCursor(int resourceId);
// The picture of a cursor resource: width x height 32-bit ARGB pixels, row by row from
// the top, and the hot spot. Replaces an earlier picture of the same number.
bool RegisterCursorResource(int resourceId, int width, int height, const std::vector<uint32_t>& argb, CPoint hotSpot);
// The same from an image file (PNG, BMP).
bool RegisterCursorResourceFile(int resourceId, const std::string& imagePath, CPoint hotSpot);
// The hot spot of a cursor (0, 0 for standard shapes).
CPoint GetCursorHotSpot(HCURSOR cursor);

// Sets the cursor over the window whose mouse message is being handled (what a
// WM_SETCURSOR handler does); returns the previous cursor.
HCURSOR SetCursor(HCURSOR cursor);
HCURSOR GetCursor();

// The wait cursor is shown from the first BeginWaitCursor to the matching last
// EndWaitCursor; RestoreWaitCursor shows it again after something changed the cursor.
void BeginWaitCursor();
void EndWaitCursor();
void RestoreWaitCursor();
int WaitCursorDepth();

// The wait cursor for the life of a scope, ended on every path out of it.
class CWaitCursor
{
public:
    CWaitCursor() { BeginWaitCursor(); }
    ~CWaitCursor() { EndWaitCursor(); }
    CWaitCursor(const CWaitCursor&) = delete;
    CWaitCursor& operator=(const CWaitCursor&) = delete;
    void Restore() { RestoreWaitCursor(); }
};
