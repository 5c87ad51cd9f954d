#pragma once
// Records where a window's client area is painted from now on, for tests that check a
// change is drawn again (not only that the window would draw it right when asked).

#include "platform/system/Geometry.h"

#include <memory>

class CWnd;

class PaintRecorder
{
public:
    explicit PaintRecorder(CWnd& wnd);
    ~PaintRecorder();
    PaintRecorder(const PaintRecorder&) = delete;
    PaintRecorder& operator=(const PaintRecorder&) = delete;

    // Whether the whole of rect (client coordinates) was painted since the recorder
    // was made.
    bool Painted(const CRect& rect) const;

private:
    struct Log;
    std::unique_ptr<Log> m_log;
};
