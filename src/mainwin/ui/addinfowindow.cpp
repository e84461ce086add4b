/*
 * Shows the main recordset's current row in a modal skinned dialog: genres, purchase date, price,
 * owner, special features, notes and trailer address. The constructor sets the design size, then
 * builds and places the controls, colours them from the skin and fills them, in that order.
 * Placing reads the window's size, and colouring and filling need the controls. Left-clicking the
 * purchase date or owner, or double-clicking a genre, turns that value into a Selection. runFilter
 * then closes the dialog, and the main window shows that selection and opens its DVD menu.
 */
#include "mainwin/ui/addinfowindow.h"

#include "mainwin/discview.h"
#include "mainwin/ui/mainwindow.h"
#include "shell/placement.h"
#include "shell/services.h"
#include "skins/ui/dialogcontrols.h"
#include "skins/ui/skinnedbutton.h"
#include "store/catalogue.h"

#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QTimer>

namespace {

// The window as designed, in twips, and the least size the user can make it.
constexpr int kDesignWidthTwips = 5750;
constexpr int kDesignHeightTwips = 6300;
// Below this width, sizeRule sets the width back to the full design width, not to this narrowest
// width.
constexpr int kNarrowestTwips = 5700;

// Places inside the skinned frame, in pixels. The boxes that grow keep their left and
// top; their sizes follow the window.
constexpr QPoint kCaptionColumn(8, 0);
// Left edge of every value label. The first three captions run from the caption column up to it,
// so they are 90 - 8 = 82 pixels wide.
constexpr int kValueLeft = 90;
constexpr int kLineHeight = 18;
// Only the top of each of these rectangles places its caption; the value label takes the whole
// rectangle.
constexpr QRect kPurch(kValueLeft, 8, 160, kLineHeight);
constexpr QRect kPrice(kValueLeft, 28, 160, kLineHeight);
constexpr QRect kOwner(kValueLeft, 48, 220, kLineHeight);
// The trailer caption fills the 72 - 8 = 64 pixels before this point. The box runs from here to 8
// pixels short of the right edge (width - 80).
constexpr QPoint kTrailer(72, 68);
// Top left corner of a growing box. Its caption sits one line (18 pixels) above it, so the genre
// caption's top is at 92.
constexpr QPoint kGenre(8, 110);
constexpr int kGenreHeight = 44;
constexpr QPoint kNote(8, 176);
constexpr int kNoteHeight = 60;
// The special features box runs from here down to height - 52 (258 + height - 310). That is 11
// pixels above the OK button's top at height - 41.
constexpr QPoint kSpecialFeatures(8, 258);
constexpr QSize kButton(81, 27);

// The vertical scroll bar shows even when the text fits, so the text column keeps one width
// whatever the text's length.
QPlainTextEdit* makeTextBox(const QString& name, QWidget* parent) {
    auto* box = new QPlainTextEdit(parent);
    box->setObjectName(name);
    box->setReadOnly(true);
    box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    return box;
}

}  // namespace

AddInfoWindow::AddInfoWindow(MainWindow& main, Catalogue& catalogue)
    : SkinnedDialog(&main, QStringLiteral("frmAddInfo"), placement::AdditionalInfo,
                    Frame::Standard),
      m_main(main),
      m_catalogue(catalogue) {
    setWindowTitle(QStringLiteral("Additional Information"));
    // The size is set before createControls because createControls ends in placeControls, which
    // lays out against contentsRect.
    resize(pixelsOf(kDesignWidthTwips, kDesignHeightTwips));
    createControls();
    applySkin();
    fill();
}

