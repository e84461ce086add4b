/*
 * A fixed-size skinned dialog that gathers search criteria, turns them into a Selection through
 * ComposeSearch, opens the matching rows and hands them to the main window. The constructor's
 * order matters: controls are built and placed, then skinned, then the owner and genre lists are
 * filled, then the interplay signals are connected, and last the defaults are set. Once connected,
 * touching any input ticks its criterion box and unticks "All DVDs", while ticking "All DVDs"
 * unticks every criterion. On OK, criteria() copies every control into a SearchCriteria; a refusal
 * or an empty result shows a message and keeps the window open, and otherwise the found rows go to
 * the main window and the dialog is accepted.
 */
#include "search/ui/searchwindow.h"

#include "catalogue/referencelists.h"
#include "mainwin/ui/mainwindow.h"
#include "shell/placement.h"
#include "shell/services.h"
#include "shell/settingnames.h"
#include "shell/settings.h"
#include "shell/ui/remotekeys.h"
#include "shell/ui/windowplacement.h"
#include "skins/colorfile.h"
#include "skins/skinstate.h"
#include "skins/ui/dialogcontrols.h"
#include "skins/ui/dialogskin.h"
#include "skins/ui/skinnedbutton.h"
#include "store/catalogue.h"
#include "store/recordset.h"

#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QSpinBox>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStylePainter>

#include <tuple>

// A check box whose caption has a gap for a control that stands in it: the run of blanks
// between the caption's first and last word is drawn as a space of the gap's width.
class GapCheckBox final : public QCheckBox {
public:
    GapCheckBox(const QString& caption, QWidget* parent) : QCheckBox(caption, parent) {}

    // updateGeometry is needed because sizeHint depends on m_gap, and update repaints the words at
    // their new places.
    void setGap(int pixels) {
        m_gap = pixels;
        updateGeometry();
        update();
    }
    // Where the gap starts, in the box's own coordinates.
    int gapLeft() const { return textRect().left() + fontMetrics().horizontalAdvance(before()); }

    // The width the blanks take is measured and replaced by the gap. For example, if the whole
    // caption is 200 px wide and its two words are 90 px together, the blanks take 110 px; with
    // the 88 px gap that placeTrailerChoice sets, the hint is 22 px narrower than a plain check
    // box's.
    QSize sizeHint() const override {
        const QSize box = QCheckBox::sizeHint();
        const int blanks = fontMetrics().horizontalAdvance(text()) -
                           fontMetrics().horizontalAdvance(before() + after());
        return {box.width() - blanks + m_gap, box.height()};
    }

protected:
    // The style draws the indicator and focus with no text, and the two words are drawn by hand:
    // the first at the contents' left, the last starting m_gap pixels past gapLeft. Passing
    // isEnabled() lets the style grey the words when the box is disabled.
    void paintEvent(QPaintEvent*) override {
        QStylePainter painter(this);
        QStyleOptionButton option;
        initStyleOption(&option);
        option.text.clear();  // the indicator and focus alone; the words follow
        painter.drawControl(QStyle::CE_CheckBox, option);
        QRect words = textRect();
        const auto draw = [&](const QString& word) {
            style()->drawItemText(&painter, words, Qt::AlignLeft | Qt::AlignVCenter, palette(),
                                  isEnabled(), word, QPalette::WindowText);
        };
        draw(before());
        words.setLeft(gapLeft() + m_gap);
        draw(after());
    }

private:
    // This is the rectangle the style would have drawn the caption in, so the hand-drawn words sit
    // where a normal check box puts its text.
    QRect textRect() const {
        QStyleOptionButton option;
        initStyleOption(&option);
        return style()->subElementRect(QStyle::SE_CheckBoxContents, &option, this);
    }
    // The first word is the text before the first blank, and after() is the text after the last
    // blank. Any words in between are not drawn.
    QString before() const { return text().section(QLatin1Char(' '), 0, 0); }
    QString after() const { return text().section(QLatin1Char(' '), -1); }

    // This is zero until setGap is called; with zero, the last word is drawn straight after the
    // first.
    int m_gap = 0;
};

