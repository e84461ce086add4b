/*
 * Builds and runs the part the web-search result windows share: a heading, a two-column list whose
 * hidden first column carries each row's address, and go and Cancel buttons. A subclass's
 * constructor sets its size and then calls skinAndLoad, which skins, places the controls through
 * the subclass's placeControls, and loads the rows; placeAt is what such a placeControls uses to
 * set geometry. The go button, a double click and Enter in the list all end in goSelected, which
 * keeps the row in m_chosen and accepts.
 */
#include "lookup/ui/resultlistwindow.h"

#include "skins/ui/dialogcontrols.h"
#include "skins/ui/elidedlabel.h"
#include "skins/ui/skinnedbutton.h"

#include <QEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QTreeWidget>

#include <algorithm>

namespace {

// Column indices matching the order of the header labels and of each row's strings in loadList.
constexpr int kUrlColumn = 0;
constexpr int kTitleColumn = 1;

}  // namespace

ResultListWindow::ResultListWindow(QWidget* parent, const QString& name, PlacementFamily placement,
                                   const Texts& texts)
    : SkinnedDialog(parent, name, placement, Frame::CloseOnly) {
    setWindowTitle(texts.caption);
    createControls(texts);
}

ResultListWindow::~ResultListWindow() = default;

void ResultListWindow::createControls(const Texts& texts) {
    // A heading naming a long title ends in "…", the whole of it in its tool tip.
    m_lTitles = new ElidedLabel(QStringLiteral("lTitles"), this);
    m_lTitles->setText(texts.heading);
    // Filtered so a resize refreshes the tool tip that shows the whole heading.
    m_lTitles->installEventFilter(this);

    m_lstTitles = new QTreeWidget(this);
    m_lstTitles->setObjectName(QStringLiteral("lstTitles"));
    m_lstTitles->setColumnCount(2);
    m_lstTitles->setHeaderLabels({QStringLiteral("URL"), QStringLiteral("Title")});
    MakeRowList(*m_lstTitles);
    QHeaderView* header = m_lstTitles->header();
    // Without stretching, the title column keeps the width loadList or widenTitleColumn gives it.
    header->setStretchLastSection(false);
    // A minimum of 0 is what lets the URL column be sized to 0 below.
    header->setMinimumSectionSize(0);
    header->setSectionsMovable(false);
    // The address travels with its row, out of sight.
    header->resizeSection(kUrlColumn, 0);
    m_lstTitles->setColumnHidden(kUrlColumn, true);
    // Filtered so that Enter in the list goes to the selected row.
    m_lstTitles->installEventFilter(this);
    connect(m_lstTitles, &QTreeWidget::itemDoubleClicked, this, [this] { goSelected(); });
    useRemoteKeys({m_lstTitles});
    focusOnActivation(*m_lstTitles);

    m_cmdInsert = MakeButton(QStringLiteral("cmdInsert"), texts.goCaption, this);
    m_cmdCancel = MakeButton(QStringLiteral("cmdCancel"), QStringLiteral("&Cancel"), this);
    connect(m_cmdInsert, &QAbstractButton::clicked, this, [this] { goSelected(); });
    connect(m_cmdCancel, &QAbstractButton::clicked, this, [this] { reject(); });
    // Tab runs from the list to the go button to Cancel.
    setTabOrder(m_lstTitles, m_cmdInsert);
    setTabOrder(m_cmdInsert, m_cmdCancel);
}

void ResultListWindow::applySkin() {
    // The heading colour serves both the heading label and the list's header text.
    const auto [headingColor, text, back] = skin({m_cmdInsert, m_cmdCancel});
    SetPaletteRole(m_lTitles, QPalette::WindowText, headingColor);
    SetPaletteRole(m_lstTitles, QPalette::Text, text);
    SetPaletteRole(m_lstTitles, QPalette::Base, back);
    // Giving AlternateBase the same colour as Base keeps alternating rows from showing stripes.
    SetPaletteRole(m_lstTitles, QPalette::AlternateBase, back);
    SetPaletteRole(m_lstTitles->header(), QPalette::Button, back);
    SetPaletteRole(m_lstTitles->header(), QPalette::ButtonText, headingColor);
}

void ResultListWindow::skinAndLoad(const QList<ResultEntry>& results, int titleMargin) {
    applySkin();
    placeControls();
    // A list 400 pixels wide with a margin of 24 gives the title column 376.
    loadList(results, m_lstTitles->width() - titleMargin);
}

void ResultListWindow::loadList(const QList<ResultEntry>& results, int titleWidth) {
    m_lstTitles->clear();
    // A list narrower than the margin would give a negative width, which is held at 0.
    m_lstTitles->header()->resizeSection(kTitleColumn, std::max(titleWidth, 0));
    QList<QTreeWidgetItem*> rows;
    rows.reserve(results.size());
    for (const ResultEntry& result : results)
        rows.append(new QTreeWidgetItem(QStringList{result.address, result.text}));
    m_lstTitles->addTopLevelItems(rows);
    // The first row is made current so Enter or the go button acts on it without a click.
    if (!rows.isEmpty()) m_lstTitles->setCurrentItem(rows.first());
}

void ResultListWindow::widenTitleColumn(int width) {
    // An empty list keeps the width it was given.
    if (m_lstTitles->topLevelItemCount() > 0)
        m_lstTitles->header()->resizeSection(kTitleColumn, width);
}

void ResultListWindow::placeAt(const Places& places) {
    // Places are relative to the inside of the frame, so each is shifted by the contents' top-left
    // corner.
    const QPoint origin = contentsRect().topLeft();
    m_lTitles->setGeometry(places.heading.translated(origin));
    m_cmdCancel->setGeometry(places.cancel.translated(origin));
    m_cmdInsert->setGeometry(places.go.translated(origin));
    m_lstTitles->setGeometry(places.list.translated(origin));
    if (places.titleWidth) widenTitleColumn(*places.titleWidth);
}

void ResultListWindow::goSelected() {
    const QTreeWidgetItem* row = m_lstTitles->currentItem();
    // A current row that is not selected leaves the window open.
    if (!row || !row->isSelected()) return;
    m_chosen = ResultEntry{row->text(kUrlColumn), row->text(kTitleColumn)};
    accept();
}

bool ResultListWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_lTitles && event->type() == QEvent::Resize) m_lTitles->refreshToolTip();
    if (watched == m_lstTitles && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Return or keypad Enter with no modifier other than the keypad one; Shift+Enter passes
        // on.
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
            (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
            goSelected();
            // Returning true stops the key here, so the list and the dialog do not also act on it.
            return true;
        }
    }
    return SkinnedDialog::eventFilter(watched, event);
}
