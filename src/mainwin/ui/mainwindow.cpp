/*
 * Shows the catalogue's main recordset one disc at a time, or as pages of thumbnails in a
 * ThumbFrame. m_selection holds the open selection and the shown disc, and its handlers copy both
 * into hidden boxes. Normal-view moves shift the main recordset and end in showDVD. showDVD opens
 * any new selection, handles an empty result, sets the caption with its count and fills the
 * controls from the current row. In thumbnail view the same commands go to the pager and return
 * through showThumbStep. Keys become KeyCommands via m_keys; other windows open through m_dialogs.
 * Initialise must follow construction.
 */
#include "mainwin/ui/mainwindow.h"

#include "mainwin/discview.h"
#include "mainwin/keys/typeahead.h"
#include "mainwin/layout/mainlayout.h"
#include "mainwin/ui/addinfowindow.h"
#include "mainwin/ui/dvdmenuwindow.h"
#include "mainwin/ui/picturebutton.h"
#include "mainwin/ui/slideshowwindow.h"
#include "mainwin/ui/thumbframe.h"
#include "shell/placement.h"
#include "shell/programfolder.h"
#include "shell/services.h"
#include "shell/settingnames.h"
#include "shell/settings.h"
#include "shell/ui/windowplacement.h"
#include "skins/ui/elidedlabel.h"
#include "store/catalogue.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScreen>
#include <QTimer>
#include <QtMath>

namespace {

// Mouse tracking lets pointer moves reach the window's event filter with no button held.
QLabel* makeLabel(const QString& name, QWidget* parent, const QString& text = {}) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setTextFormat(Qt::PlainText);  // "&" shows as itself
    label->setMouseTracking(true);
    return label;
}

// Lines wrap at the box's width, and sideways scrolling is never offered.
QPlainTextEdit* makeTextBox(const QString& name, QWidget* parent) {
    auto* box = new QPlainTextEdit(parent);
    box->setObjectName(name);
    box->setReadOnly(true);
    box->setFrameShape(QFrame::NoFrame);
    // Whole lines from the box's top edge; a text longer than the box scrolls, and the
    // scroll bar says so.
    box->document()->setDocumentMargin(0);
    box->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    box->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    box->setMouseTracking(true);
    box->viewport()->setMouseTracking(true);
    return box;
}

// Kept hidden; these boxes carry values such as the shown id as text.
QLineEdit* makeHiddenBox(const QString& name, const QString& text, QWidget* parent) {
    auto* box = new QLineEdit(text, parent);
    box->setObjectName(name);
    box->hide();
    return box;
}

}  // namespace

MainWindow::MainWindow(Catalogue& catalogue, QWidget* parent)
    : QMainWindow(parent), m_catalogue(catalogue), m_selection(catalogue) {
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(QStringLiteral("Shelvio"));
    createControls();
    // The hidden boxes show what the selection holds.
    m_selection.setChangeHandlers(
        [this] { m_txtSQL->setText(m_selection.current().statement()); },
        [this] {
            const std::optional<qint64> shown = m_selection.shownDisc();
            // Worked case: with disc 17 shown the box reads "17"; with none it goes back to "ID",
            // its text at creation.
            m_id->setText(shown ? QString::number(*shown) : QStringLiteral("ID"));
        });
    createMenus();
    m_timer1 = new QTimer(this);
    m_timer1->setObjectName(QStringLiteral("Timer1"));
    ConnectSlideShowTick(*this);
    m_dialogs.dvdMenu = [this] {
        // The menu's buttons run the commands as they stand when it opens.
        DvdMenuWindow::Commands commands;
        commands.openSearch = m_dialogs.search;
        commands.checkOutIn = m_dialogs.checkOutIn;
        commands.editDisc = m_dialogs.editDisc;
        commands.deleteDisc = m_dialogs.deleteDisc;
        commands.openPrint = m_dialogs.print;
        ShowDvdMenu(*this, m_catalogue, commands);
    };
    // Buttons, keys and the DVD menu all reach the other windows through these m_dialogs
    // functions.
    m_dialogs.additionalInfo = [this] { ShowAddInfo(*this, m_catalogue); };
    m_dialogs.slideShow = [this] { ShowSlideShowWindow(*this); };
    m_dialogs.print = [this] {
        m_print.openPrint(*this, m_selection.current(), m_catalogue.connection());
    };
    // The print window's selected-disc job prints through this window.
    m_print.jobs().selectedDisc = [this](bool preview) { PrintSelectedDisc(preview); };
}

MainWindow::~MainWindow() = default;