namespace {

// The window is always this size, in twips.
constexpr int kWidthTwips = 7900;
constexpr int kHeightTwips = 7800;

// Places in pixels, inside the skinned frame or inside a frame.
constexpr int kMargin = 8;
constexpr int kRow = 22;
constexpr int kInputLeft = 122;  // where the inputs start, right of the criterion boxes
constexpr int kFrameInset = 4;
constexpr QSize kButton(81, 27);
constexpr int kUpDownWidth = 18;
constexpr int kTrailerChoiceWidth = 78;
// The margin is kept on each side of the trailer list inside the gap, so the gap is 78 + 2 × 5 =
// 88 px.
constexpr int kTrailerChoiceMargin = 5;

// This is the range of the year up-downs. Their value can never go outside it, though the year
// text boxes accept anything typed.
constexpr int kFirstYear = 1910;
constexpr int kLastYear = 3000;
// By default, the purchase dates run from this many days before today up to today.
constexpr int kDefaultDays = 14;

// With an empty tip, the box shows no tooltip.
QCheckBox* makeBox(const QString& name, const QString& caption, QWidget* parent,
                   const QString& tip = {}) {
    auto* box = new QCheckBox(caption, parent);
    box->setObjectName(name);
    box->setToolTip(tip);
    return box;
}

QComboBox* makeList(const QString& name, const QStringList& entries, QWidget* parent) {
    auto* box = new QComboBox(parent);
    box->setObjectName(name);
    box->addItems(entries);
    return box;
}

QLineEdit* makeTextBox(const QString& name, QWidget* parent) {
    auto* box = new QLineEdit(parent);
    box->setObjectName(name);
    return box;
}

// An up-down button for a year box: only its arrows show, and its value is its own.
QSpinBox* makeUpDown(const QString& name, QWidget* parent) {
    auto* upDown = new QSpinBox(parent);
    upDown->setObjectName(name);
    upDown->setRange(kFirstYear, kLastYear);
    upDown->setSingleStep(1);
    // The spin box's own text field is hidden so that only the arrows show. connectInterplay
    // copies each new value into txtFrom or txtTo. If no line edit is found, nothing is hidden.
    if (auto* text = upDown->findChild<QLineEdit*>()) text->hide();
    return upDown;
}

QDateEdit* makeDatePicker(const QString& name, QWidget* parent) {
    auto* picker = new QDateEdit(parent);
    picker->setObjectName(name);
    picker->setCalendarPopup(true);
    return picker;
}

}  // namespace

// fillLists runs before connectInterplay, so ticking off each new genre item does not yet tick the
// Genre box. connectInterplay runs before setDefaults, so the defaults' change signals tick
// criteria, and the final tick of "All DVDs" clears them. placeControls, called inside
// createControls, sets the genre grid size that fillLists gives each item.
SearchWindow::SearchWindow(MainWindow& main, Catalogue& catalogue)
    : SkinnedDialog(&main, QStringLiteral("frmSearch"), placement::Search, Frame::Standard),
      m_main(main),
      m_catalogue(catalogue) {
    setWindowTitle(QStringLiteral("Search DVDs"));
    MakeFixedSizeDialog(*this, kWidthTwips, kHeightTwips);
    createControls();
    applySkin();
    fillLists();
    connectInterplay();
    setDefaults();
}

void SearchWindow::createControls() {
    createCriteria();
    createInputs();

    // The pair returned is unpacked into the two button members, and OK runs okClicked. applySkin,
    // called later, passes these buttons to skin.
    std::tie(m_cmdOK, m_cmdCancel) = MakeOkCancel(*this, [this] { okClicked(); });

    // The window's own keys, and those its controls leave, go to the remote too.
    useRemoteKeys(
        {this, m_txtSrch, m_cbOwner, m_cbLike, m_cbText, m_DTFrom, m_DTTo, m_txtFrom, m_txtTo});
    // Placing comes last, because every control placed here must already exist.
    placeControls();
}

