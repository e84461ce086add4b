/*
 * WindowSkinner gathers colours and fonts. skin() checks the drawing numbers, writes a full
 * palette derived from the background and text colours into the window, and hands a SkinLook to a
 * WindowSkinPainter child. That painter is found and reused on later calls, so a window keeps a
 * single one. It filters the window's paint events to draw the border, band, gloss and caption
 * under the window's own painting, and sets contents margins so layouts stay clear of them. It
 * also gives the window and its controls SkinEdgeStyle, a proxy of the application style that
 * draws frame and box edges from a lightened blend of the background and text colours.
 */
#include "skins/ui/windowskinner.h"

#include "skins/colorfile.h"

#include <QApplication>
#include <QEvent>
#include <QFontMetrics>
#include <QLinearGradient>
#include <QPainter>
#include <QPalette>
#include <QPointer>
#include <QProxyStyle>
#include <QRegion>
#include <QStyleFactory>
#include <QStyleOption>
#include <QWidget>

namespace {

// Object name given to the painter child. of() finds the painter by its type, not by this name.
const QString kPainterName = QStringLiteral("windowSkin");

QColor withAlpha(QColor color, int alpha) {
    color.setAlpha(alpha);
    return color;
}

// The application's style, except that the edges of text boxes, lists, check boxes and
// such are drawn from a blend of the background and text colours: styles draw them a shade
// darker than the background, which on a black skin leaves them invisible.
class SkinEdgeStyle final : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override {
        // Only these frame, field and indicator primitives get the changed Window colour; every
        // other primitive draws unchanged.
        switch (element) {
            case PE_Frame:
            case PE_FrameLineEdit:
            case PE_PanelLineEdit:
            case PE_IndicatorCheckBox:
            case PE_IndicatorRadioButton:
            case PE_FrameTabWidget:
                withEdges(option, [&](const QStyleOption* edged) {
                    QProxyStyle::drawPrimitive(element, edged, painter, widget);
                });
                return;
            default:
                QProxyStyle::drawPrimitive(element, option, painter, widget);
        }
    }

    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                            QPainter* painter, const QWidget* widget) const override {
        // Only combo and spin boxes among the complex controls get the edge colour.
        if (control != CC_ComboBox && control != CC_SpinBox) {
            QProxyStyle::drawComplexControl(control, option, painter, widget);
            return;
        }
        // Every copy made from a complex option is itself a complex option.
        withEdges(option, [&](const QStyleOption* edged) {
            QProxyStyle::drawComplexControl(control, static_cast<const QStyleOptionComplex*>(edged),
                                            painter, widget);
        });
    }

private:
    // Calls draw with a copy of the option whose window colour gives visible edges when
    // darkened. The copy is held as its own type: the option classes have no virtual
    // destructor, so none may be destroyed through a base pointer.
    template <typename Draw>
    static void withEdges(const QStyleOption* option, const Draw& draw) {
        // The casts run from most to least derived, so the copy keeps every field the base style
        // reads. A combo option also passes the complex-option cast, and copying it as one would
        // drop its combo fields.
        if (auto* combo = qstyleoption_cast<const QStyleOptionComboBox*>(option))
            drawEdged(*combo, draw);
        else if (auto* spin = qstyleoption_cast<const QStyleOptionSpinBox*>(option))
            drawEdged(*spin, draw);
        else if (auto* frame = qstyleoption_cast<const QStyleOptionFrame*>(option))
            drawEdged(*frame, draw);
        else if (auto* button = qstyleoption_cast<const QStyleOptionButton*>(option))
            drawEdged(*button, draw);
        else if (auto* complex = qstyleoption_cast<const QStyleOptionComplex*>(option))
            drawEdged(*complex, draw);
        else
            drawEdged(*option, draw);
    }

    template <typename Option, typename Draw>
    static void drawEdged(const Option& option, const Draw& draw) {
        Option copy(option);
        // The edge colour is a 35% blend between the Window and Text colours. It is then made 40%
        // lighter and put in the copy's Window role, leaving the caller's option untouched.
        const QColor edge = MixColors(option.palette.color(QPalette::Window),
                                      option.palette.color(QPalette::Text), 0.35);
        copy.palette.setColor(QPalette::Window, edge.lighter(140));
        draw(&copy);
    }
};