void MainWindow::createControls() {
    m_client = new QWidget(this);
    m_client->setObjectName(QStringLiteral("client"));
    m_client->setMouseTracking(true);
    setCentralWidget(m_client);

    // Siblings are drawn in the order they are created, later over earlier, so the background
    // comes first and lies under everything.
    m_bkgrnd = makeLabel(QStringLiteral("bkgrnd"), m_client);
    m_bkgrnd->setScaledContents(true);
    m_bkgrnd->setAttribute(Qt::WA_OpaquePaintEvent);  // the picture covers the whole window
    m_bkgrnd->move(0, 0);

    m_cover = makeLabel(QStringLiteral("cover"), m_client);
    m_cover->setScaledContents(true);
    for (int i = 0; i < 5; ++i) {
        m_stars[static_cast<size_t>(i)] = makeLabel(QStringLiteral("stars%1").arg(i), m_client);
        m_stars[static_cast<size_t>(i)]->setScaledContents(true);
        m_stars[static_cast<size_t>(i)]->setCursor(Qt::PointingHandCursor);
    }
    m_oscar = makeLabel(QStringLiteral("oscar"), m_client);
    m_oscar->setScaledContents(true);
    m_tOscar = makeLabel(QStringLiteral("tOscar"), m_client);
    m_tOscar->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_out = makeLabel(QStringLiteral("out"), m_client);
    // The badge and the banner belong to a disc: they appear when one is shown.
    for (QLabel* l : {m_oscar, m_tOscar, m_out}) l->hide();
    m_out->setAlignment(Qt::AlignCenter);
    m_out->setFrameShape(QFrame::Box);
    m_out->setWordWrap(true);

    // Drawn back to front: the outline copy, the shadow copy, then the title itself.
    m_titleSo = new ElidedLabel(QStringLiteral("titleSo"), m_client);
    m_titleSb = new ElidedLabel(QStringLiteral("titleSb"), m_client);
    m_title = new ElidedLabel(QStringLiteral("title"), m_client);
    for (QLabel* t : {m_titleSo, m_titleSb, m_title}) {
        t->setWordWrap(true);
        t->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    }

    m_lYear = makeLabel(QStringLiteral("lYear"), m_client, QStringLiteral("Year:"));
    m_tYear = new ElidedLabel(QStringLiteral("tYear"), m_client);
    m_lRating = makeLabel(QStringLiteral("lRating"), m_client, QStringLiteral("Rating:"));
    m_tRating = new ElidedLabel(QStringLiteral("tRating"), m_client);
    m_lRun = makeLabel(QStringLiteral("lRun"), m_client, QStringLiteral("Run:"));
    m_tRun = new ElidedLabel(QStringLiteral("tRun"), m_client);
    m_lRatio = makeLabel(QStringLiteral("lRatio"), m_client, QStringLiteral("Ratio:"));
    m_tRatio = new ElidedLabel(QStringLiteral("tRatio"), m_client);
    m_lStar = makeLabel(QStringLiteral("lStar"), m_client, QStringLiteral("Starring:"));
    m_tStar = new ElidedLabel(QStringLiteral("tStar"), m_client);
    m_tStar->setWordWrap(true);
    m_tStar2 = makeTextBox(QStringLiteral("tStar2"), m_client);
    m_lDir = makeLabel(QStringLiteral("lDir"), m_client, QStringLiteral("Director:"));
    m_tDir = new ElidedLabel(QStringLiteral("tDir"), m_client);
    m_lSynop = makeLabel(QStringLiteral("lSynop"), m_client, QStringLiteral("Synopsis:"));
    m_tSynop = makeTextBox(QStringLiteral("tSynop"), m_client);
    m_tLib = makeLabel(QStringLiteral("tLib"), m_client);
    m_tTrailer = makeLabel(QStringLiteral("tTrailer"), m_client);
    m_tTrailer->hide();
    m_tTrailerHW = makeLabel(QStringLiteral("tTrailerHW"), m_client);
    m_tTrailerHW->hide();

    m_cmdPrev = new PictureButton(QStringLiteral("cmdPrev"), m_client);
    m_cmdPrev->setToolTip(QStringLiteral("Previous DVD    (F8 | Pg Up | L Arrow)"));
    m_cmdNext = new PictureButton(QStringLiteral("cmdNext"), m_client);
    m_cmdNext->setToolTip(QStringLiteral("Next DVD    (F9 | Pg Down | R Arrow)"));
    m_cmdMenu = new PictureButton(QStringLiteral("cmdMenu"), m_client);
    m_cmdMenu->setToolTip(QStringLiteral("DVD Menu    (Ctrl + M)"));
    m_cmdInfo = new PictureButton(QStringLiteral("cmdInfo"), m_client);
    m_cmdInfo->setToolTip(QStringLiteral("Additional Info     (Ctrl + I)"));
    m_cmdTrail = new PictureButton(QStringLiteral("cmdTrail"), m_client);
    m_cmdTrail->setToolTip(QStringLiteral("Find Movie Trailers    (Ctrl + T)"));
    connect(m_cmdPrev, &QAbstractButton::clicked, this, [this] { PrevDVD(37); });
    connect(m_cmdNext, &QAbstractButton::clicked, this, [this] { NextDVD(39); });
    connect(m_cmdMenu, &QAbstractButton::clicked, this, [this] { ShowMenu(); });
    connect(m_cmdInfo, &QAbstractButton::clicked, this, [this] { m_dialogs.additionalInfo(); });
    connect(m_cmdTrail, &QAbstractButton::clicked, this,
            [this] { runCommand(m_dialogs.trailers); });

    m_empty = makeLabel(QStringLiteral("lblEmpty"), m_client,
                        QStringLiteral("No discs yet \u2014 press Ctrl+N to add one"));
    m_empty->setAlignment(Qt::AlignCenter);
    m_empty->setWordWrap(true);
    m_empty->hide();

    m_txtSQL = makeHiddenBox(QStringLiteral("txtSQL"), QString(), m_client);
    m_id = makeHiddenBox(QStringLiteral("id"), QStringLiteral("ID"), m_client);
    m_thumbId = makeHiddenBox(QStringLiteral("ThumbID"), QStringLiteral("ThumbID"), m_client);
    m_ckEdit = new QCheckBox(QStringLiteral("Edit Mode"), m_client);
    m_ckEdit->setObjectName(QStringLiteral("ckEdit"));
    m_ckEdit->hide();

    // Every control the pointer can pass over reports its moves and double-clicks here.
    for (QWidget* w : m_client->findChildren<QWidget*>()) w->installEventFilter(this);
    m_tStar2->viewport()->installEventFilter(this);
    m_tSynop->viewport()->installEventFilter(this);

    // The thumbnail frame is created after the filter loop, so neither it nor its children report
    // to this window's filter. It talks back through its signals.
    m_thumbs = new ThumbFrame(m_catalogue, m_client);
    connect(m_thumbs, &ThumbFrame::pictureClicked, this, [this] { ShowNormalView(); });
    connect(m_thumbs, &ThumbFrame::previousPage, this, [this] { PrevDVD(33); });
    connect(m_thumbs, &ThumbFrame::nextPage, this, [this] { NextDVD(34); });
    // Every key reaches the window first: its text boxes never keep the focus.
    m_tStar2->setFocusPolicy(Qt::NoFocus);
    m_tSynop->setFocusPolicy(Qt::NoFocus);
    // StrongFocus lets the window take the focus, so keyPressEvent receives the keys.
    setFocusPolicy(Qt::StrongFocus);

    // Both star pictures are loaded once. A missing file gives a null pixmap, and the stars then
    // show nothing.
    m_starEmpty = QPixmap(InstallDataFolder() + QStringLiteral("/stars/star0.png"));
    m_starFilled = QPixmap(InstallDataFolder() + QStringLiteral("/stars/star1.png"));
}