void SearchWindow::createCriteria() {
    m_oAll = makeBox(QStringLiteral("oAll"), QStringLiteral("All DVDs  (Remove Filter)"), this);
    m_oOut = makeBox(QStringLiteral("oOut"), QStringLiteral("Checked Out"), this,
                     QStringLiteral("Currently Checked Out"));
    m_oBestPic = makeBox(QStringLiteral("oBestPic"), QStringLiteral("Best Picture"), this,
                         QStringLiteral("Academy Award Winner - Best Picture"));
    // cWith stands in the gap of the caption.
    m_oTrail = new GapCheckBox(QStringLiteral("DVDs                   Trailers"), this);
    m_oTrail->setObjectName(QStringLiteral("oTrail"));
    m_oOwner = makeBox(QStringLiteral("oOwner"), QStringLiteral("Owner:"), this);
    m_fYear = new QFrame(this);
    m_fYear->setObjectName(QStringLiteral("fYear"));
    // The year, date, genre and text criterion boxes are children of their frames, so
    // placeControls gives them frame-relative positions.
    m_oYear = makeBox(QStringLiteral("oYear"), QStringLiteral("Year:"), m_fYear);
    m_fDate = new QFrame(this);
    m_fDate->setObjectName(QStringLiteral("fDate"));
    m_oDate = makeBox(QStringLiteral("oDate"), QStringLiteral("Purchase Date:"), m_fDate);
    m_oRate = makeBox(QStringLiteral("oRate"), QStringLiteral("MPAA Rating:"), this);
    m_oStar = makeBox(QStringLiteral("oStar"), QStringLiteral("Star Rating:"), this);
    m_fGenre = new QFrame(this);
    m_fGenre->setObjectName(QStringLiteral("fGenre"));
    m_oGenre = makeBox(QStringLiteral("oGenre"), QStringLiteral("Genre:"), m_fGenre);
    m_fString = new QFrame(this);
    m_fString->setObjectName(QStringLiteral("fString"));
    m_oString = makeBox(QStringLiteral("oString"), QStringLiteral("By:"), m_fString);
    // These are every criterion box except m_oAll. The list drives both the "All DVDs" interplay
    // and the heading colour in applySkin.
    m_criteria = {m_oOut,  m_oBestPic, m_oTrail, m_oOwner, m_oYear,
                  m_oDate, m_oRate,    m_oStar,  m_oGenre, m_oString};
    for (QFrame* frame : {m_fYear, m_fDate, m_fGenre, m_fString})
        frame->setFrameShape(QFrame::StyledPanel);
}

void SearchWindow::createInputs() {
    // criteria() reads index 1 as Without, and any other index as With.
    m_cWith = makeList(QStringLiteral("cWith"), {QStringLiteral("with"), QStringLiteral("without")},
                       this);
    m_cbOwner = makeList(QStringLiteral("cbOwner"), {}, this);
    // The owner can be typed as well as picked. NoInsert keeps typed text out of the list, and
    // criteria() reads currentText either way.
    m_cbOwner->setEditable(true);
    m_cbOwner->setInsertPolicy(QComboBox::NoInsert);

    m_txtFrom = makeTextBox(QStringLiteral("txtFrom"), m_fYear);
    m_uFrom = makeUpDown(QStringLiteral("uFrom"), m_fYear);
    m_lYearTo = MakeLabel(QStringLiteral("lYearTo"), QStringLiteral("To"), m_fYear);
    m_txtTo = makeTextBox(QStringLiteral("txtTo"), m_fYear);
    m_uTo = makeUpDown(QStringLiteral("uTo"), m_fYear);

    m_DTFrom = makeDatePicker(QStringLiteral("DTFrom"), m_fDate);
    m_lDateTo = MakeLabel(QStringLiteral("lDateTo"), QStringLiteral("To"), m_fDate);
    m_DTTo = makeDatePicker(QStringLiteral("DTTo"), m_fDate);

    m_kG = makeBox(QStringLiteral("kG"), QStringLiteral("G"), this);
    m_kPG = makeBox(QStringLiteral("kPG"), QStringLiteral("PG"), this);
    m_kPG13 = makeBox(QStringLiteral("kPG13"), QStringLiteral("PG-13"), this);
    m_kR = makeBox(QStringLiteral("kR"), QStringLiteral("R"), this);
    m_kNC = makeBox(QStringLiteral("kNC"), QStringLiteral("NC17"), this);
    m_kNR = makeBox(QStringLiteral("kNR"), QStringLiteral("NR"), this);
    m_kOther = makeBox(QStringLiteral("kOther"), QStringLiteral("Other"), this);
    m_tOther = makeTextBox(QStringLiteral("tOther"), this);
    // Box n is captioned with n, so each box's index in m_stars equals its star count, and
    // criteria() copies them to starBoxes by that index.
    for (int stars = 0; stars < static_cast<int>(m_stars.size()); ++stars)
        m_stars[static_cast<size_t>(stars)] =
            makeBox(QStringLiteral("k%1").arg(stars), QString::number(stars), this);

    m_lGenre = new QListWidget(m_fGenre);
    m_lGenre->setObjectName(QStringLiteral("lGenre"));
    m_lGenre->setFlow(QListView::LeftToRight);  // two columns, read row by row
    m_lGenre->setWrapping(true);
    m_lGenre->setResizeMode(QListView::Adjust);
    m_lGenre->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Because the vertical scroll bar is always shown, the room left for the two columns does not
    // change, and placeControls subtracts the bar's width once.
    m_lGenre->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    ShowNamesDistinct(*m_lGenre);

    m_cbText = makeList(QStringLiteral("cbText"), {}, m_fString);
    // criteria() casts the current index straight to SearchField, so this order must match the
    // enumerators' order.
    for (SearchField field :
         {SearchField::ActorActress, SearchField::Director, SearchField::Notes,
          SearchField::Synopsis, SearchField::SpecialFeatures, SearchField::Title})
        m_cbText->addItem(SearchFieldText(field));
    m_cbLike = makeList(QStringLiteral("cbLike"),
                        {LikeModeText(LikeMode::Like), LikeModeText(LikeMode::NotLike)}, m_fString);
    m_txtSrch = makeTextBox(QStringLiteral("txtSrch"), m_fString);

    QStringList sortKeys;
    // criteria() casts the Sort By index to SortKey, so this list must keep the enumerators'
    // order.
    for (SortKey key : {SortKey::Title, SortKey::LibraryId, SortKey::PurchaseDate, SortKey::Year,
                        SortKey::StarRating})
        sortKeys << SortKeyText(key);
    m_lSort = MakeLabel(QStringLiteral("lSort"), QStringLiteral("Sort By:"), this);
    m_cbSort = makeList(QStringLiteral("cbSort"), sortKeys, this);
    m_lSort2 = MakeLabel(QStringLiteral("lSort2"), QStringLiteral("Then By:"), this);
    // The leading empty entry means "no second key". criteria() subtracts one from the other
    // indexes, so index 2 gives the second key in sortKeys.
    m_cbSort2 = makeList(QStringLiteral("cbSort2"), QStringList{QString()} + sortKeys, this);
}

