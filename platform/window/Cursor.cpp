/*
 * Hands out cursor handles by id and shows them on widgets through the toolkit. Standard and
 * registered cursors live in two maps that own them, and a handle is a plain pointer into one of
 * these. SetCursor records the current handle and passes it to ApplyCursor for the target widget,
 * where ToQt turns it into a toolkit cursor. The wait cursor works apart from this, as an
 * application-wide override governed by a nesting count. The maps and the globals have no locking.
 */
#include "platform/window/Cursor.h"

#include "platform/system/Platform.h"
#include "platform/system/QtPath.h"
#include "platform/system/Text.h"
#include "platform/window/WndInternal.h"

#include <QApplication>
#include <QCursor>
#include <QImage>
#include <QPixmap>
#include <QPointer>
#include <map>
#include <memory>
#include <optional>

struct CursorHandleTag
{
    Qt::CursorShape shape = Qt::ArrowCursor;
    bool custom = false;
    QImage image;
    CPoint hotSpot;
    // The toolkit's cursor of a picture, made once: every link and skinned button sets
    // the hand cursor, and making it converts the picture into a cursor's bitmaps.
    mutable std::optional<QCursor> made;

    QCursor ToQt() const
    {
        if (!custom)
            return QCursor(shape);
        if (!made)
            made = QCursor(QPixmap::fromImage(image), hotSpot.x, hotSpot.y);
        return *made;
    }
    void SetPicture(const QImage& picture, CPoint hot)
    {
        custom = true;
        image = picture;
        hotSpot = hot;
        // Drops the cursor made from the former picture; without this ToQt would go on returning
        // the old one.
        made.reset();
    }
};

namespace {

std::map<int, std::unique_ptr<CursorHandleTag>>& Standard()
{
    // Entries are never erased and each is allocated on its own, so a handle stays valid while the
    // map grows.
    static std::map<int, std::unique_ptr<CursorHandleTag>> cursors;
    return cursors;
}

std::map<int, std::unique_ptr<CursorHandleTag>>& Resources()
{
    static std::map<int, std::unique_ptr<CursorHandleTag>> cursors;
    return cursors;
}

Qt::CursorShape ShapeOf(int idc)
{
    switch (idc) {
    case IDC_IBEAM:
        return Qt::IBeamCursor;
    case IDC_WAIT:
        return Qt::WaitCursor;
    case IDC_CROSS:
        return Qt::CrossCursor;
    case IDC_UPARROW:
        return Qt::UpArrowCursor;
    case IDC_SIZENWSE:
        return Qt::SizeFDiagCursor;
    case IDC_SIZENESW:
        return Qt::SizeBDiagCursor;
    case IDC_SIZEWE:
        return Qt::SizeHorCursor;
    case IDC_SIZENS:
        return Qt::SizeVerCursor;
    case IDC_SIZEALL:
        return Qt::SizeAllCursor;
    case IDC_NO:
        return Qt::ForbiddenCursor;
    case IDC_HAND:
        return Qt::PointingHandCursor;
    case IDC_APPSTARTING:
        return Qt::BusyCursor;
    case IDC_HELP:
        return Qt::WhatsThisCursor;
    default:
        return Qt::ArrowCursor;
    }
}

// The hand cursor resource of links and skinned buttons.
constexpr int kHandCursorResource = 310;

HCURSOR g_current = nullptr;
QPointer<QWidget> g_target;
int g_waitDepth = 0;

} // namespace

HCURSOR LoadStandardCursor(int idc)
{
    auto& slot = Standard()[idc];
    if (!slot) {
        slot = std::make_unique<CursorHandleTag>();
        slot->shape = ShapeOf(idc);
    }
    return slot.get();
}

HCURSOR LoadCursor(int resourceId)
{
    auto it = Resources().find(resourceId);
    if (it != Resources().end())
        return it->second.get();
    // The fallback is not stored under resourceId, so a picture registered later is found by the
    // next LoadCursor, while handles returned before stay the standard cursor.
    return LoadStandardCursor(resourceId == kHandCursorResource ? IDC_HAND : IDC_ARROW);
}

bool RegisterCursorResource(int resourceId, int width, int height, const std::vector<uint32_t>& argb, CPoint hotSpot)
{
    // The pixels come row by row without padding: a 32 by 32 picture needs exactly 1024 values,
    // and pixel x=1, y=2 is argb[65].
    if (width <= 0 || height <= 0 || argb.size() != static_cast<size_t>(width) * static_cast<size_t>(height))
        return false;
    QImage image(width, height, QImage::Format_ARGB32);
    for (int y = 0; y < height; ++y) {
        auto* line = reinterpret_cast<uint32_t*>(image.scanLine(y));
        for (int x = 0; x < width; ++x)
            line[x] = argb[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)];
    }
    auto& slot = Resources()[resourceId];
    // An id registered again keeps its tag, so handles already given out get the new picture the
    // next time they are applied.
    if (!slot)
        slot = std::make_unique<CursorHandleTag>();
    slot->SetPicture(image, hotSpot);
    return true;
}

bool RegisterCursorResourceFile(int resourceId, const std::string& imagePath, CPoint hotSpot)
{
    QImage image;
    if (!image.load(PathToQt(imagePath)))
        return false;
    image = image.convertToFormat(QImage::Format_ARGB32);
    auto& slot = Resources()[resourceId];
    if (!slot)
        slot = std::make_unique<CursorHandleTag>();
    slot->SetPicture(image, hotSpot);
    return true;
}

CPoint GetCursorHotSpot(HCURSOR cursor)
{
    return cursor && cursor->custom ? cursor->hotSpot : CPoint();
}

void SetCursorTarget(QWidget* widget)
{
    // Shows nothing by itself: the widget gets its cursor at the next SetCursor. The QPointer
    // turns null when the widget is destroyed.
    g_target = widget;
}

void ApplyCursor(QWidget* widget, HCURSOR cursor)
{
    if (!widget)
        return;
    if (!cursor)
        cursor = LoadStandardCursor(IDC_ARROW);
    widget->setCursor(cursor->ToQt());
}

HCURSOR SetCursor(HCURSOR cursor)
{
    HCURSOR previous = g_current;
    // Recorded even without a target or GUI; a null handle stays null here, though ApplyCursor
    // shows the arrow for it.
    g_current = cursor;
    if (g_target && HasGui())
        ApplyCursor(g_target, cursor);
    return previous;
}

HCURSOR GetCursor()
{
    return g_current;
}

void BeginWaitCursor()
{
    // Only the outermost call pushes an override: with two nested calls the depth goes 1, 2, 1, 0,
    // and the override is removed at 0.
    if (g_waitDepth++ == 0 && HasGui())
        QApplication::setOverrideCursor(Qt::WaitCursor);
}

void EndWaitCursor()
{
    // A surplus call is ignored, which keeps the depth from going negative.
    if (g_waitDepth == 0)
        return;
    if (--g_waitDepth == 0 && HasGui())
        QApplication::restoreOverrideCursor();
}

void RestoreWaitCursor()
{
    if (g_waitDepth > 0 && HasGui())
        QApplication::changeOverrideCursor(Qt::WaitCursor);
}

int WaitCursorDepth()
{
    return g_waitDepth;
}
