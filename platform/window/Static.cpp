/*
 * Shows text, a frame, a filled rectangle, a line or a picture in a Qt label, as the creation
 * style asks. CreateControlWidget translates the style once. From then on the widget holds the
 * program's text unchanged, which the text messages read and write, while the label gets a copy
 * prepared for display. Each paint chooses between the label's own drawing, a shortened text and a
 * text with an underlined mnemonic. A picture covers the text without discarding it, so removing
 * the picture brings the text back.
 */
#include "platform/window/Static.h"

#include "platform/draw/Bitmap.h"
#include "platform/draw/DCInternal.h"
#include "platform/window/WndInternal.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QStyle>
#include <QStyleOption>
#include <cstring>

namespace {

class StaticWidget : public ControlWidget<QLabel>
{
public:
    using ControlWidget<QLabel>::ControlWidget;
    // A copy of the creation style, read when painting and when preparing the text.
    DWORD style = 0;
    std::string text; // as the program set it, mnemonics and all
    bool hasPicture = false;

protected:
    void paintEvent(QPaintEvent* e) override
    {
        // A picture rules out both text routes. The two also exclude each other, as ShowsMnemonic
        // is false for the ellipsis styles.
        if (!hasPicture && ShowsMnemonic()) {
            PaintWithMnemonic(e);
            return;
        }
        if (!(style & (SS_ENDELLIPSIS | SS_PATHELLIPSIS)) || hasPicture) {
            QLabel::paintEvent(e);
            return;
        }
        // A text that does not fit ends in "..." (or loses its middle, for a path).
        QFrame::paintEvent(e);
        QPainter p(this);
        const QRect r = contentsRect();
        const Qt::TextElideMode mode = (style & SS_PATHELLIPSIS) == SS_PATHELLIPSIS ? Qt::ElideMiddle : Qt::ElideRight;
        p.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
        // Shortened at each paint to the width of the moment, so the label keeps the whole text
        // and a wider control shows more of it.
        p.drawText(r, static_cast<int>(alignment()), fontMetrics().elidedText(QLabel::text(), mode, r.width()));
    }

private:
    // A label's "&x" underlines x, as a button's caption does: the letter focuses the
    // control after the label (the dialog's mnemonic handling), so it is shown. The
    // toolkit's label underlines only for a buddy of its own, whose shortcut would take
    // the letter from the dialog, so the text is drawn here.
    bool ShowsMnemonic() const
    {
        return !(style & (SS_NOPREFIX | SS_ENDELLIPSIS | SS_PATHELLIPSIS)) && MnemonicOf(text) != 0;
    }
    // Follows the label's own layout of margin, indent, alignment and word wrap, so that a text
    // with a mnemonic lines up with one the label draws itself.
    void PaintWithMnemonic(QPaintEvent* e)
    {
        QFrame::paintEvent(e);
        QPainter p(this);
        QRect r = contentsRect().adjusted(margin(), margin(), -margin(), -margin());
        // The toolkit's label keeps half an 'x' from a frame it draws.
        int indentation = indent();
        // A negative indent is Qt's sign for an automatic one. With a frame, an 'x' 7 pixels wide
        // and no margin, it becomes 3; without a frame it stays negative and the text is not
        // shifted.
        if (indentation < 0 && frameWidth())
            indentation = fontMetrics().horizontalAdvance(QLatin1Char('x')) / 2 - margin();
        // In a right-to-left layout, left and right change places. This must be settled before the
        // sides are tested below, or the indent would go to the wrong edge.
        const Qt::Alignment align = QStyle::visualAlignment(layoutDirection(), alignment());
        if (indentation > 0) {
            if (align & Qt::AlignLeft)
                r.setLeft(r.left() + indentation);
            if (align & Qt::AlignRight)
                r.setRight(r.right() - indentation);
            if (align & Qt::AlignTop)
                r.setTop(r.top() + indentation);
            if (align & Qt::AlignBottom)
                r.setBottom(r.bottom() - indentation);
        }
        QStyleOption option;
        option.initFrom(this);
        int flags = static_cast<int>(align) | Qt::TextShowMnemonic;
        if (wordWrap())
            flags |= Qt::TextWordWrap;
        // Where the style does not underline shortcuts, the '&' is still taken out of the text but
        // the line under the letter is left off.
        if (!QWidget::style()->styleHint(QStyle::SH_UnderlineShortcut, &option, this))
            flags |= Qt::TextHideMnemonic;
        // Draws the program's text with its '&', which the flags interpret; the label's own copy
        // has lost the marks.
        QWidget::style()->drawItemText(&p, r, flags, palette(), isEnabled(), ToQt(text), foregroundRole());
    }
};

StaticWidget* Label(const CWnd* w)
{
    return dynamic_cast<StaticWidget*>(FrameWidget(w));
}

void ShowText(StaticWidget* l)
{
    // With SS_NOPREFIX an '&' is an ordinary character and stays visible.
    l->setText(ToQt((l->style & SS_NOPREFIX) ? l->text : StripMnemonics(l->text)));
}

} // namespace