void SearchWindow::connectInterplay() {
    // Clicking a criterion box, on or off, leaves "All DVDs".
    for (QCheckBox* criterion : m_criteria)
        connect(criterion, &QAbstractButton::clicked, this, [this] { m_oAll->setChecked(false); });
    // Ticking "All DVDs" clears the criteria; their inputs keep their values.
    connect(m_oAll, &QAbstractButton::toggled, this, [this](bool on) {
        // Only a tick clears the criteria; unticking "All DVDs" leaves the criterion boxes as they
        // are.
        if (!on) return;
        // setChecked emits toggled but not clicked, so clearing here does not run the "leave All
        // DVDs" handlers.
        for (QCheckBox* criterion : m_criteria) criterion->setChecked(false);
    });
    // Clicking Best Picture, whether to tick or untick it, sets Sort By to Year.
    connect(m_oBestPic, &QAbstractButton::clicked, this,
            [this] { m_cbSort->setCurrentText(SortKeyText(SortKey::Year)); });

    // activated fires only for the user's own choice, so setDefaults' setCurrentIndex calls tick
    // nothing. textChanged and dateChanged, by contrast, also fire for text and dates set in code.
    connect(m_cWith, &QComboBox::activated, this, [this] { tick(m_oTrail); });
    connect(m_cbOwner, &QComboBox::activated, this, [this] { tick(m_oOwner); });
    for (QLineEdit* year : {m_txtFrom, m_txtTo})
        connect(year, &QLineEdit::textChanged, this, [this] { tick(m_oYear); });
    // The arrows write their own value into the box; what is typed there is not read back.
    connect(m_uFrom, &QSpinBox::valueChanged, this, [this](int value) {
        // "All DVDs" is unticked directly here; the year box is ticked by the textChanged that the
        // next line's setText causes.
        m_oAll->setChecked(false);
        m_txtFrom->setText(QString::number(value));
    });
    connect(m_uTo, &QSpinBox::valueChanged, this, [this](int value) {
        m_oAll->setChecked(false);
        m_txtTo->setText(QString::number(value));
    });
    for (QDateEdit* date : {m_DTFrom, m_DTTo})
        connect(date, &QDateEdit::dateChanged, this, [this] { tick(m_oDate); });
    for (QCheckBox* rating : {m_kG, m_kPG, m_kPG13, m_kR, m_kNC, m_kNR, m_kOther})
        connect(rating, &QAbstractButton::clicked, this, [this] { tick(m_oRate); });
    for (QCheckBox* stars : m_stars)
        connect(stars, &QAbstractButton::clicked, this, [this] { tick(m_oStar); });
    // Mouse presses on the list reach its viewport, not the list itself. Any press there, even one
    // that does not change an item, ticks the Genre box.
    m_lGenre->viewport()->installEventFilter(this);
    // itemChanged fires when a check state changes, which also covers checks toggled from the
    // keyboard.
    connect(m_lGenre, &QListWidget::itemChanged, this, [this] { tick(m_oGenre); });
    for (QComboBox* list : {m_cbText, m_cbLike})
        connect(list, &QComboBox::activated, this, [this] { tick(m_oString); });
    // Only a mouse press in the search text box ticks the text criterion; typing there does not,
    // as textChanged is not connected.
    m_txtSrch->installEventFilter(this);
}