// The complete list is shown before the saved placement is restored. A failed restore therefore
// leaves a maximised window with a disc in it; the error is reported and nothing else changes.
void MainWindow::Initialise() {
    ApplyMainSkin();
    BuildSkinsMenu();
    m_bkgrnd->move(0, 0);
    // As designed the window fills the screen, unless a normal placement was saved. The size
    // is set as well, for desktops that leave maximising to the program.
    if (const QScreen* shown = screen()) setGeometry(shown->availableGeometry());
    setWindowState(Qt::WindowMaximized);
    ShowDVD(Selection::CompleteList());
    if (Status s =
            RestoreWindowPlacement(*this, placement::MainWindow, RestoreMode::StopAtFirstFailure);
        !s)
        ShowError(s.error().number, s.error().description);
}

QString MainWindow::shownId() const {
    return m_id->text();
}
// The slide show counts as running exactly while Timer1 is active.
bool MainWindow::isSlideShowRunning() const {
    return m_timer1->isActive();
}
void MainWindow::stopSlideShow() {
    m_timer1->stop();
}
// isVisibleTo reads the banner's own visibility within this window, so the answer holds while the
// window is minimised or hidden.
bool MainWindow::isCheckOutBannerShown() const {
    return m_out->isVisibleTo(this);
}
QPixmap MainWindow::coverPicture() const {
    return m_cover->pixmap();
}
bool MainWindow::isEditMode() const {
    return m_ckEdit->isChecked();
}
void MainWindow::setEditMode(bool edit) {
    m_ckEdit->setChecked(edit);
}