bool CStatic::Create(const std::string& text, DWORD style, const CRect& rect, CWnd* parent, UINT id)
{
    return CWnd::CreateEx(0, "STATIC", text, style, rect, parent, id);
}

QWidget* CStatic::CreateControlWidget(QWidget* parentClient, const CREATESTRUCT& cs)
{
    auto* l = new StaticWidget(parentClient);
    WndState& s = WndAccess::Of(*this);
    // Style and text must be in place before ShowText at the end, which reads both.
    l->style = cs.style;
    l->text = cs.name;
    l->setFocusPolicy(Qt::NoFocus);
    // Without this the label guesses the format, and a text containing tags such as <b> could be
    // shown as rich text.
    l->setTextFormat(Qt::PlainText);
    s.ctlColorMessage = WM_CTLCOLORSTATIC;
    if (!(cs.style & SS_NOTIFY)) {
        // Clicks go to the window below, as they do through a static.
        l->setAttribute(Qt::WA_TransparentForMouseEvents);
        s.propagatesMouse = true;
    }
    // The type is a number within the masked bits, not a set of flags, so it is compared as a
    // whole.
    const DWORD type = cs.style & SS_TYPEMASK;
    Qt::Alignment vertical = (cs.style & SS_CENTERIMAGE) ? Qt::AlignVCenter : Qt::AlignTop;
    switch (type) {
    case SS_CENTER:
        l->setAlignment(Qt::AlignHCenter | vertical);
        break;
    case SS_RIGHT:
        l->setAlignment(Qt::AlignRight | vertical);
        break;
    case SS_ICON:
    case SS_BITMAP:
        l->setAlignment((cs.style & SS_CENTERIMAGE) ? Qt::AlignCenter : (Qt::AlignLeft | Qt::AlignTop));
        break;
    default:
        l->setAlignment(Qt::AlignLeft | vertical);
        break;
    }
    // SS_SIMPLE and SS_LEFTNOWORDWRAP show text too, but do not wrap it.
    l->setWordWrap(type == SS_LEFT || type == SS_CENTER || type == SS_RIGHT);
    auto fill = [l](const QColor& c) {
        QPalette pal = l->palette();
        pal.setColor(QPalette::Window, c);
        l->setPalette(pal);
        // A child widget does not paint its palette's Window colour unless this is set.
        l->setAutoFillBackground(true);
    };
    auto frame = [l](const QColor& c) {
        l->setFrameStyle(QFrame::Box | QFrame::Plain);
        l->setLineWidth(1);
        // A plain frame is drawn in the WindowText colour, so the frame's colour is set through
        // the palette.
        QPalette pal = l->palette();
        pal.setColor(QPalette::WindowText, c);
        l->setPalette(pal);
    };
    switch (type) {
    case SS_BLACKRECT:
        fill(Qt::black);
        break;
    case SS_GRAYRECT:
        fill(QColor(128, 128, 128));
        break;
    case SS_WHITERECT:
        fill(Qt::white);
        break;
    case SS_BLACKFRAME:
        frame(Qt::black);
        break;
    case SS_GRAYFRAME:
        frame(QColor(128, 128, 128));
        break;
    case SS_WHITEFRAME:
        frame(Qt::white);
        break;
    case SS_ETCHEDHORZ:
        l->setFrameStyle(QFrame::HLine | QFrame::Sunken);
        break;
    case SS_ETCHEDVERT:
        l->setFrameStyle(QFrame::VLine | QFrame::Sunken);
        break;
    case SS_ETCHEDFRAME:
        l->setFrameStyle(QFrame::Box | QFrame::Sunken);
        break;
    default:
        break;
    }
    // Comes after the type's switch, so the sunken panel replaces any frame style chosen there.
    if (cs.style & SS_SUNKEN) {
        l->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        l->setLineWidth(1);
    }
    // For the other types the creation text stays in the widget, where WM_GETTEXT finds it, but is
    // not handed to the label.
    if (type <= SS_RIGHT || type == SS_SIMPLE || type == SS_LEFTNOWORDWRAP)
        ShowText(l);
    return l;
}