void SearchWindow::tick(QCheckBox* criterion) {
    criterion->setChecked(true);
    m_oAll->setChecked(false);
}

// The press is never consumed: it is passed on after the tick, so the list or text box still
// handles it.
bool SearchWindow::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonPress) {
        if (watched == m_lGenre->viewport())
            tick(m_oGenre);
        else if (watched == m_txtSrch)
            tick(m_oString);
    }
    return SkinnedDialog::eventFilter(watched, event);
}

// The at helper shifts only the dialog's direct children by the contents' top-left corner.
// Children of a frame keep frame-relative positions, and negative sizes become zero.
void SearchWindow::placeControls() {
    const QRect inner = contentsRect();
    const int width = inner.width();
    const auto at = [&](QWidget* widget, int left, int top, int w, int h) {
        widget->setGeometry(
            QRect(left, top, std::max(w, 0), std::max(h, 0))
                .translated(widget->parentWidget() == this ? inner.topLeft() : QPoint()));
    };
    // Frames start 8 − 4 = 4 px in, so boxes set 4 px inside a frame line up with unframed boxes
    // at 8 px. In the same way, inputLeft 118 + 4 lands on column 122.
    const int frameWidth = width - 2 * (kMargin - kFrameInset);
    const int frameLeft = kMargin - kFrameInset;
    const int inputLeft = kInputLeft - frameLeft;  // the same column inside a frame
    const int frameHeight = kRow + 2 * kFrameInset;

    // Rows from the top; a row of boxes takes kStep, a frame its height and a gap.
    int top = 4;
    // nextRow returns the current row's top and moves top down by the height given.
    const auto nextRow = [&top](int height) {
        const int rowTop = top;
        top += height;
        return rowTop;
    };
    constexpr int kStep = 24;
    constexpr int kFrameGap = 4;

    at(m_oAll, kMargin, nextRow(kStep), 260, kRow);
    int row = nextRow(kStep);
    at(m_oOut, kMargin, row, kInputLeft - kMargin, kRow);
    at(m_oBestPic, kInputLeft + 40, row, 160, kRow);
    at(m_oTrail, kMargin, nextRow(kStep), 300, kRow);
    row = nextRow(kStep);
    at(m_oOwner, kMargin, row, kInputLeft - kMargin, kRow);
    at(m_cbOwner, kInputLeft, row, 220, kRow);

    at(m_fYear, frameLeft, nextRow(frameHeight + kFrameGap), frameWidth, frameHeight);
    at(m_oYear, kFrameInset, kFrameInset, inputLeft - kFrameInset, kRow);
    at(m_txtFrom, inputLeft, kFrameInset, 56, kRow);
    at(m_uFrom, inputLeft + 56, kFrameInset, kUpDownWidth, kRow);
    at(m_lYearTo, inputLeft + 84, kFrameInset, 28, kRow);
    at(m_txtTo, inputLeft + 112, kFrameInset, 56, kRow);
    at(m_uTo, inputLeft + 168, kFrameInset, kUpDownWidth, kRow);

    at(m_fDate, frameLeft, nextRow(frameHeight + kFrameGap), frameWidth, frameHeight);
    at(m_oDate, kFrameInset, kFrameInset, inputLeft - kFrameInset, kRow);
    at(m_DTFrom, inputLeft, kFrameInset, 110, kRow);
    at(m_lDateTo, inputLeft + 120, kFrameInset, 28, kRow);
    at(m_DTTo, inputLeft + 148, kFrameInset, 110, kRow);

    row = nextRow(kStep);
    at(m_oRate, kMargin, row, kInputLeft - kMargin, kRow);
    const std::pair<QCheckBox*, int> ratings[] = {{m_kG, 42}, {m_kPG, 48}, {m_kPG13, 64},
                                                  {m_kR, 40}, {m_kNC, 60}, {m_kNR, 48}};
    // Each rating box follows the last with a 4 px gap, so G, PG, PG-13, R, NC17 and NR start at
    // 122, 168, 220, 288, 332 and 396. Other goes on the next row.
    int left = kInputLeft;
    for (const auto& [box, boxWidth] : ratings) {
        at(box, left, row, boxWidth, kRow);
        left += boxWidth + 4;
    }
    row = nextRow(kStep);
    at(m_kOther, kInputLeft, row, 60, kRow);
    at(m_tOther, kInputLeft + 64, row, 150, kRow);

    row = nextRow(kStep);
    at(m_oStar, kMargin, row, kInputLeft - kMargin, kRow);
    // The star boxes are 46 px apart, so box 0 starts at 122 and box 5 at 352.
    for (size_t stars = 0; stars < m_stars.size(); ++stars)
        at(m_stars[stars], kInputLeft + static_cast<int>(stars) * 46, row, 42, kRow);

    // The genre list takes the frame's width, so that long names show whole.
    constexpr int kGenreRows = 6;
    constexpr int kGenreRowHeight = 18;
    // The list starts 4 + 22 + 4 = 30 px into the frame, below the Genre box. It is 6 × 18 + 4 =
    // 112 px high, so the frame is 30 + 112 + 4 = 146 px high.
    const int listTop = kFrameInset + kRow + 4;
    const int listHeight = kGenreRows * kGenreRowHeight + 4;
    const int genreHeight = listTop + listHeight + kFrameInset;
    at(m_fGenre, frameLeft, nextRow(genreHeight + kFrameGap), frameWidth, genreHeight);
    at(m_oGenre, kFrameInset, kFrameInset, inputLeft - kFrameInset, kRow);
    const int listWidth = frameWidth - 2 * kFrameInset;
    at(m_lGenre, kFrameInset, listTop, listWidth, listHeight);
    const int scrollBar = m_lGenre->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    // Each cell is half the width left after the scroll bar and 6 px. For example, a 500 px list
    // with a 16 px bar gives 239 px cells.
    m_lGenre->setGridSize(QSize((listWidth - scrollBar - 6) / 2, kGenreRowHeight));

    at(m_fString, frameLeft, nextRow(frameHeight + kFrameGap), frameWidth, frameHeight);
    // The text row uses its own columns rather than inputLeft, and the search box takes whatever
    // width is left in the frame.
    at(m_oString, kFrameInset, kFrameInset, 50, kRow);
    at(m_cbText, 56, kFrameInset, 132, kRow);
    at(m_cbLike, 192, kFrameInset, 84, kRow);
    at(m_txtSrch, 280, kFrameInset, frameWidth - 280 - kFrameInset, kRow);

    row = nextRow(kStep);
    at(m_lSort, kMargin, row, 60, kRow);
    at(m_cbSort, kMargin + 62, row, 130, kRow);
    at(m_lSort2, kMargin + 210, row, 62, kRow);
    at(m_cbSort2, kMargin + 274, row, 130, kRow);

    // The buttons sit at the bottom right: Cancel is one margin in from the edge, and OK is one
    // button width and one margin further left.
    const int buttonTop = inner.height() - kButton.height() - kMargin;
    at(m_cmdOK, width - 2 * (kButton.width() + kMargin), buttonTop, kButton.width(),
       kButton.height());
    at(m_cmdCancel, width - kButton.width() - kMargin, buttonTop, kButton.width(),
       kButton.height());
    // This runs last because gapLeft depends on the trailer box's final geometry.
    placeTrailerChoice();
}