// Opens selection, or takes the result set already opened for it, and builds a fresh caption.
void MainWindow::ShowDVD(const Selection& selection, std::unique_ptr<Recordset> opened) {
    showDVD(&selection, false, std::move(opened));
}

// Redraws the main recordset's current row under the present selection. The caption is kept and
// only its count renewed.
void MainWindow::ShowDVD() {
    showDVD(nullptr, true);
}

void MainWindow::ReopenDVD() {
    // A copy is passed, so openMain is not handed a reference into the selection it is about to
    // replace.
    const Selection again = m_selection.current();
    showDVD(&again, true);
}

void MainWindow::showDVD(const Selection* opening, bool keepCaption,
                         std::unique_ptr<Recordset> opened) {
    // The disc's controls are hidden while the window fills them, and stay hidden when no
    // disc is shown. Within one call nothing is painted in between, so they are hidden
    // only where the call ends without a disc: hiding and showing them again would only
    // make the whole window redraw.
    if (!m_catalogue.isAvailable()) {
        // Without a catalogue the controls are shown and the settings command runs, if one is set.
        vis(true);
        if (m_openSettings) m_openSettings();
        return;
    }
    if (opening) {
        if (Status s = m_selection.openMain(*opening, std::move(opened)); !s) {
            // A failed open hides the disc controls and reports the error, and the previous
            // caption stays.
            vis(false);
            ShowError(s.error().number, s.error().description);
            return;
        }
    }
    Recordset& main = m_catalogue.mainRecordset();  // after opening: it may be another one
    // Past the end means no rows. The controls hide, and the empty hint shows only when no disc is
    // shown at all.
    if (main.IsEOF()) {
        vis(false);
        showEmptyHint(!m_selection.shownDisc());
        return;
    }
    showEmptyHint(false);
    // A result set standing before its first row is moved onto it; a failed move is ignored.
    if (main.IsBOF()) main.MoveFirst().ignore();
    // A window that has shown no disc yet (an empty catalogue) has no caption to keep.
    setWindowTitle(keepCaption && m_captionShown
                       ? CaptionWithNewCount(windowTitle(), main.RecordCount())
                       : CaptionWithCount(m_selection.current().caption(), main.RecordCount()));
    // Worked case: after a caption has been shown, ShowDVD() on 12 discs keeps the caption text
    // and sets its count to 12. ShowDVD(selection) builds the caption from the selection instead.
    m_captionShown = true;
    fillFromCurrentRow();
    FontResize();
    vis(true);
    m_synopsisPointerY = m_bkgrnd->height();
}

void MainWindow::showEmptyHint(bool show) {
    // wasShown lets a hint that was hidden and stays hidden return before any field is touched.
    const bool wasShown = m_empty->isVisibleTo(this);
    // Centred in the text side of the window, clear of the cover's frame.
    QRect area = m_client->rect();
    // Worked case: in a 1600-pixel-wide client with the cover at x = 1000, past the middle, the
    // hint spans x = 0 to 999.
    if (m_cover->x() > area.width() / 2) area.setRight(m_cover->x() - 1);
    m_empty->setGeometry(area);
    // Large enough to read across the room, in the skin's heading colour (ApplyMainSkin).
    QFont font = m_empty->font();
    // The font is a thirtieth of the client height, at least 9 points. A 900-pixel height gives 30
    // points, and 200 pixels give 9.
    font.setPointSizeF(std::max(m_client->height() / 30.0, 9.0));
    m_empty->setFont(font);
    m_empty->setVisible(show);
    if (show) m_empty->raise();
    if (show == wasShown && !show) return;
    // A first start shows the hint alone over the background and the buttons: no empty
    // fields, no cover frame, no stars, banner or badge. They come back with the first disc.
    const QList<QWidget*> fields = {m_cover,  m_title,   m_titleSb, m_titleSo, m_lYear,
                                    m_tYear,  m_lRating, m_tRating, m_lRun,    m_tRun,
                                    m_lRatio, m_tRatio,  m_lStar,   m_tStar,   m_tStar2,
                                    m_lDir,   m_tDir,    m_lSynop,  m_tSynop,  m_tLib};
    // When the hint goes, the fields come back only if the disc controls are meant to be visible.
    // The stars return regardless, since vis does not handle them.
    for (QWidget* w : fields) w->setVisible(!show && m_controlsVisible);
    for (QLabel* star : m_stars) star->setVisible(!show);
    if (show)
        for (QLabel* l : {m_oscar, m_tOscar, m_out}) l->hide();
}

QString MainWindow::shownTitle() const {
    return m_title->text();
}

QString MainWindow::shownTrailer() const {
    return m_tTrailer->text();
}

QString MainWindow::shownTrailerSize() const {
    return m_tTrailerHW->text();
}

