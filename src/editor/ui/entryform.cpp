/*
 * Builds and runs the modal form through which a disc is added to the catalogue or changed in it.
 * The constructor fixes the size, then creates, skins and places the controls, then fills the
 * owner list, the disc fields and the genre checklist from the catalogue's recordsets, in that
 * order. save() turns the controls into a DiscEntry through entry() and checks it with the entry
 * rules. In edit mode it writes the disc through the main recordset and closes; otherwise it
 * appends a new row and clears the form for the next disc. An event filter applies the title,
 * price and ratio rules when those boxes lose the focus, and handles Enter in the title and
 * barcode boxes.
 */
#include "editor/ui/entryform.h"

#include "editor/coverintake.h"
#include "editor/entryrules.h"
#include "lookup/ui/onlinelookup.h"
#include "mainwin/discview.h"
#include "mainwin/ui/mainwindow.h"
#include "shell/services.h"
#include "shell/settingnames.h"
#include "shell/settings.h"
#include "shell/ui/windowplacement.h"
#include "skins/colorfile.h"
#include "skins/skinstate.h"
#include "skins/ui/dialogcontrols.h"
#include "skins/ui/dialogskin.h"
#include "skins/ui/skinnedbutton.h"
#include "skins/ui/skinwindow.h"
#include "store/catalogue.h"

#include <QCalendarWidget>
#include <QClipboard>
#include <QComboBox>
#include <QDateEdit>
#include <QFileInfo>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QStyle>

namespace {

// The form keeps one size, as designed, in twips.
constexpr int kWidthTwips = 9000;
constexpr int kHeightTwips = 8500;

// Each label is named "Label" plus its field, the name placeControls looks it up by, and is
// collected so applySkin can colour every label at once.
QLabel* makeLabel(const QString& name, const QString& text, QWidget* parent,
                  QList<QLabel*>& labels) {
    QLabel* label = MakeLabel(QStringLiteral("Label") + name, text, parent);
    labels << label;
    return label;
}

// A maxLength of zero or less keeps Qt's default limit; the price and hidden id boxes use this.
QLineEdit* makeLine(const QString& name, int maxLength, QWidget* parent) {
    auto* box = new QLineEdit(parent);
    box->setObjectName(name);
    if (maxLength > 0) box->setMaxLength(maxLength);
    return box;
}

// With Tab changing focus instead of being typed into the text, the tab order set in
// createControls passes through these boxes like the one-line ones.
QPlainTextEdit* makeTextBox(const QString& name, QWidget* parent) {
    auto* box = new QPlainTextEdit(parent);
    box->setObjectName(name);
    box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    box->setTabChangesFocus(true);
    return box;
}

// Editable combos use NoInsert, so a typed text becomes the current text without being added to
// the entries.
QComboBox* makeCombo(const QString& name, const QStringList& entries, bool editable,
                     QWidget* parent) {
    auto* combo = new QComboBox(parent);
    combo->setObjectName(name);
    combo->setEditable(editable);
    combo->addItems(entries);
    if (editable) combo->setInsertPolicy(QComboBox::NoInsert);
    return combo;
}

// What the Add/Update click checks of the form as it stands.
entry::EntryCheck checkOf(const DiscEntry& disc, const QString& rating, bool hasCover,
                          bool purchaseDateValid) {
    // The rating is passed in apart from the disc. Genres count as checked when entry() built a
    // non-empty genre text, that is when at least one item was checked.
    entry::EntryCheck check;
    check.title = disc.title;
    check.year = disc.year;
    check.rating = rating;
    check.owner = disc.owner;
    check.price = disc.price;
    check.purchaseDateValid = purchaseDateValid;
    check.hasCover = hasCover;
    check.anyGenreChecked = !disc.genreList.isEmpty();
    return check;
}

// The folder the cover dialog starts in: the pending cover's folder, if there is one.
QString coverDialogFolder() {
    // PicDir holds the file of a cover waiting to be saved, or the keep-stored marker written
    // while editing; with the marker or nothing, the dialog gets no start folder.
    const QString pending = setting::PicDir.read();
    if (pending.isEmpty() || pending == settingvalue::PicDirKeepStored) return {};
    const QFileInfo info(pending);
    // A folder is used as it is; a file gives its containing folder, so "/pics/a.jpg" gives
    // "/pics".
    return info.isDir() ? info.filePath() : info.path();
}

}  // namespace