void SearchWindow::placeTrailerChoice() {
    // cWith's left edge is the box's x plus gapLeft plus the 5 px margin, on the same row. raise
    // puts it above the check box, which spans the gap beneath it.
    m_oTrail->setGap(kTrailerChoiceWidth + 2 * kTrailerChoiceMargin);
    m_cWith->setGeometry(m_oTrail->x() + m_oTrail->gapLeft() + kTrailerChoiceMargin, m_oTrail->y(),
                         kTrailerChoiceWidth, kRow);
    m_cWith->raise();
}

void SearchWindow::applySkin() {
    // skin yields the heading, text and background colours. paint turns on autoFillBackground so
    // that the Window colour actually fills each control.
    const auto [heading, text, back] = skin({m_cmdOK, m_cmdCancel});
    const auto paint = [&back](QWidget* control, const QColor& fore) {
        SetPaletteRole(control, QPalette::WindowText, fore);
        SetPaletteRole(control, QPalette::Window, back);
        control->setAutoFillBackground(true);
    };
    paint(m_oAll, heading);
    for (QCheckBox* criterion : m_criteria) paint(criterion, heading);
    for (QLabel* label : {m_lSort, m_lSort2, m_lYearTo, m_lDateTo}) paint(label, heading);
    for (QCheckBox* rating : {m_kG, m_kPG, m_kPG13, m_kR, m_kNC, m_kNR, m_kOther})
        paint(rating, text);
    for (QCheckBox* stars : m_stars) paint(stars, text);
    for (QFrame* frame : {m_fYear, m_fDate, m_fGenre, m_fString}) {
        SetPaletteRole(frame, QPalette::Window, back);
        frame->setAutoFillBackground(true);
    }
    SetPaletteRole(m_lGenre, QPalette::Text, text);
    SetPaletteRole(m_lGenre, QPalette::Base, back);
    for (QDateEdit* picker : {m_DTFrom, m_DTTo}) SkinCalendar(*picker, heading);
}