// A trailer address is shown at once with the lit trailer button, without reading the row again.
void MainWindow::showSavedTrailer(const QString& address, const QString& size) {
    m_tTrailer->setText(address);
    m_tTrailerHW->setText(size);
    m_cmdTrail->setNormalPicture(m_trailLitPicture);
}

void MainWindow::fillFromCurrentRow() {
    const Recordset& row = m_catalogue.mainRecordset();
    bool isNumber = false;
    // Column 0 holds the id. A value that is not a number leaves no shown disc, which sets the
    // hidden id box back to "ID".
    const qint64 id = row.Value(0).toLongLong(&isNumber);
    m_selection.setShownDisc(isNumber ? std::optional<qint64>(id) : std::nullopt);
    const QString title = row.Text(QStringLiteral("title"));
    // The outline, shadow and front labels take the same title, so the three copies line up.
    for (QLabel* t : {m_title, m_titleSb, m_titleSo}) t->setText(title);
    m_tYear->setText(row.Text(QStringLiteral("year")));
    m_tRating->setText(row.Text(QStringLiteral("rating")));
    m_tRun->setText(row.Text(QStringLiteral("runtime")));
    m_tRatio->setText(row.Text(QStringLiteral("ratio")));
    const QString cast = row.Text(QStringLiteral("stars"));
    m_tStar->setText(cast);
    // The cast goes into the short label and into the scrolling box.
    m_tStar2->setPlainText(cast);
    m_tDir->setText(row.Text(QStringLiteral("director")));
    m_tSynop->setPlainText(row.Text(QStringLiteral("synop")));
    m_tLib->setText(row.Text(QStringLiteral("libid")));
    m_tTrailer->setText(row.Text(QStringLiteral("trailer")));
    m_tTrailerHW->setText(row.Text(QStringLiteral("trailerHW")));

    // A disc with a stored trailer link shows the lit trailer button.
    m_cmdTrail->setNormalPicture(m_tTrailer->text().isEmpty() ? m_trailPicture : m_trailLitPicture);

    const QString genres = row.Text(QStringLiteral("genre"));
    // Carriage returns in the award caption become line feeds, on which the label breaks its
    // lines.
    m_tOscar->setText(AwardCaption(genres).replace(QLatin1Char('\r'), QLatin1Char('\n')));
    m_oscar->setVisible(HasAwardGenre(genres));
    m_tOscar->setVisible(HasAwardGenre(genres));

    const QString banner =
        CheckOutBanner(row.Value(QStringLiteral("out")), row.Text(QStringLiteral("outto")));
    m_out->setText(banner);
    m_out->setVisible(!banner.isEmpty());
    // Raised so the banner lies over the cover and title created before it.
    if (!banner.isEmpty()) m_out->raise();

    ShowCover(m_cover);
    // The stars are drawn from the stored rating, not from any hover.
    ShowStars(false, 0);
}

void MainWindow::ShowCover(QLabel* picture) {
    // Decoded from the bytes already read: showing a disc writes no file, so a program
    // folder the user cannot write to shows covers all the same.
    const QByteArray bytes = m_catalogue.mainRecordset().Bytes(QStringLiteral("cover"));
    QPixmap cover;
    if (bytes.isEmpty() || !cover.loadFromData(bytes)) {
        picture->clear();  // a disc without a cover shows none, not the last disc's
        return;
    }
    picture->setPixmap(cover);
}

void MainWindow::ShowStars(bool hover, int index) {
    // Worked case: hovering the third star (index 2) fills three. Otherwise StoredStars turns the
    // row's star5 value into the count.
    const int filled =
        hover ? index + 1 : StoredStars(m_catalogue.mainRecordset().Value(QStringLiteral("star5")));
    for (int i = 0; i < 5; ++i)
        m_stars[static_cast<size_t>(i)]->setPixmap(i < filled ? m_starFilled : m_starEmpty);
}

void MainWindow::starClicked(int index) {
    Recordset& main = m_catalogue.mainRecordset();
    // Without a current row there is no rating to write.
    if (!main.IsOpen() || main.IsEOF() || main.IsBOF()) return;
    const int rating = StarClickRating(StoredStars(main.Value(QStringLiteral("star5"))), index);
    if (Status s = main.Update(QStringLiteral("star5"), rating); !s)
        ShowError(s.error().number, s.error().description);
}

bool MainWindow::isThumbView() const {
    return m_thumbs->isVisible();
}

thumbs::ShownSelection MainWindow::shownSelection() const {
    // The pager is given the selection and caption as they stand, and showThumbStep writes what it
    // leaves there back to the selection and the title.
    return {m_selection.current(), windowTitle()};
}