// Everything the painter draws with, filled in by skin() after its checks. pictureOpacity starts
// fully opaque.
struct SkinLook {
    QImage band;
    QImage border;
    QColor activeCaption;
    QColor inactiveCaption;
    QColor highlight;
    QColor back;
    QFont activeFont;
    QFont inactiveFont;
    int bandHeight = 0;
    int captionIndent = 0;
    int glossOpacity = 0;
    int shadowOpacity = 0;
    int pictureOpacity = 255;
    int widestPicture = 0;
};

// Lives as a child of the skinned window and paints the band and border before the
// window's own painting, from the window's paint events.
class WindowSkinPainter final : public QObject {
public:
    // Parented to the window, so it is deleted with the window. As an event filter it sees each
    // paint event before the window paints itself.
    explicit WindowSkinPainter(QWidget& window) : QObject(&window), m_window(window) {
        setObjectName(kPainterName);
        window.installEventFilter(this);
    }

    // Looks only among direct children, so repeated skin() calls reuse one painter instead of
    // stacking filters.
    static WindowSkinPainter* of(QWidget& window) {
        for (QObject* child : window.children())
            if (auto* painter = dynamic_cast<WindowSkinPainter*>(child)) return painter;
        return nullptr;
    }

    // Gives the window and its controls the style with visible edges.
    void applyEdgeStyle() {
        // The proxy owns its base, so it gets its own copy of the program's style.
        if (!m_style)
            m_style = new SkinEdgeStyle(QStyleFactory::create(QApplication::style()->name()));
        // Parenting ties the style's lifetime to the painter. If the style is deleted, the
        // QPointer empties and the next call builds a new one.
        m_style->setParent(this);
        m_window.setStyle(m_style);
        // Only controls that exist now are restyled, and top-level child windows are skipped.
        for (QWidget* control : m_window.findChildren<QWidget*>())
            if (!control->isWindow()) control->setStyle(m_style);
    }

    void setLook(SkinLook look) {
        m_look = std::move(look);
        const int captionHeight = qMax(QFontMetrics(m_look.activeFont).height(),
                                       QFontMetrics(m_look.inactiveFont).height());
        // The band grows to fit the taller caption font with 4 pixels above and below. For
        // example, a font 15 high with a band height of 19 gives max(19, 23) = 23.
        m_bandHeight = qMax(m_look.bandHeight, captionHeight + 8);
        const int border = WindowSkinner::kBorderWidth;
        // The margins reserve the band on top and the border on the other three sides, so layouts
        // and contentsRect stay inside the painted frame.
        m_window.setContentsMargins(border, m_bandHeight, border, border);
        m_window.update();
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        // Always returns false, so the window still handles each event and paints its own content
        // over the skin.
        if (watched != &m_window) return false;
        switch (event->type()) {
            case QEvent::Paint:
                paint();
                break;
            case QEvent::ActivationChange:
            case QEvent::WindowTitleChange:
                // Only the band is repainted: the caption's colour and font follow activation, and
                // its text follows the title.
                m_window.update(0, 0, m_window.width(), m_bandHeight);
                break;
            default:
                break;
        }
        return false;
    }

private:
    void paint() {
        QPainter painter(&m_window);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        const QRect all = m_window.rect();
        const int border = WindowSkinner::kBorderWidth;
        const qreal pictureOpacity = m_look.pictureOpacity / 255.0;

        // The border picture is stretched over the whole window and seen only round the
        // client area.
        painter.setClipRegion(QRegion(all) -
                              QRegion(all.adjusted(border, m_bandHeight, -border, -border)));
        // The background fills under the border picture, so transparent parts or a pictureOpacity
        // below 255 show this colour.
        painter.fillRect(all, m_look.back);
        if (!m_look.border.isNull()) {
            painter.setOpacity(pictureOpacity);
            painter.drawImage(all, m_look.border);
            painter.setOpacity(1.0);
        }

        const QRect band(0, 0, all.width(), m_bandHeight);
        painter.setClipRect(band);
        paintBand(painter, band, pictureOpacity);
        painter.setClipping(false);

        // A light rule under the band and a dark edge round the window finish it off.
        painter.setPen(withAlpha(m_look.highlight, 170));
        // The rule sits on the band's last row, between the left and right borders.
        painter.drawLine(border, m_bandHeight - 1, all.width() - border - 1, m_bandHeight - 1);
        painter.setPen(QColor(0, 0, 0, 110));
        painter.drawRect(all.adjusted(0, 0, -1, -1));

        paintCaption(painter, band);
    }