// The owners and the genres are read separately: an owner error does not stop the genres from
// loading. A genre error returns early, and since it is the last step, nothing else is skipped.
void SearchWindow::fillLists() {
    // A list that cannot be read is reported; the window opens with what was filled.
    const Result<std::vector<ReferenceEntry>> owners = ReadOwners(m_catalogue);
    if (!owners) {
        ShowError(owners.error().number, owners.error().description);
    } else {
        for (const ReferenceEntry& owner : *owners) m_cbOwner->addItem(owner.name);
        // The first owner becomes the default owner when there is none yet.
        if (setting::DefOwner.read().isEmpty() && !owners->empty())
            setting::DefOwner.write(owners->front().name);
    }
    // On the editable list, this shows the default owner even if that name is not among the
    // entries.
    m_cbOwner->setCurrentText(setting::DefOwner.read());

    const Result<std::vector<ReferenceEntry>> genres = ReadGenres(m_catalogue);
    if (!genres) return ShowError(genres.error().number, genres.error().description);
    for (const ReferenceEntry& genre : *genres) {
        auto* item = new QListWidgetItem(genre.name, m_lGenre);
        // Without ItemIsSelectable, items cannot be selected; a click only changes the check.
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
        // The grid size is set by placeControls, which has already run, so each item fills exactly
        // one cell.
        item->setSizeHint(m_lGenre->gridSize());
    }
}

// The year range becomes last year to this year, and the purchase range the last kDefaultDays
// days.
void SearchWindow::setDefaults() {
    const QDate today = QDate::currentDate();
    m_cWith->setCurrentIndex(0);
    m_uFrom->setValue(today.year() - 1);
    m_uTo->setValue(today.year());
    m_txtFrom->setText(QString::number(today.year() - 1));
    m_txtTo->setText(QString::number(today.year()));
    m_DTFrom->setDate(today.addDays(-kDefaultDays));
    m_DTTo->setDate(today);
    m_cbText->setCurrentIndex(0);
    m_cbLike->setCurrentIndex(0);
    m_cbSort->setCurrentIndex(0);
    // Index −1 shows nothing; criteria() treats it, like the empty entry 0, as no second key.
    m_cbSort2->setCurrentIndex(-1);
    // Last, so that the window always opens with only "All DVDs" ticked.
    m_oAll->setChecked(true);
}