LRESULT CStatic::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    StaticWidget* l = Label(this);
    if (!l)
        return CWnd::DefWindowProc(message, wParam, lParam);
    switch (message) {
    case WM_SETTEXT:
        // A null pointer clears the text. Under a picture the new text is just stored, and
        // SetBitmap shows it when the picture goes.
        l->text = lParam ? reinterpret_cast<const char*>(lParam) : "";
        if (!l->hasPicture)
            ShowText(l);
        return 1;
    case WM_GETTEXTLENGTH:
        return static_cast<LRESULT>(l->text.size());
    case WM_GETTEXT: {
        if (wParam == 0 || !lParam)
            return 0;
        // wParam counts the whole buffer with its terminator: a size of 5 for "Static" copies
        // "Stat" and a zero, and returns 4.
        const size_t n = std::min<size_t>(l->text.size(), wParam - 1);
        std::memcpy(reinterpret_cast<char*>(lParam), l->text.data(), n);
        reinterpret_cast<char*>(lParam)[n] = '\0';
        return static_cast<LRESULT>(n);
    }
    case WM_LBUTTONUP:
        CWnd::DefWindowProc(message, wParam, lParam);
        // The notice comes last, after the base class has handled the release, and nothing of the
        // control is used once the parent has run.
        if (GetStyle() & SS_NOTIFY)
            WndAccess::Notify(*this, STN_CLICKED);
        return 0;
    case WM_LBUTTONDBLCLK:
        CWnd::DefWindowProc(message, wParam, lParam);
        if (GetStyle() & SS_NOTIFY)
            WndAccess::Notify(*this, STN_DBLCLK);
        return 0;
    case WM_GETDLGCODE:
        return DLGC_STATIC;
    default:
        return CWnd::DefWindowProc(message, wParam, lParam);
    }
}

void CStatic::SetBitmap(const CBitmap& bitmap)
{
    StaticWidget* l = Label(this);
    if (!l)
        return;
    const QImage* image = BitmapImage(bitmap);
    // A missing or null image removes the picture. The flag is cleared as well, so that painting
    // and WM_SETTEXT go back to the text.
    if (!image || image->isNull()) {
        l->hasPicture = false;
        l->setPixmap(QPixmap());
        ShowText(l);
        return;
    }
    l->hasPicture = true;
    l->setPixmap(QPixmap::fromImage(*image));
}

bool CStatic::HasBitmap() const
{
    StaticWidget* l = Label(this);
    return l && l->hasPicture;
}