    void paintBand(QPainter& painter, const QRect& band, qreal pictureOpacity) {
        // Without a band picture, a gradient runs from a highlight-tinted background on the left
        // to the plain background on the right.
        if (m_look.band.isNull()) {
            // Without a picture the band is a quiet wash of the highlight colour.
            QLinearGradient wash(band.topLeft(), band.topRight());
            wash.setColorAt(0.0, MixColors(m_look.back, m_look.highlight, 0.35));
            wash.setColorAt(1.0, m_look.back);
            painter.fillRect(band, wash);
        } else {
            painter.fillRect(band, m_look.back);
            // The picture is stretched over at most widestPicture pixels; past that the band is
            // plain background. For example, a 1000-wide band with a limit of 400 fades the
            // picture's last 133 pixels, from 267 to 400, into the background.
            const int pictureWidth = qMin(band.width(), m_look.widestPicture);
            painter.setOpacity(pictureOpacity);
            painter.drawImage(QRect(0, 0, pictureWidth, band.height()), m_look.band);
            painter.setOpacity(1.0);
            if (pictureWidth < band.width()) {
                // The fade is at least 1 pixel wide, even for very narrow pictures.
                const int fade = qMax(1, pictureWidth / 3);
                QLinearGradient end(pictureWidth - fade, 0, pictureWidth, 0);
                end.setColorAt(0.0, withAlpha(m_look.back, 0));
                end.setColorAt(1.0, m_look.back);
                painter.fillRect(QRect(pictureWidth - fade, 0, fade, band.height()), end);
            }
        }
        // The gloss covers the top half, fading from white at glossOpacity to clear.
        QLinearGradient gloss(0, 0, 0, band.height() / 2.0);
        gloss.setColorAt(0.0, QColor(255, 255, 255, m_look.glossOpacity));
        gloss.setColorAt(1.0, QColor(255, 255, 255, 0));
        painter.fillRect(QRect(0, 0, band.width(), band.height() / 2), gloss);
    }

    void paintCaption(QPainter& painter, const QRect& band) {
        QString title = m_window.windowTitle();
        // Removes Qt's "[*]" modified-marker placeholder. A title that is then empty draws no
        // caption.
        title.remove(QStringLiteral("[*]"));
        if (title.isEmpty()) return;
        const bool active = m_window.isActiveWindow();
        painter.setFont(active ? m_look.activeFont : m_look.inactiveFont);
        const QRect room = band.adjusted(m_look.captionIndent, 0, -m_look.captionIndent, 0);
        // The caption is elided to the band width left after the indent on both sides.
        const QString shown = painter.fontMetrics().elidedText(title, Qt::ElideRight, room.width());
        const int flags = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine;
        // The shadow is the background colour at shadowOpacity, offset by 1 pixel.
        painter.setPen(withAlpha(m_look.back, m_look.shadowOpacity));
        painter.drawText(room.translated(1, 1), flags, shown);
        painter.setPen(active ? m_look.activeCaption : m_look.inactiveCaption);
        painter.drawText(room, flags, shown);
    }

    QWidget& m_window;
    QPointer<SkinEdgeStyle> m_style;
    SkinLook m_look;
    int m_bandHeight = 0;
};

// An unset (invalid) colour falls back to that role in the window's current palette.
QColor orRole(const QColor& color, const QWidget& window, QPalette::ColorRole role) {
    return color.isValid() ? color : window.palette().color(role);
}

}  // namespace

WindowSkinner::WindowSkinner(QObject* parent) : QObject(parent) {}

void WindowSkinner::setColors(const QColor& activeCaption, const QColor& inactiveCaption,
                              const QColor& text, const QColor& highlight, const QColor& buttonText,
                              const QColor& back) {
    m_activeCaption = activeCaption;
    m_inactiveCaption = inactiveCaption;
    m_text = text;
    m_highlight = highlight;
    m_buttonText = buttonText;
    m_back = back;
}

