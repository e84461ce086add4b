// The entry form as the title lookup sees it: the title and media it searches for, and the
// fields, genres and cover an item page fills.
#include "editor/ui/entryform.h"

#include "editor/coverintake.h"
#include "editor/entryrules.h"
#include "lookup/ui/onlinelookup.h"
#include "shell/settingnames.h"
#include "shell/services.h"
#include "store/catalogue.h"
#include "store/database.h"

#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QImageReader>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>

QString EntryForm::titleText() const {
    return m_txtTitle->text();
}

// The cursor goes back to the start, so a long title shows its beginning rather than its end.
void EntryForm::setTitleText(const QString& title) {
    m_txtTitle->setText(title);
    m_txtTitle->setCursorPosition(0);
}

QString EntryForm::mediaText() const {
    return m_cbMedia->currentText();
}

void EntryForm::focusTitle() {
    m_txtTitle->setFocus();
}

// Rating and Ratio go through the combo boxes' setCurrentText. What that does with a value not in
// the list depends on whether the box is editable.
void EntryForm::setField(Field field, const QString& value) {
    switch (field) {
        case Field::Year:
            m_txtYear->setText(value);
            break;
        case Field::Rating:
            m_cbRating->setCurrentText(value);
            break;
        case Field::RunTime:
            m_txtRunTime->setText(value);
            break;
        case Field::Cast:
            m_txtStar->setPlainText(value);
            break;
        case Field::Directors:
            m_txtDir->setText(value);
            m_txtDir->setCursorPosition(0);
            break;
        case Field::Ratio:
            m_cbRatio->setCurrentText(value);
            break;
        case Field::Features:
            m_txtSpecial->setPlainText(value);
            break;
        case Field::Synopsis:
            m_txtSynop->setPlainText(value);
            break;
    }
}

// Clears the fields an item page fills and unchecks every genre. Title, year, rating, media,
// barcode and notes are left as they are.
void EntryForm::clearForTitlePage() {
    m_cbRatio->setCurrentText(QString());
    m_txtRunTime->clear();
    m_txtDir->clear();
    for (QPlainTextEdit* box : {m_txtStar, m_txtSynop, m_txtSpecial}) box->clear();
    for (int i = 0; i < m_lGenre->count(); ++i) m_lGenre->item(i)->setCheckState(Qt::Unchecked);
}

QStringList EntryForm::genreEntries() const {
    QStringList entries;
    for (int i = 0; i < m_lGenre->count(); ++i) entries << m_lGenre->item(i)->text();
    return entries;
}

// Only checks boxes, never unchecks them, so genres checked before stay checked unless
// clearForTitlePage ran first. Entries without a box are ignored, and the match is exact, letter
// case included.
void EntryForm::checkGenres(const QStringList& entries) {
    for (int i = 0; i < m_lGenre->count(); ++i)
        if (entries.contains(m_lGenre->item(i)->text()))
            m_lGenre->item(i)->setCheckState(Qt::Checked);
}

QString EntryForm::yearText() const {
    return m_txtYear->text();
}

void EntryForm::setMediaText(const QString& media) {
    // The combo changes only to a listed item, but the text is recorded in any case, and
    // references() uses the recorded value to decide whether a media is stored.
    if (m_cbMedia->findText(media) >= 0) m_cbMedia->setCurrentText(media);
    m_refs.media = media;
}

QString EntryForm::barcodeText() const {
    return m_txtBarcode->text();
}

void EntryForm::setBarcodeText(const QString& barcode) {
    m_txtBarcode->setText(barcode);
}

void EntryForm::setReferences(qint64 tmdbId, const QString& imdbId) {
    m_refs.tmdbId = tmdbId;
    m_refs.imdbId = imdbId;
}

void EntryForm::addNoteLine(const QString& line) {
    const QString notes = m_txtNote->toPlainText();
    // An empty note becomes the line alone. Otherwise the line is added on a new line below.
    m_txtNote->setPlainText(notes.isEmpty() ? line : notes + QLatin1Char('\n') + line);
}

DiscRefs EntryForm::references() const {
    // The references start from those loaded or set. The barcode is then taken from the field as
    // it is now.
    DiscRefs refs = m_refs;
    refs.barcode = m_txtBarcode->text().trimmed();
    // The media is kept with a disc known by its barcode, as the box shows it then.
    if (!refs.barcode.isEmpty() || !refs.media.isEmpty()) refs.media = m_cbMedia->currentText();
    return refs;
}

void EntryForm::findTitle() {
    // The source combo picks which lookup runs with this form.
    if (m_cbSource->currentText() == settingvalue::SourceTmdb)
        StartTmdbLookup(*this);
    else
        StartTitleLookup(*this);
}

void EntryForm::showBarcodeMenu(const QPoint& at) {
    // The menu is deleted when this method returns, after exec has given back the chosen action.
    std::unique_ptr<QMenu> menu(m_txtBarcode->createStandardContextMenu());
    menu->addSeparator();
    QAction* fromFile = menu->addAction(QStringLiteral("Read Barcode from &Picture..."));
    fromFile->setObjectName(QStringLiteral("mnuBarcodeFile"));
    QAction* fromClipboard = menu->addAction(QStringLiteral("Read Barcode from &Clipboard"));
    fromClipboard->setObjectName(QStringLiteral("mnuBarcodeClipboard"));
    // Reading from the clipboard is offered only while the clipboard holds an image.
    fromClipboard->setEnabled(QGuiApplication::clipboard()->mimeData() &&
                              QGuiApplication::clipboard()->mimeData()->hasImage());
    QAction* chosen = menu->exec(m_txtBarcode->mapToGlobal(at));
    if (chosen == fromFile) readBarcodePictureFile();
    if (chosen == fromClipboard) AddByBarcodePicture(*this, QGuiApplication::clipboard()->image());
}

void EntryForm::readBarcodePictureFile() {
    const QString chosen = ChooseOpenFile(QStringLiteral("Read Barcode from Picture"),
                                          cover::CoverPictureFilter(), QString());
    // An empty path means the user cancelled the file dialog.
    if (chosen.isEmpty()) return;
    QImageReader reader(chosen);
    // A picture far larger than any photograph of a case is not read whole.
    reader.setAllocationLimit(256);
    const QImage picture = reader.read();
    if (picture.isNull())
        return ShowInfo(QStringLiteral("The picture %1 could not be read.").arg(chosen));
    AddByBarcodePicture(*this, picture);
}

void EntryForm::loadReferences(qint64 discId) {
    const Result<std::shared_ptr<Database>> db = m_catalogue.connection().database();
    // A failed connection is passed on as the read's error, so one check below covers both.
    const Result<DiscRefs> refs = db ? ReadDiscRefs(**db, discId) : Result<DiscRefs>(db.error());
    // On failure the references already held are kept and an error is shown.
    if (!refs) return ShowError(refs.error().number, refs.error().description);
    m_refs = *refs;
    // The barcode field always shows the stored barcode, even an empty one. The media combo
    // changes only to a stored media that is one of its items.
    m_txtBarcode->setText(m_refs.barcode);
    if (!m_refs.media.isEmpty() && m_cbMedia->findText(m_refs.media) >= 0)
        m_cbMedia->setCurrentText(m_refs.media);
}

void EntryForm::saveReferences(qint64 discId) {
    const Result<std::shared_ptr<Database>> db = m_catalogue.connection().database();
    // Saves what references() gives: the barcode as now typed, and the media the combo now shows.
    const Status saved = db ? WriteDiscRefs(**db, discId, references()) : Status(db.error());
    if (!saved) ShowError(saved.error().number, saved.error().description);
}