// This date is the date box's minimum, so QDateEdit shows its special value text, a blank,
// whenever it holds it; entry() turns it back into no date.
QDate NoPurchaseDate() {
    return QDate(1752, 9, 14);
}

// m_editMode is copied once here, so the main window's mode changing while the form is open does
// not change what Add/Update does. When the owner list cannot be read, the error is shown and
// neither the disc nor the genres are loaded; the form still opens.
EntryForm::EntryForm(MainWindow& main, Catalogue& catalogue)
    : QDialog(&main), m_main(main), m_catalogue(catalogue), m_editMode(main.isEditMode()) {
    setObjectName(QStringLiteral("frmNew"));
    // Every opening of the form starts with a fresh title search.
    ForgetTitleSearch();
    MakeFixedSizeDialog(*this, kWidthTwips, kHeightTwips);
    createControls();
    applySkin();
    // placeControls reads contentsRect and finds controls by object name, so it has to run after
    // the size is fixed and after createControls.
    placeControls();

    if (Status s = loadOwners(); !s) {
        ShowError(s.error().number, s.error().description);
        return;
    }
    loadDisc();
}

// The object names given here are the keys placeControls in entryform_layout.cpp uses to find each
// control, so a renamed control must be renamed there too.
void EntryForm::createControls() {
    QList<QLabel*>& labels = m_labels;
    makeLabel(QStringLiteral("Title"), QStringLiteral("Title:"), this, labels);
    makeLabel(QStringLiteral("Media"), QStringLiteral("Media:"), this, labels);
    makeLabel(QStringLiteral("Rating"), QStringLiteral("Rating:"), this, labels);
    makeLabel(QStringLiteral("RunTime"), QStringLiteral("Runtime:"), this, labels);
    makeLabel(QStringLiteral("LibId"), QStringLiteral("Library ID:"), this, labels);
    makeLabel(QStringLiteral("Dir"), QStringLiteral("Director:"), this, labels);
    makeLabel(QStringLiteral("Purch"), QStringLiteral("Purchase Date:"), this, labels);
    makeLabel(QStringLiteral("Year"), QStringLiteral("Year:"), this, labels);
    makeLabel(QStringLiteral("Owner"), QStringLiteral("Owner:"), this, labels);
    makeLabel(QStringLiteral("Price"), QStringLiteral("Price:"), this, labels);
    makeLabel(QStringLiteral("Star"), QStringLiteral("Starring:"), this, labels);
    makeLabel(QStringLiteral("Special"), QStringLiteral("Special Features:"), this, labels);
    makeLabel(QStringLiteral("Trailer"), QStringLiteral("Trailer/Movie   (Link/File):"), this,
              labels);
    makeLabel(QStringLiteral("Ratio"), QStringLiteral("Aspect Ratio:"), this, labels);
    makeLabel(QStringLiteral("Synop"), QStringLiteral("Synopsis:"), this, labels);
    makeLabel(QStringLiteral("Cover"), QStringLiteral("Cover:"), this, labels);
    makeLabel(QStringLiteral("Note"), QStringLiteral("Notes:"), this, labels);
    makeLabel(QStringLiteral("Genre"), QStringLiteral("Genre:"), this, labels);
    makeLabel(QStringLiteral("Barcode"), QStringLiteral("Barcode:"), this, labels);

    m_txtTitle = makeLine(QStringLiteral("txtTitle"), 150, this);
    m_cbMedia = makeCombo(QStringLiteral("cbMedia"), entry::MediaEntries(), false, this);
    // A new disc starts as a DVD; showEntry does not touch the media box.
    m_cbMedia->setCurrentText(QStringLiteral("DVD"));
    m_cbRating = makeCombo(QStringLiteral("cbRating"), entry::RatingEntries(), true, this);
    m_txtRunTime = makeLine(QStringLiteral("txtRunTime"), 20, this);
    m_txtLibId = makeLine(QStringLiteral("txtLibId"), 6, this);
    m_txtLibId->setToolTip(QStringLiteral("Library ID"));
    m_txtDir = makeLine(QStringLiteral("txtDir"), 200, this);
    m_DTPurch = new QDateEdit(this);
    m_DTPurch->setObjectName(QStringLiteral("DTPurch"));
    m_DTPurch->setCalendarPopup(true);
    // A disc without a purchase date shows an empty box.
    m_DTPurch->setMinimumDate(NoPurchaseDate());
    // A single blank is used because an empty special value text turns the feature off in
    // QDateEdit.
    m_DTPurch->setSpecialValueText(QStringLiteral(" "));
    m_txtYear = makeLine(QStringLiteral("txtYear"), 4, this);
    m_cbOwner = makeCombo(QStringLiteral("cbOwner"), {}, true, this);
    m_txtPrice = makeLine(QStringLiteral("txtPrice"), 0, this);
    m_txtStar = makeTextBox(QStringLiteral("txtStar"), this);
    m_txtSpecial = makeTextBox(QStringLiteral("txtSpecial"), this);
    m_txtTrailer = makeLine(QStringLiteral("txtTrailer"), 200, this);
    // A scanner types the digits and Enter; blanks and hyphens a person types are allowed.
    m_txtBarcode = makeLine(QStringLiteral("txtBarcode"), 20, this);
    m_txtBarcode->setToolTip(QStringLiteral(
        "Scan or type the UPC or EAN and press Enter; right-click to read a picture of it"));
    m_txtBarcode->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_txtBarcode, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { showBarcodeMenu(at); });
    QStringList sources;
    // The source list comes from the fixed setting choices, and the box starts on the source last
    // chosen.
    for (const QLatin1StringView source : settingvalue::SourceChoices) sources << QString(source);
    m_cbSource = makeCombo(QStringLiteral("cbSource"), sources, false, this);
    m_cbSource->setCurrentText(setting::LookupSource.read());
    m_cbSource->setToolTip(QStringLiteral("Where the find button looks the title up"));
    m_cbRatio = makeCombo(QStringLiteral("cbRatio"), entry::RatioEntries(), true, this);
    // No aspect ratio is selected at first, so the current text is empty until one is picked,
    // typed or loaded.
    m_cbRatio->setCurrentIndex(-1);
    m_txtSynop = makeTextBox(QStringLiteral("txtSynop"), this);
    m_txtNote = makeTextBox(QStringLiteral("txtNote"), this);

    m_lGenre = new QListWidget(this);
    m_lGenre->setObjectName(QStringLiteral("lGenre"));
    m_lGenre->setFlow(QListView::LeftToRight);  // two columns, read row by row
    m_lGenre->setWrapping(true);
    m_lGenre->setResizeMode(QListView::Adjust);
    m_lGenre->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    ShowNamesDistinct(*m_lGenre);

    m_cover = new QLabel(this);
    m_cover->setObjectName(QStringLiteral("cover"));
    // The cover label stretches whatever picture it holds to the size placeControls gives it.
    m_cover->setScaledContents(true);
    m_cover->setFrameShape(QFrame::Box);

    // The hidden id box carries the edited disc's id from showEntry into entry(), and is the id
    // the duplicate-title check in save() leaves out.
    m_txtId = makeLine(QStringLiteral("txtId"), 0, this);
    m_txtId->hide();

    // The same button reads Update in edit mode and Add otherwise; save() picks the action from
    // m_editMode, not from the text.
    m_cmdAdd = MakeButton(QStringLiteral("cmdAdd"),
                          m_editMode ? QStringLiteral("&Update") : QStringLiteral("&Add"), this);
    m_cmdCancel = MakeButton(QStringLiteral("cmdCancel"), QStringLiteral("&Cancel"), this);
    m_cmdFnd =
        MakeButton(QStringLiteral("cmdFnd"), {}, this, QStringLiteral("Search web for Title"));
    m_cmdInsert =
        MakeButton(QStringLiteral("cmdInsert"), {}, this, QStringLiteral("Insert cover from file"));
    m_cmdPaste = MakeButton(QStringLiteral("cmdPaste"), {}, this,
                            QStringLiteral("Paste Cover from clipboard"));
    m_cmdInsertL = MakeButton(QStringLiteral("cmdInsertL"), {}, this,
                              QStringLiteral("Search web for a trailer link"));
    m_cmdInsertF =
        MakeButton(QStringLiteral("cmdInsertF"), {}, this, QStringLiteral("Choose a video file"));
    connect(m_cmdInsertL, &QAbstractButton::clicked, this, [this] { searchTrailers(); });
    connect(m_cmdInsertF, &QAbstractButton::clicked, this, [this] { chooseVideoFile(); });

    connect(m_cmdAdd, &QAbstractButton::clicked, this, [this] { save(); });
    connect(m_cmdCancel, &QAbstractButton::clicked, this, [this] { closeAndReturn(); });
    connect(m_cmdInsert, &QAbstractButton::clicked, this, [this] { insertCover(); });
    connect(m_cmdPaste, &QAbstractButton::clicked, this, [this] { pasteCover(); });
    connect(m_cmdFnd, &QAbstractButton::clicked, this, [this] { findTitle(); });
    // Choosing another source stores it as the lookup setting and drops the current title search,
    // so the next find starts afresh.
    connect(m_cbSource, &QComboBox::activated, this, [this] {
        setting::LookupSource.write(m_cbSource->currentText());
        ForgetTitleSearch();
    });
    // Another section of the catalogue site is searched afresh.
    connect(m_cbMedia, &QComboBox::activated, this, [] { ForgetTitleSearch(); });

    // These four boxes are the only ones eventFilter acts on: focus loss for title, price and
    // ratio, and Enter for title and barcode.
    for (QWidget* watched :
         std::initializer_list<QWidget*>{m_txtTitle, m_txtPrice, m_cbRatio, m_txtBarcode})
        watched->installEventFilter(this);

    const QList<QWidget*> tabOrder = {
        m_txtTitle, m_cbSource, m_cbMedia,    m_cbRating, m_txtRunTime, m_txtYear,    m_txtLibId,
        m_txtDir,   m_cbOwner,  m_txtPrice,   m_DTPurch,  m_cbRatio,    m_txtTrailer, m_txtBarcode,
        m_txtStar,  m_txtSynop, m_txtSpecial, m_txtNote,  m_lGenre,     m_cmdAdd,     m_cmdCancel};
    // Each pair links one control to the next, so Tab runs down the list from the title box to
    // Cancel.
    for (qsizetype i = 1; i < tabOrder.size(); ++i) setTabOrder(tabOrder[i - 1], tabOrder[i]);
}

