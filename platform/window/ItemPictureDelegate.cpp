#include "platform/window/ItemPictureDelegate.h"

#include <QAbstractItemView>
#include <QPaintEngine>
#include <QPainter>

// An item is drawn over the view's own plain background (nothing else lies under it), so
// its picture, made on that colour in the target's own pixel format, holds exactly the
// pixels drawing it there would leave (tests/platform/ControlsTest.cpp compares them).
// Anything else (another background, a scaled or translucent painter, a device that is
// no picture, the focus frame) is drawn directly.

namespace {

// A bound on what is kept: the looks of a tree are few, but its items' texts may change
// without end.
constexpr qsizetype kMaxPictures = 512;

// The picture the painter draws on, when it draws on one unscaled, opaquely and at
// whole pixels.
const QImage* TargetImage(QPainter* painter)
{
    QPaintEngine* engine = painter->paintEngine();
    QPaintDevice* device = engine ? engine->paintDevice() : nullptr;
    const QTransform& t = painter->transform();
    if (!device || device->devType() != QInternal::Image || painter->opacity() != 1.0 ||
        painter->compositionMode() != QPainter::CompositionMode_SourceOver || t.type() > QTransform::TxTranslate ||
        t.dx() != qRound(t.dx()) || t.dy() != qRound(t.dy()))
        return nullptr;
    const auto* image = static_cast<const QImage*>(device);
    return image->devicePixelRatio() == 1.0 ? image : nullptr;
}

// The one colour under the item: the view's background, filled before its rows.
bool PlainBackground(const QStyleOptionViewItem& option, QColor& color)
{
    const auto* view = qobject_cast<const QAbstractItemView*>(option.widget);
    const QWidget* viewport = view ? view->viewport() : nullptr;
    if (!viewport || !viewport->autoFillBackground() || view->alternatingRowColors() ||
        (option.features & QStyleOptionViewItem::Alternate))
        return false;
    const QBrush brush = viewport->palette().brush(viewport->backgroundRole());
    if (brush.style() != Qt::SolidPattern || brush.color().alpha() != 255)
        return false;
    color = brush.color();
    return true;
}

// Looks drawn where they stand: the focus frame's rounded corners come out a shade apart
// wherever they are drawn, and a patterned item background is not one colour.
bool DrawnInPlace(const QStyleOptionViewItem& look)
{
    const Qt::BrushStyle background = look.backgroundBrush.style();
    return (look.state & QStyle::State_HasFocus) || (background != Qt::NoBrush && background != Qt::SolidPattern);
}

ItemPictureDelegate::Key KeyOf(const QStyleOptionViewItem& look, const QColor& background, QImage::Format format)
{
    const QPalette::ColorGroup group = look.palette.currentColorGroup();
    constexpr int kFixed = 22;
    qint64 numbers[kFixed + QPalette::NColorRoles] = {
        look.icon.isNull() ? 0 : look.icon.cacheKey(),
        static_cast<qint64>(look.state),
        static_cast<qint64>(look.features),
        look.rect.width(),
        look.rect.height(),
        look.decorationSize.width(),
        look.decorationSize.height(),
        look.decorationPosition,
        static_cast<qint64>(look.decorationAlignment),
        static_cast<qint64>(look.displayAlignment),
        look.textElideMode,
        look.direction,
        look.checkState,
        look.viewItemPosition,
        look.showDecorationSelected ? 1 : 0,
        look.backgroundBrush.style(),
        look.backgroundBrush.color().rgba(),
        background.rgba(),
        format,
        group,
        look.font.pixelSize(),
        static_cast<qint64>(look.font.pointSizeF() * 64),
    };
    for (int role = 0; role < QPalette::NColorRoles; ++role)
        numbers[kFixed + role] = look.palette.color(group, static_cast<QPalette::ColorRole>(role)).rgba();
    QByteArray data(reinterpret_cast<const char*>(numbers), sizeof numbers);
    data.append(reinterpret_cast<const char*>(look.text.utf16()), look.text.size() * 2);
    return {data, look.font};
}

} // namespace

size_t qHash(const ItemPictureDelegate::Key& key, size_t seed)
{
    return qHashMulti(seed, key.data, key.font);
}

void ItemPictureDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const QImage* target = TargetImage(painter);
    QColor background;
    QStyleOptionViewItem look = option;
    if (target && PlainBackground(option, background))
        initStyleOption(&look, index);
    if (!target || !background.isValid() || DrawnInPlace(look)) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    const Key key = KeyOf(look, background, target->format());
    auto found = m_pictures.constFind(key);
    if (found == m_pictures.constEnd()) {
        QImage picture(option.rect.size(), target->format());
        picture.fill(background);
        {
            QPainter onPicture(&picture);
            onPicture.setRenderHints(painter->renderHints());
            QStyleOptionViewItem at = option;
            at.rect.moveTo(0, 0);
            QStyledItemDelegate::paint(&onPicture, at, index);
        }
        if (m_pictures.size() >= kMaxPictures)
            m_pictures.clear();
        found = m_pictures.insert(key, picture);
    }
    painter->drawImage(option.rect.topLeft(), *found);
}