void AddInfoWindow::createControls() {
    m_lPurch = MakeLabel(QStringLiteral("lPurch"), QStringLiteral("Purchased:"), this);
    m_lPrice = MakeLabel(QStringLiteral("lPrice"), QStringLiteral("Price:"), this);
    m_lOwner = MakeLabel(QStringLiteral("lOwner"), QStringLiteral("Owner:"), this);
    m_lTrailer = MakeLabel(QStringLiteral("lTrailer"), QStringLiteral("Trailer:"), this);
    m_lGenre = MakeLabel(QStringLiteral("lGenre"), QStringLiteral("Genre:"), this);
    m_lNote = MakeLabel(QStringLiteral("lNote"), QStringLiteral("Notes:"), this);
    m_lSpecialFeatures =
        MakeLabel(QStringLiteral("lSpecial"), QStringLiteral("Special Features:"), this);

    m_txtPurch = MakeLabel(QStringLiteral("txtPurch"), QString(), this);
    m_txtPrice = MakeLabel(QStringLiteral("txtPrice"), QString(), this);
    m_txtOwner = MakeLabel(QStringLiteral("txtOwner"), QString(), this);
    // Only the purchase and owner values react to clicks. The price gets neither the hand cursor
    // nor the event filter.
    for (QLabel* clickable : {m_txtPurch, m_txtOwner}) {
        clickable->setCursor(Qt::PointingHandCursor);
        clickable->installEventFilter(this);
    }

    // What is typed into the trailer box is not stored: it is there to be copied.
    m_txtTrailer = new QLineEdit(this);
    m_txtTrailer->setObjectName(QStringLiteral("txtTrailer"));
    m_txtTrailer->setFrame(false);

    m_txtGenre = makeTextBox(QStringLiteral("txtGenre"), this);
    // A plain text edit receives its mouse events on its viewport, so the filter goes there rather
    // than on the box.
    m_txtGenre->viewport()->installEventFilter(this);
    m_txtNote = makeTextBox(QStringLiteral("txtNote"), this);
    m_txtSpecialFeatures = makeTextBox(QStringLiteral("txtSpecial"), this);

    m_cmdOK = MakeButton(QStringLiteral("cmdOK"), QStringLiteral("&OK"), this);
    // OK accepts, which ends exec in ShowAddInfo, and hands activation back to the main window.
    connect(m_cmdOK, &QAbstractButton::clicked, this, [this] {
        accept();
        m_main.activateWindow();
    });
    placeControls();
}

void AddInfoWindow::applySkin() {
    // skin is given the OK button and hands back three colours. Captions take the first; values
    // and boxes take the second as text and the third as background.
    const auto [heading, text, back] = skin({m_cmdOK});
    for (QLabel* caption :
         {m_lPurch, m_lPrice, m_lOwner, m_lTrailer, m_lGenre, m_lNote, m_lSpecialFeatures})
        SetPaletteRole(caption, QPalette::WindowText, heading);
    for (QLabel* value : {m_txtPurch, m_txtPrice, m_txtOwner})
        SetPaletteRole(value, QPalette::WindowText, text);
    for (QWidget* box : std::initializer_list<QWidget*>{m_txtGenre, m_txtTrailer, m_txtNote,
                                                        m_txtSpecialFeatures}) {
        SetPaletteRole(box, QPalette::Text, text);
        SetPaletteRole(box, QPalette::Base, back);
    }
    // A line edit without a frame draws its face from the style sheet's defaults, not from
    // its palette, whenever a style sheet is in effect above it.
    m_txtTrailer->setStyleSheet(
        QStringLiteral("QLineEdit#txtTrailer { background: %1; color: %2; border: none; }")
            .arg(back.name(), text.name()));
}

void AddInfoWindow::fill() {
    // Filled in this order; a value that cannot be read leaves the rest as designed.
    const Recordset& row = m_catalogue.mainRecordset();
    // Field is asked first so that a missing or unreadable field reports its own error; only then
    // is its value taken as text.
    const auto read = [&](const QString& name) -> Result<QString> {
        if (Result<QVariant> value = row.Field(name); !value) return value.error();
        return row.Text(name);
    };
    const auto fail = [](const Error& error) { ShowError(error.number, error.description); };

    // Worked case: if the owner cannot be read, the genres and purchase date are already shown and
    // the error is reported once. Price, features, notes and trailer then stay empty.
    const Result<QString> genres = read(QStringLiteral("genre"));
    if (!genres) return fail(genres.error());
    const Result<QString> genreText = GenreListText(*genres);
    if (!genreText) return fail(genreText.error());
    m_txtGenre->setPlainText(*genreText);

    const Result<QString> purch = read(QStringLiteral("purch"));
    if (!purch) return fail(purch.error());
    m_txtPurch->setText(*purch);

    const Result<QString> owner = read(QStringLiteral("owner"));
    if (!owner) return fail(owner.error());
    m_txtOwner->setText(*owner);

    // The price is read as a raw value, not as text, because PriceText does the formatting.
    const Result<QVariant> price = row.Field(QStringLiteral("price"));
    if (!price) return fail(price.error());
    m_txtPrice->setText(PriceText(*price));

    const Result<QString> special = read(QStringLiteral("special"));
    if (!special) return fail(special.error());
    m_txtSpecialFeatures->setPlainText(*special);

    const Result<QString> notes = read(QStringLiteral("notes"));
    if (!notes) return fail(notes.error());
    m_txtNote->setPlainText(*notes);

    const Result<QString> trailer = read(QStringLiteral("trailer"));
    if (!trailer) return fail(trailer.error());
    m_txtTrailer->setText(*trailer);
    // setText leaves the cursor at the end; moving it to 0 shows the start of an address longer
    // than the box.
    m_txtTrailer->setCursorPosition(0);
}