void EntryForm::applySkin() {
    SkinDialog(*this, {m_cmdAdd, m_cmdCancel});
    SkinImageButton(*m_cmdFnd, QStringLiteral("btnFnd"));
    SkinImageButton(*m_cmdPaste, QStringLiteral("btnPaste"));
    SkinImageButton(*m_cmdInsert, QStringLiteral("btnIns"));
    // The trailer link button reuses the find picture and the video file button the insert
    // picture.
    SkinImageButton(*m_cmdInsertL, QStringLiteral("btnFnd"));
    SkinImageButton(*m_cmdInsertF, QStringLiteral("btnIns"));
    GiveControlsWindowPalette(*this);

    const SkinColors colors = CurrentSkinColors();
    for (QLabel* label : m_labels) SetPaletteRole(label, QPalette::WindowText, colors.heading);
    SkinCalendar(*m_DTPurch, colors.text);
}

// The shared work recordset is closed first when open, because the same recordset is reopened by
// loadGenres and by the title check in save(). An open failure is returned before the owner list
// is cleared, so the list stays as it was.
Status EntryForm::loadOwners() {
    Recordset& work = m_catalogue.workRecordset();
    if (work.IsOpen()) work.Close();
    if (Status s = work.Open(QStringLiteral("SELECT owner FROM owner ORDER BY owner"),
                             m_catalogue.connection(), CursorType::ForwardOnly, LockType::ReadOnly);
        !s)
        return s;
    m_cbOwner->clear();
    // MoveNext's status is ignored; the loop stops on EOF.
    for (; !work.IsEOF(); work.MoveNext().ignore()) m_cbOwner->addItem(work.Text(0));
    return {};
}

