#pragma once
// The item delegate of the platform's tree: draws each item as the toolkit's own delegate
// does, once for each look, and copies that picture wherever the item is drawn again.
// A tree repaints all its rows whenever one row moves (a step of the site map opened or
// closed on every page), and laying out and drawing each row's text anew costs far more
// than copying its picture. Platform-internal.

#include <QHash>
#include <QImage>
#include <QStyledItemDelegate>

class ItemPictureDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    // What an item's picture is kept under: every value its look depends on.
    struct Key
    {
        QByteArray data;
        QFont font;
        bool operator==(const Key& other) const { return data == other.data && font == other.font; }
    };

private:
    mutable QHash<Key, QImage> m_pictures;
};

size_t qHash(const ItemPictureDelegate::Key& key, size_t seed = 0);