void MainWindow::showThumbStep(const thumbs::ThumbStep& step, const thumbs::ShownSelection& shown) {
    // Selection and caption are set from shown before the page is drawn, and the thumb id box then
    // follows the pager.
    m_selection.setCurrent(shown.selection);
    setWindowTitle(shown.caption);
    m_thumbs->showStep(step);
    m_thumbId->setText(m_thumbs->pager().thumbId());
}

// Pages through the current selection; the status is returned for the caller to handle.
Status MainWindow::FillThumbPage(bool forward) {
    thumbs::ShownSelection shown = shownSelection();
    const thumbs::ThumbStep step = m_thumbs->pager().FillThumbPage(forward, shown);
    showThumbStep(step, shown);
    return step.status;
}

// As above, but opening selection first, or using the result set already opened for it.
Status MainWindow::FillThumbPage(bool forward, const Selection& selection,
                                 std::unique_ptr<Recordset> opened) {
    thumbs::ShownSelection shown = shownSelection();
    const thumbs::ThumbStep step =
        m_thumbs->pager().FillThumbPage(forward, selection, shown, std::move(opened));
    showThumbStep(step, shown);
    return step.status;
}

void MainWindow::ShowThumbView() {
    if (!isVisible()) return;
    if (m_id->text().trimmed().isEmpty()) m_thumbs->show();
    // The view is written to the settings before paging, even if paging then fails.
    setting::View.write(settingvalue::ViewThumb);
    thumbs::ShownSelection shown = shownSelection();
    const thumbs::ThumbStep step = m_thumbs->pager().EnterView(m_id->text(), shown);
    m_thumbs->show();
    m_thumbs->raise();
    // Raised after the frame so the empty hint stays on top of it.
    if (m_empty->isVisibleTo(this))
        m_empty->raise();  // an empty catalogue explains itself here too
    showThumbStep(step, shown);
    // The page is drawn before any error is reported.
    if (!step.status.isOk()) ShowError(step.status.error().number, step.status.error().description);
}

void MainWindow::PrevDVD(int keyCode) {
    if (isThumbView()) {
        thumbs::ShownSelection shown = shownSelection();
        const thumbs::ThumbStep step = m_thumbs->pager().PrevDVD(keyCode, shown);
        showThumbStep(step, shown);
        return;
    }
    Recordset& main = m_catalogue.mainRecordset();
    if (main.IsOpen()) {
        // Worked case: on the first disc, MovePrevious goes before the start and MoveLast brings
        // the walk round to the last disc.
        main.MovePrevious().ignore();
        if (main.IsBOF()) main.MoveLast().ignore();  // the walk wraps round
    }
    ShowDVD();
}

void MainWindow::NextDVD(int keyCode) {
    if (isThumbView()) {
        thumbs::ShownSelection shown = shownSelection();
        const thumbs::ThumbStep step = m_thumbs->pager().NextDVD(keyCode, shown);
        showThumbStep(step, shown);
        return;
    }
    Recordset& main = m_catalogue.mainRecordset();
    if (main.IsOpen()) {
        main.MoveNext().ignore();
        if (main.IsEOF()) {
            // Past the last disc, the walk goes back to the first when WrapsAtEnd allows it for
            // the loop setting and the slide show. Otherwise the slide show stops and the last
            // disc stays shown.
            if (WrapsAtEnd(setting::SlideLoop.read(), isSlideShowRunning())) {
                main.MoveFirst().ignore();
            } else {
                stopSlideShow();
                main.MoveLast().ignore();
            }
        }
    }
    ShowDVD();
}

void MainWindow::ShowFirst() {
    if (isThumbView()) {
        thumbs::ShownSelection shown = shownSelection();
        const thumbs::ThumbStep step = m_thumbs->pager().ShowFirst(shown);
        showThumbStep(step, shown);
        return;
    }
    Recordset& main = m_catalogue.mainRecordset();
    // A closed result set is not moved, and ShowDVD still redraws.
    if (main.IsOpen()) main.MoveFirst().ignore();
    ShowDVD();
}

void MainWindow::ShowLast() {
    if (isThumbView()) {
        thumbs::ShownSelection shown = shownSelection();
        const thumbs::ThumbStep step = m_thumbs->pager().ShowLast(shown);
        showThumbStep(step, shown);
        return;
    }
    Recordset& main = m_catalogue.mainRecordset();
    if (main.IsOpen()) main.MoveLast().ignore();
    ShowDVD();
}