void EntryForm::loadDisc() {
    Recordset& rows = m_catalogue.mainRecordset();
    QString genreValue;
    if (m_editMode) {
        setWindowTitle(QStringLiteral("Edit DVD"));
        if (rows.IsOpen()) {
            // Reading the id field only checks that the main recordset is on a row; on failure the
            // error is shown and the fields and genres stay unloaded.
            if (Result<QVariant> current = rows.Field(QStringLiteral("id")); !current) {
                ShowError(current.error().number, current.error().description);
                return;
            }
            const DiscEntry disc = ReadDiscEntry(rows);
            showEntry(disc);
            loadReferences(disc.id.toLongLong());
            genreValue = disc.genreList;
            // The preview takes the picture the main window already shows instead of reading the
            // cover again.
            m_cover->setPixmap(m_main.coverPicture());
            // PicDir is reset to the keep-stored marker, the value save() passes on while no new
            // cover is chosen; insertCover and pasteCover overwrite it with the new file.
            setting::PicDir.write(settingvalue::PicDirKeepStored);
        }
    } else {
        setWindowTitle(QStringLiteral("New DVD Entry"));
        // A new disc starts with the default owner, today as purchase date and the work recordset
        // closed; loadGenres renews it before opening.
        m_cbOwner->setCurrentText(setting::DefOwner.read());
        m_catalogue.workRecordset().Close();
        m_DTPurch->setDate(QDate::currentDate());
    }
    // Genres load in both modes; in new mode the value is empty, so every item starts unchecked.
    if (Status s = loadGenres(genreValue); !s) ShowError(s.error().number, s.error().description);
}

