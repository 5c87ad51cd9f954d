#pragma once
// CDecorationImage: one of the interview page's pictures at the left edge of the
// interview view (an alert sign, a step's picture) and where it is drawn, in the view's
// client coordinates. Only a loaded picture counts: layout, painting and invalidation
// pass over an empty one.

#include "platform/system/Geometry.h"
#include "ui/DIBImage.h"

class CDecorationImage
{
public:
    bool IsPresent() const { return m_image.IsLoaded(); }

    CDIBImage m_image;
    CRect m_rect;
};