void MainWindow::ShowNormalView() {
    if (!isVisible()) return;
    // The thumbnails hide and the selection is opened again before the view setting is written.
    m_thumbs->hide();
    ReopenDVD();
    setting::View.write(settingvalue::ViewNormal);
    // With no disc shown there is nothing to find.
    if (!m_selection.shownDisc()) return;
    m_thumbId->setText(m_thumbs->pager().ResolveThumbId(m_id->text()));
    Recordset& main = m_catalogue.mainRecordset();
    bool idOk = false;
    const qint64 thumbId = m_thumbId->text().toLongLong(&idOk);
    // Worked case: a thumb id that is not a number puts the main recordset on its first disc. So
    // does a Find that succeeds but ends past the last row. A failed Find leaves the recordset
    // where it was.
    if (!idOk || (main.Find(QStringLiteral("id = %1").arg(thumbId)).isOk() && main.IsEOF()))
        main.MoveFirst().ignore();
    ShowDVD();
}

void MainWindow::ShowMenu() {
    // The slide show stops and the thumbnails hide before the menu opens.
    stopSlideShow();
    m_thumbs->hide();
    m_dialogs.dvdMenu();
}

void MainWindow::ShowTotalValue() {
    // The whole collection, whatever the selection shown.
    const Result<QVariant> sum = Selection::CompleteList().sumOfPrices(m_catalogue.workRecordset(),
                                                                       m_catalogue.connection());
    // The sum runs on the work result set, so the main recordset keeps its row; a failed sum is
    // reported and nothing is shown.
    if (!sum) {
        ShowError(sum.error().number, sum.error().description);
        return;
    }
    ShowInfo(TotalValueText(*sum));
}

void MainWindow::runQuickFilter(const Selection& selection) {
    // In the thumbnail view the filter fills a page. In the normal view it shows the first disc
    // and opens the DVD menu on the new list.
    if (isThumbView()) {
        FillThumbPage(true, selection).ignore();
        return;
    }
    ShowDVD(selection);
    ShowMenu();
}

void MainWindow::keyPressEvent(QKeyEvent* event) {
    // The key handler is told the view, the remote setting, whether the slide show runs, and the
    // caption. Keys it turns into no action go on to QMainWindow.
    const KeyContext context{isThumbView() ? MainView::Thumbnail : MainView::Normal,
                             setting::Remote.read(), isSlideShowRunning(), windowTitle()};
    const KeyCommand command =
        m_keys.keyDown(KeyStrokeFromQt(event->key()), event->modifiers(), context);
    if (command.action == KeyAction::None) {
        QMainWindow::keyPressEvent(event);
        return;
    }
    runKeyCommand(command);
}

void MainWindow::runKeyCommand(const KeyCommand& command) {
    switch (command.action) {
        case KeyAction::PrevDVD:
            PrevDVD(command.keyCode);
            break;
        case KeyAction::NextDVD:
            NextDVD(command.keyCode);
            break;
        case KeyAction::ShowFirst:
            ShowFirst();
            break;
        case KeyAction::ShowLast:
            ShowLast();
            break;
        case KeyAction::SynopsisToStart:
            m_tSynop->moveCursor(QTextCursor::Start);
            break;
        case KeyAction::SynopsisToEnd:
            m_tSynop->moveCursor(QTextCursor::End);
            break;
        case KeyAction::ShowThumbView:
            ShowThumbView();
            break;
        case KeyAction::ShowNormalView:
            ShowNormalView();
            break;
        case KeyAction::ShowCompleteList:
            if (isThumbView())
                FillThumbPage(true, Selection::CompleteList()).ignore();
            else
                ShowDVD(Selection::CompleteList());
            break;
        case KeyAction::StopSlideShow:
        case KeyAction::PauseSlideShow:
            stopSlideShow();
            break;
        case KeyAction::ResumeSlideShow:
            m_timer1->start();  // with the interval it had
            break;
        case KeyAction::TypeAhead:
            if (isThumbView()) {
                thumbs::ShownSelection shown = shownSelection();
                showThumbStep(m_thumbs->pager().TypeAhead(command.searchText, shown), shown);
            } else {
                // A failed search is ignored, and the current row is redrawn either way.
                TypeAheadFind(m_catalogue.mainRecordset(), m_selection.current(),
                              m_catalogue.connection(), command.searchText, MainView::Normal)
                    .status()
                    .ignore();
                ShowDVD();
            }
            break;
        case KeyAction::OpenDVDMenu:
            m_dialogs.dvdMenu();
            break;
        case KeyAction::FindTrailers:
            runCommand(m_dialogs.trailers);
            break;
        case KeyAction::OpenAdditionalInfo:
            m_dialogs.additionalInfo();
            break;
        case KeyAction::OpenSlideShow:
            m_dialogs.slideShow();
            break;
        case KeyAction::DeleteDVD:
            runCommand(m_dialogs.deleteDisc);
            break;
        case KeyAction::OpenSettings:
            runCommand(m_dialogs.settings);
            break;
        case KeyAction::OpenSearch:
            runCommand(m_dialogs.search);
            break;
        case KeyAction::CheckOutIn:
            runCommand(m_dialogs.checkOutIn);
            break;
        case KeyAction::OpenHistory:
            runCommand(m_dialogs.history);
            break;
        case KeyAction::OpenPrint:
            runCommand(m_dialogs.print);
            break;
        default:
            // The windows the other remote buttons open arrive with their own parts of the
            // program.
            break;
    }
}