void EntryForm::showEntry(const DiscEntry& disc) {
    m_txtId->setText(disc.id);
    m_txtLibId->setText(disc.libId);
    m_txtTrailer->setText(disc.trailer);
    m_txtTitle->setText(disc.title);
    m_txtYear->setText(disc.year);
    m_txtStar->setPlainText(disc.stars);
    m_txtDir->setText(disc.director);
    m_txtSynop->setPlainText(disc.synop);
    m_txtNote->setPlainText(disc.notes);
    m_txtRunTime->setText(disc.runtime);
    m_txtSpecial->setPlainText(disc.special);
    m_cbOwner->setCurrentText(disc.owner);
    // A disc without a purchase date gets the minimum date, which the box shows blank.
    m_DTPurch->setDate(disc.purchase.isValid() ? disc.purchase : NoPurchaseDate());
    m_cbRating->setCurrentText(disc.rating);
    m_cbRatio->setCurrentText(disc.ratio);
    m_txtPrice->setText(disc.price);
    // Long texts show their beginning.
    for (QLineEdit* box : findChildren<QLineEdit*>()) box->setCursorPosition(0);
}

// Each genre row becomes a checkable item sized to the grid placeControls set, checked when its
// trimmed name is among the stored value's names, compared with exact case. A value
// "~Action~Comedy" checks Action and Comedy and leaves Drama unchecked.
Status EntryForm::loadGenres(const QString& genreValue) {
    m_catalogue.renewWorkRecordset();
    Recordset& work = m_catalogue.workRecordset();
    if (Status s = work.Open(QStringLiteral("SELECT * FROM genre ORDER BY genre"),
                             m_catalogue.connection(), CursorType::ForwardOnly, LockType::ReadOnly);
        !s)
        return s;
    m_lGenre->clear();
    const QStringList carried = m_editMode ? entry::GenresOf(genreValue) : QStringList();
    for (; !work.IsEOF(); work.MoveNext().ignore()) {
        auto* item = new QListWidgetItem(work.Text(0).trimmed(), m_lGenre);
        item->setSizeHint(m_lGenre->gridSize());
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(carried.contains(item->text()) ? Qt::Checked : Qt::Unchecked);
    }
    return {};
}