void WindowSkinner::setFonts(const QFont& activeCaption, const QFont& inactiveCaption) {
    m_activeFont = activeCaption;
    m_inactiveFont = inactiveCaption;
    // Without setFonts, skin() uses the window's font for both captions.
    m_fontsSet = true;
}

Status WindowSkinner::skin(QWidget& window, const QImage& skin, const QImage& skinB, int bandHeight,
                           int captionIndent, int glossOpacity, int shadowOpacity,
                           int pictureOpacity, int widestPicture) {
    // Rejects negative band height or indent, a widestPicture of 0 or less, and opacities outside
    // 0 to 255. It returns error 5 before touching the window.
    auto isOpacity = [](int value) { return value >= 0 && value <= 255; };
    if (bandHeight < 0 || captionIndent < 0 || widestPicture <= 0 || !isOpacity(glossOpacity) ||
        !isOpacity(shadowOpacity) || !isOpacity(pictureOpacity))
        return Error{5, QStringLiteral("Invalid procedure call or argument")};

    const QColor back = orRole(m_back, window, QPalette::Window);
    const QColor text = orRole(m_text, window, QPalette::WindowText);
    const QColor highlight = orRole(m_highlight, window, QPalette::Highlight);
    const QColor buttonText = orRole(m_buttonText, window, QPalette::ButtonText);
    // Disabled text and placeholders use a halfway blend of text and background.
    const QColor dimmed = MixColors(text, back, 0.5);

    QPalette palette = window.palette();
    // All three colour groups get the same colours, except that disabled text roles get the dimmed
    // blend.
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        const bool disabled = group == QPalette::Disabled;
        palette.setColor(group, QPalette::Window, back);
        palette.setColor(group, QPalette::Base, back);
        palette.setColor(group, QPalette::AlternateBase, MixColors(back, text, 0.08));
        palette.setColor(group, QPalette::Button, back);
        palette.setColor(group, QPalette::WindowText, disabled ? dimmed : text);
        palette.setColor(group, QPalette::Text, disabled ? dimmed : text);
        palette.setColor(group, QPalette::ButtonText, disabled ? dimmed : buttonText);
        palette.setColor(group, QPalette::PlaceholderText, dimmed);
        palette.setColor(group, QPalette::Highlight, highlight);
        // Selected text uses the background colour over the highlight.
        palette.setColor(group, QPalette::HighlightedText, back);
        palette.setColor(group, QPalette::Link, highlight);
        palette.setColor(group, QPalette::LinkVisited, highlight);
        // Edges of frames and boxes, drawn from these, stay visible on any background.
        palette.setColor(group, QPalette::Light, MixColors(back, text, 0.35));
        palette.setColor(group, QPalette::Midlight, MixColors(back, text, 0.25));
        palette.setColor(group, QPalette::Mid, MixColors(back, text, 0.30));
        palette.setColor(group, QPalette::Dark, MixColors(back, text, 0.45));
        // Shadow is a 60% blend between the background and black.
        palette.setColor(group, QPalette::Shadow, MixColors(back, QColor(Qt::black), 0.6));
    }
    window.setPalette(palette);
    window.setAutoFillBackground(true);

    SkinLook look;
    look.band = skin;
    look.border = skinB;
    look.activeCaption = orRole(m_activeCaption, window, QPalette::WindowText);
    look.inactiveCaption = orRole(m_inactiveCaption, window, QPalette::WindowText);
    look.highlight = highlight;
    look.back = back;
    look.activeFont = m_fontsSet ? m_activeFont : window.font();
    look.inactiveFont = m_fontsSet ? m_inactiveFont : window.font();
    look.bandHeight = bandHeight;
    look.captionIndent = captionIndent;
    look.glossOpacity = glossOpacity;
    look.shadowOpacity = shadowOpacity;
    look.pictureOpacity = pictureOpacity;
    look.widestPicture = widestPicture;

    // setLook runs before applyEdgeStyle, so the margins and look are in place before the style
    // change repaints the controls.
    WindowSkinPainter* painter = WindowSkinPainter::of(window);
    if (!painter) painter = new WindowSkinPainter(window);
    painter->setLook(std::move(look));
    painter->applyEdgeStyle();
    // Success is returned only after the palette, look and style are all applied.
    return Status::ok();
}