// Widens the selection in the cast box to the whole name around it, marks it and filters on it. An
// empty name does nothing.
void MainWindow::filterOnCastName() {
    QTextCursor cursor = m_tStar2->textCursor();
    const QString text = m_tStar2->toPlainText();
    const auto [start, length] = WidenToEntry(text, cursor.selectionStart(),
                                              cursor.selectionEnd() - cursor.selectionStart());
    cursor.setPosition(start);
    cursor.setPosition(start + length, QTextCursor::KeepAnchor);
    m_tStar2->setTextCursor(cursor);
    const QString name = text.mid(start, length);
    if (name.isEmpty()) return;
    runQuickFilter(CastFilter(name));
}

void MainWindow::vis(bool visible) {
    // Nothing changes when the controls are already in the wanted state. m_controlsVisible is also
    // what showEmptyHint uses when it brings fields back.
    if (visible == m_controlsVisible) return;
    m_controlsVisible = visible;
    const QList<QWidget*> controls = {
        m_bkgrnd, m_cover,   m_cmdPrev, m_cmdMenu, m_cmdNext, m_cmdInfo, m_cmdTrail,
        m_title,  m_titleSb, m_titleSo, m_lYear,   m_tYear,   m_lRating, m_tRating,
        m_lRun,   m_tRun,    m_lRatio,  m_tRatio,  m_lStar,   m_tStar,   m_tStar2,
        m_lDir,   m_tDir,    m_lSynop,  m_tSynop,  m_tLib};
    // The printer-friendly look keeps its buttons and background hidden while the window
    // lays itself out again.
    const QList<QWidget*> printHidden = m_printLook ? hiddenForPrint() : QList<QWidget*>();
    for (QWidget* w : controls) w->setVisible(visible && !printHidden.contains(w));
}

void MainWindow::closeEvent(QCloseEvent* event) {
    // The placement is saved while the window still has its geometry, and before the catalogue
    // closes.
    SaveWindowPlacement(*this, placement::MainWindow);
    m_catalogue.close();
    event->accept();
    // Every other window goes with the main window, the most recent first.
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (auto it = windows.rbegin(); it != windows.rend(); ++it)
        if (*it != this && (*it)->isVisible()) (*it)->close();
}

void MainWindow::resizeEvent(QResizeEvent* event) {
    // The restored shape is kept first, then FrmResize lays out for the size that results.
    QMainWindow::resizeEvent(event);
    keepRestoredShape();
    FrmResize();
}

void MainWindow::keepRestoredShape() {
    // m_shaping stops the resize and move below from running this again through resizeEvent. A
    // maximised, minimised or full-screen window is left alone.
    if (m_shaping ||
        (windowState() & (Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen)))
        return;
    // A restored window keeps the screen's shape (16:10 or 4:3) and a least width; the
    // user's resizing only chooses the width. It stays wholly on its screen, scaled down in
    // its shape where the screen is too small for it.
    const qreal twipsPerPixelX = 1440.0 / std::max(logicalDpiX(), 1);
    const qreal twipsPerPixelY = 1440.0 / std::max(logicalDpiY(), 1);
    const QRect frame = frameGeometry();
    const QRect screenArea = AvailableScreenArea(frame);
    const mainlayout::WindowShape shape = mainlayout::RestoredWindowShape(
        qRound(frame.width() * twipsPerPixelX), setting::Screen.read(),
        QSize(qFloor(screenArea.width() * twipsPerPixelX),
              qFloor(screenArea.height() * twipsPerPixelY)));
    // The shape comes back in twips and is turned into pixels by the same factors.
    const QSize outer(qRound(shape.width / twipsPerPixelX), qRound(shape.height / twipsPerPixelY));
    const QRect shaped = FitInside(QRect(frame.topLeft(), outer), screenArea);
    // A frame already in shape and inside its screen is not touched.
    if (shaped == frame) return;
    m_shaping = true;
    // resize takes the client size, so the border and title bar (frame size less client size) are
    // taken off the outer size.
    resize(outer - (frame.size() - size()));
    move(shaped.topLeft());
    m_shaping = false;
}

// Layout runs again when the window shows and, through changeEvent, whenever its state changes
// between maximised, minimised and restored.
void MainWindow::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    FrmResize();
}

void MainWindow::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange) FrmResize();
}