SearchCriteria SearchWindow::criteria() const {
    SearchCriteria c;
    c.all = m_oAll->isChecked();
    c.checkedOut = m_oOut->isChecked();
    c.bestPicture = m_oBestPic->isChecked();
    c.trailers = m_oTrail->isChecked();
    c.trailerChoice = m_cWith->currentIndex() == 1 ? TrailerChoice::Without : TrailerChoice::With;
    c.owner = m_oOwner->isChecked();
    c.ownerText = m_cbOwner->currentText();
    c.year = m_oYear->isChecked();
    c.yearFrom = m_txtFrom->text();
    c.yearTo = m_txtTo->text();
    c.purchased = m_oDate->isChecked();
    c.purchasedFrom = m_DTFrom->date();
    c.purchasedTo = m_DTTo->date();
    c.rating = m_oRate->isChecked();
    c.ratingG = m_kG->isChecked();
    c.ratingPG = m_kPG->isChecked();
    c.ratingPG13 = m_kPG13->isChecked();
    c.ratingR = m_kR->isChecked();
    c.ratingNC17 = m_kNC->isChecked();
    c.ratingNR = m_kNR->isChecked();
    c.ratingOther = m_kOther->isChecked();
    c.otherRating = m_tOther->text();
    c.stars = m_oStar->isChecked();
    for (size_t stars = 0; stars < m_stars.size(); ++stars)
        c.starBoxes[stars] = m_stars[stars]->isChecked();
    c.genre = m_oGenre->isChecked();
    for (int i = 0; i < m_lGenre->count(); ++i)
        if (m_lGenre->item(i)->checkState() == Qt::Checked) c.genres << m_lGenre->item(i)->text();
    c.text = m_oString->isChecked();
    // With no current entry, index −1 becomes 0, the first field; Sort By is handled the same way.
    c.field = static_cast<SearchField>(std::max(m_cbText->currentIndex(), 0));
    c.likeMode = m_cbLike->currentIndex() == 1 ? LikeMode::NotLike : LikeMode::Like;
    c.searchText = m_txtSrch->text();
    c.sortBy = static_cast<SortKey>(std::max(m_cbSort->currentIndex(), 0));
    if (m_cbSort2->currentIndex() > 0)
        c.thenBy = static_cast<SortKey>(m_cbSort2->currentIndex() - 1);
    return c;
}

// A refusal shows its message under its own title suffix and can move the focus to the search
// text. An empty result shows the "no DVDs" notice. In both cases, the window stays open for
// changes.
void SearchWindow::okClicked() {
    const SearchComposition composition = ComposeSearch(criteria());
    if (const auto* refusal = std::get_if<SearchRefusal>(&composition)) {
        ShowInfoTitled(refusal->titleSuffix, refusal->message);
        if (refusal->focusSearchText) m_txtSrch->setFocus();
        return;
    }
    const Selection& search = std::get<Selection>(composition);
    // The discs are found once: the rows opened here are the ones the main window shows.
    auto found = std::make_unique<Recordset>();
    // The rows are opened with a keyset cursor and optimistic locking on the catalogue's
    // connection. If this fails, the error is shown and the window stays open.
    if (Status s =
            search.open(*found, m_catalogue.connection(), CursorType::Keyset, LockType::Optimistic);
        !s)
        return ShowError(s.error().number, s.error().description);
    if (found->RecordCount() < 1) {
        // repaint redraws the window at once, before the modal message box opens over it.
        repaint();
        ShowInfoTitled(QString(kSearchTitleSuffix), QString(kNoDiscsFoundMessage));
        return;
    }
    handOver(search, std::move(found));
}

// In thumbnail view, the rows go to FillThumbPage, and a failure there shows the error and keeps
// the window open. Otherwise ShowDVD takes them, and ShowMenu runs only after the dialog is
// accepted.
void SearchWindow::handOver(const Selection& search, std::unique_ptr<Recordset> found) {
    if (m_main.isThumbView()) {
        const Status filled = m_main.FillThumbPage(true, search, std::move(found));
        if (!filled) return ShowError(filled.error().number, filled.error().description);
        accept();
        return;
    }
    m_main.ShowDVD(search, std::move(found));
    accept();
    m_main.ShowMenu();
}

// The dialog lives on the stack and runs modally; it is destroyed when exec returns.
void ShowSearchWindow(MainWindow& main, Catalogue& catalogue) {
    SearchWindow window(main, catalogue);
    window.exec();
}