// The genre text follows the list's order, which is the genre table's sort order, not the order
// the items were checked. A date box on the blank minimum leaves disc.purchase invalid, and save()
// passes that on to the checks.
DiscEntry EntryForm::entry() const {
    DiscEntry disc;
    disc.id = m_txtId->text();
    disc.title = m_txtTitle->text();
    disc.year = m_txtYear->text();
    disc.rating = m_cbRating->currentText();
    disc.stars = m_txtStar->toPlainText();
    disc.director = m_txtDir->text();
    disc.synop = m_txtSynop->toPlainText();
    disc.notes = m_txtNote->toPlainText();
    disc.runtime = m_txtRunTime->text();
    disc.special = m_txtSpecial->toPlainText();
    disc.owner = m_cbOwner->currentText();
    disc.ratio = m_cbRatio->currentText();
    disc.libId = m_txtLibId->text();
    disc.trailer = m_txtTrailer->text();
    disc.price = m_txtPrice->text();
    if (m_DTPurch->date() != NoPurchaseDate()) disc.purchase = m_DTPurch->date();
    QStringList checked;
    for (int i = 0; i < m_lGenre->count(); ++i)
        if (m_lGenre->item(i)->checkState() == Qt::Checked) checked << m_lGenre->item(i)->text();
    disc.genreList = entry::GenreListFrom(checked);
    return disc;
}

// Checks come first: every failing field is listed in one message and nothing is written. In edit
// mode the row is updated, SetVals writes the values and the cover setting, the references are
// saved and the form closes. In new mode the title is checked against the other rows; a taken
// title asks before adding, and either way the focus returns to the title box for the next disc.
void EntryForm::save() {
    const DiscEntry disc = entry();
    const QStringList invalid = entry::InvalidEntryLines(checkOf(
        disc, m_cbRating->currentText(), !m_cover->pixmap().isNull(), disc.purchase.isValid()));
    if (!invalid.isEmpty()) {
        ShowInfo(entry::InvalidEntryMessage(invalid));
        return;
    }
    Recordset& rows = m_catalogue.mainRecordset();
    if (m_editMode) {
        if (Status s = rows.Update(); !s) return reportSaveFailure(s.error());
        if (Status s = SetVals(rows, disc, setting::PicDir.read()); !s)
            return reportSaveFailure(s.error());
        saveReferences(disc.id.toLongLong());
        closeAndReturn();
        return;
    }
    const Result<bool> taken = TitleTakenByAnother(
        m_catalogue.workRecordset(), m_catalogue.connection(), disc.title, m_txtId->text());
    // When the title check itself fails, the error is reported and nothing is added.
    if (!taken) return reportSaveFailure(taken.error());
    if (!*taken || AskYesNo(entry::DuplicateTitleQuestion())) addNewDisc(disc);
    m_txtTitle->setFocus();
}

// The new row's id is read after AddNewDisc, so the references are saved against the row just
// written. The main window then shows it and the form is cleared but stays open.
void EntryForm::addNewDisc(const DiscEntry& disc) {
    Recordset& rows = m_catalogue.mainRecordset();
    if (Status s = AddNewDisc(rows, disc, setting::PicDir.read()); !s)
        return reportSaveFailure(s.error());
    saveReferences(rows.Value(QStringLiteral("id")).toLongLong());
    m_main.ShowDVD();
    m_main.FrmResize();
    clearForNextDisc();
}

void EntryForm::clearForNextDisc() {
    // Library ID, owner, purchase date and media stay for the next disc of a pile.
    for (QLineEdit* box :
         {m_txtTitle, m_txtYear, m_txtTrailer, m_txtRunTime, m_txtPrice, m_txtDir, m_txtBarcode})
        box->clear();
    // The references are reset so those a lookup found are not saved with the next disc.
    m_refs = {};
    for (QPlainTextEdit* box : {m_txtStar, m_txtNote, m_txtSynop, m_txtSpecial}) box->clear();
    m_cbRating->setCurrentText(QStringLiteral(" "));
    m_cbRatio->setCurrentText(QStringLiteral(" "));
    m_cover->clear();
    for (int i = 0; i < m_lGenre->count(); ++i) m_lGenre->item(i)->setCheckState(Qt::Unchecked);
}

void EntryForm::reportSaveFailure(const Error& error) {
    // The half-written row is abandoned; the form keeps what the user typed.
    m_catalogue.mainRecordset().CancelUpdate().ignore();
    ShowError(error.number, error.description);
}