void AddInfoWindow::placeControls() {
    const QRect inner = contentsRect();
    const int width = inner.width();
    const int height = inner.height();
    const auto at = [&](QWidget* widget, const QRect& rect) {
        widget->setGeometry(rect.translated(inner.topLeft()));
    };
    const auto caption = [&](QLabel* label, int top, int captionWidth) {
        at(label, QRect(kCaptionColumn.x(), top, captionWidth, kLineHeight));
    };
    caption(m_lPurch, kPurch.top(), kValueLeft - kCaptionColumn.x());
    caption(m_lPrice, kPrice.top(), kValueLeft - kCaptionColumn.x());
    caption(m_lOwner, kOwner.top(), kValueLeft - kCaptionColumn.x());
    caption(m_lTrailer, kTrailer.y(), kTrailer.x() - kCaptionColumn.x());
    // These three captions stretch with the window, 8 pixels in from each side.
    caption(m_lGenre, kGenre.y() - kLineHeight, width - 16);
    caption(m_lNote, kNote.y() - kLineHeight, width - 16);
    caption(m_lSpecialFeatures, kSpecialFeatures.y() - kLineHeight, width - 16);
    at(m_txtPurch, kPurch);
    at(m_txtPrice, kPrice);
    at(m_txtOwner, kOwner);

    // std::max keeps a contents area narrower than the margins from giving a negative width.
    at(m_txtTrailer, QRect(kTrailer, QSize(std::max(width - 80, 0), kLineHeight)));
    at(m_txtGenre, QRect(kGenre, QSize(std::max(width - 16, 0), kGenreHeight)));
    at(m_txtNote, QRect(kNote, QSize(std::max(width - 16, 0), kNoteHeight)));
    at(m_txtSpecialFeatures,
       QRect(kSpecialFeatures, QSize(std::max(width - 16, 0), std::max(height - 310, 0))));
    // The OK button stays 13 pixels from the right (94 - 81) and 14 from the bottom (41 - 27) of
    // the contents.
    at(m_cmdOK, QRect(QPoint(width - 94, height - 41), kButton));
}

std::optional<QSize> AddInfoWindow::sizeRule(QSize outer) const {
    // A width from 5700 to 5750 twips is left as it is.
    const QSize design = pixelsOf(kDesignWidthTwips, kDesignHeightTwips);
    QSize kept = outer;
    if (kept.height() < design.height()) kept.setHeight(design.height());
    if (kept.width() < pixelsWide(kNarrowestTwips)) kept.setWidth(design.width());
    if (kept == outer) return std::nullopt;
    return kept;
}

// Only a left-button release counts as a click on the two values. A purchase text for which
// PurchaseFilter gives nothing is ignored, while an owner always filters. Every event, handled or
// not, then goes on to the base class.
bool AddInfoWindow::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        if (watched == m_txtPurch) {
            if (const auto filter = PurchaseFilter(m_txtPurch->text())) runFilter(*filter);
        } else if (watched == m_txtOwner) {
            runFilter(OwnerFilter(m_txtOwner->text()));
        }
    } else if (event->type() == QEvent::MouseButtonDblClick && watched == m_txtGenre->viewport()) {
        // The box selects the word first; the whole genre is taken from there.
        QTimer::singleShot(0, this, [this] { filterOnGenre(); });
    }
    return SkinnedDialog::eventFilter(watched, event);
}

// WidenToEntry stretches the selection to the whole genre entry around it, and the box then marks
// that entry. An empty entry starts no filter.
void AddInfoWindow::filterOnGenre() {
    QTextCursor cursor = m_txtGenre->textCursor();
    const QString text = m_txtGenre->toPlainText();
    const auto [start, length] = WidenToEntry(text, cursor.selectionStart(),
                                              cursor.selectionEnd() - cursor.selectionStart());
    cursor.setPosition(start);
    cursor.setPosition(start + length, QTextCursor::KeepAnchor);
    m_txtGenre->setTextCursor(cursor);
    const QString genre = text.mid(start, length);
    if (genre.isEmpty()) return;
    runFilter(GenreFilter(genre));
}

// The dialog is accepted first, so it is closed before the main window shows the selection and
// opens the DVD menu.
void AddInfoWindow::runFilter(const Selection& filter) {
    accept();
    m_main.ShowDVD(filter);
    m_main.ShowMenu();
}

// The window lives on the stack; exec returns only when it is closed.
void ShowAddInfo(MainWindow& main, Catalogue& catalogue) {
    AddInfoWindow window(main, catalogue);
    window.exec();
}