// The current row's id is read first, or an empty id when the recordset is off a row, and
// ReturnToDisc moves back to it after the form closes. Its result says whether the selection still
// has rows: if so the main window shows the current disc, otherwise the complete list.
void EntryForm::closeAndReturn() {
    Recordset& rows = m_catalogue.mainRecordset();
    const bool onRow = rows.IsOpen() && !rows.IsBOF() && !rows.IsEOF();
    const QString id = onRow ? rows.Text(QStringLiteral("id")) : QString();
    // done() ends the exec loop in openEntryForm, but the rest of this method still runs before
    // exec returns.
    done(QDialog::Accepted);
    ForgetTitleSearch();
    // The main window leaves edit mode whenever the form closes this way, Cancel included.
    m_main.setEditMode(false);
    m_main.activateWindow();
    if (!rows.IsOpen()) return;
    const Result<bool> anyRows = ReturnToDisc(rows, id);
    if (!anyRows) {
        ShowError(anyRows.error().number, anyRows.error().description);
        return;
    }
    if (*anyRows)
        m_main.ShowDVD();
    else
        m_main.ShowDVD(Selection::CompleteList());
}

// The chosen picture is turned by CoverFileForChosenPicture into the file to show and to save. An
// empty path returns with nothing changed. PicDir takes the file afterwards, so save() writes it
// and the next dialog starts in its folder.
void EntryForm::insertCover() {
    const QString chosen = ChooseOpenFile(QStringLiteral("Insert Cover Image"),
                                          cover::CoverPictureFilter(), coverDialogFolder());
    if (chosen.isEmpty()) return;
    const Result<QString> file = cover::CoverFileForChosenPicture(chosen);
    if (!file) {
        ShowError(file.error().number, file.error().description);
        return;
    }
    showCoverFile(*file);
    setting::PicDir.write(*file);
}

void EntryForm::pasteCover() {
    const Result<QString> file = cover::PasteCover(QGuiApplication::clipboard()->mimeData());
    if (!file) {
        // A clipboard with no picture gives kNotAnImageError, shown as information; any other
        // failure goes to the error box.
        if (file.error().number == cover::kNotAnImageError)
            ShowInfo(file.error().description);
        else
            ShowError(file.error().number, file.error().description);
        return;
    }
    showCoverFile(*file);
    setting::PicDir.write(*file);
}

void EntryForm::showCoverFile(const QString& path) {
    // A picture that cannot be shown leaves the preview as it was.
    QPixmap picture;
    if (picture.load(path)) m_cover->setPixmap(picture);
    update();
}

// A result that comes back empty is not written, so the box keeps what was typed.
void EntryForm::leaveTitle() {
    const QString title = entry::ApplyArticleRule(m_txtTitle->text());
    if (!title.isEmpty()) m_txtTitle->setText(title);
}

// Each time the form becomes the active window, the title box takes the focus.
bool EntryForm::event(QEvent* event) {
    if (event->type() == QEvent::WindowActivate) m_txtTitle->setFocus();
    return QDialog::event(event);
}

// Losing the focus rewrites the title, price and ratio through the entry rules; a price "12.5"
// becomes "$12.50" in a United States locale, and a longer ratio is cut to 24 characters. Enter is
// consumed in the barcode and title boxes, so QDialog never gets it for its default button.
bool EntryForm::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusOut) {
        if (watched == m_txtTitle)
            leaveTitle();
        else if (watched == m_txtPrice)
            m_txtPrice->setText(entry::PriceOnLeave(m_txtPrice->text()));
        else if (watched == m_cbRatio)
            m_cbRatio->setCurrentText(entry::CutRatio(m_cbRatio->currentText()));
    } else if (event->type() == QEvent::KeyPress && watched == m_txtBarcode) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Enter (which a scanner types after the digits) looks the barcode up.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            AddByBarcode(*this);
            return true;
        }
    } else if (event->type() == QEvent::KeyPress && watched == m_txtTitle) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Enter starts the title lookup.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // Enter in the title box does nothing while the find button is disabled, but it is
            // still consumed.
            if (m_cmdFnd->isEnabled()) m_cmdFnd->click();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}
