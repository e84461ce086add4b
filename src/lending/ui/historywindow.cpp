/*
 * Shows the loan history in a tree view over a HistoryList model, and lets the user return or
 * delete the selected loans. The constructor builds the controls, skins them and loads the model,
 * which sets the current row and the Check In and Delete buttons. Clicks and current-row changes
 * keep those buttons in step with the row. Check-ins and deletions go through the model with the
 * catalogue's connection, passing the selected rows in ascending order. Closing re-reads the main
 * window's current disc before showing it, and layout comes from LayOut given the frame size and a
 * measured date-column width.
 */
#include "lending/ui/historywindow.h"

#include "lending/historylist.h"
#include "mainwin/discview.h"
#include "mainwin/ui/mainwindow.h"
#include "shell/placement.h"
#include "shell/services.h"
#include "skins/ui/dialogcontrols.h"
#include "skins/ui/skinnedbutton.h"
#include "store/catalogue.h"
#include "store/recordset.h"

#include <QEvent>
#include <QHeaderView>
#include <QStyle>
#include <QTreeView>

#include <algorithm>

using namespace history;

HistoryWindow::HistoryWindow(MainWindow& main, Catalogue& catalogue, Today today)
    : SkinnedDialog(&main, QStringLiteral("frmHistory"), placement::LendingHistory,
                    Frame::CloseOnly),
      m_main(main),
      m_catalogue(catalogue),
      m_today(std::move(today)) {
    setWindowTitle(QString(kCaption));
    // The first size is given in twips and converted to pixels.
    resize(pixelsOf(kFirstWidthTwips, kLeastHeightTwips));
    createControls();
    applySkin();
    // Loaded last: load sets the current row and the buttons, so the view and buttons must already
    // exist.
    load();
}

HistoryWindow::~HistoryWindow() = default;

void HistoryWindow::createControls() {
    m_model = new HistoryList(this);
    m_lv = new QTreeView(this);
    m_lv->setObjectName(QStringLiteral("lv"));
    // Extended selection lets several loans be chosen at once for Check In or Delete.
    MakeRowList(*m_lv, QAbstractItemView::ExtendedSelection);
    m_lv->setModel(m_model);
    ShowNamesDistinct(*m_lv);
    QHeaderView* header = m_lv->header();
    header->setStretchLastSection(false);
    header->setSectionsMovable(false);
    header->setSectionsClickable(true);
    // A zero minimum lets placeControls give a column any width, however small.
    header->setMinimumSectionSize(0);
    // Columns the history marks as hidden stay in the model but are not shown.
    for (int column = 0; column < ColumnCount; ++column)
        if (IsHiddenColumn(column)) header->hideSection(column);
    connect(header, &QHeaderView::sectionClicked, this, [this](int section) {
        // Sorting is asked for by the heading text of the clicked column, not by its index.
        m_model->sortByHeading(m_model->headerData(section, Qt::Horizontal).toString());
    });
    // Both a click and a keyboard move reset the buttons for the row now current.
    connect(m_lv, &QAbstractItemView::clicked, this,
            [this](const QModelIndex& index) { setButtonsFor(index.row()); });
    connect(m_lv->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current) { setButtonsFor(current.row()); });
    useRemoteKeys({m_lv});

    m_cmdIn = MakeButton(QStringLiteral("cmdIn"), QStringLiteral("&Check In"), this);
    m_cmdDel = MakeButton(QStringLiteral("cmdDel"), QStringLiteral("&Delete"), this,
                          QStringLiteral("Delete selected records"));
    m_cmdCancel = MakeButton(QStringLiteral("cmdCancel"), QStringLiteral("&Close"), this);
    // Check In stays hidden until setButtonsFor finds an open loan.
    m_cmdIn->hide();
    connect(m_cmdIn, &QAbstractButton::clicked, this, [this] { checkIn(); });
    connect(m_cmdDel, &QAbstractButton::clicked, this, [this] { deleteSelected(); });
    connect(m_cmdCancel, &QAbstractButton::clicked, this, [this] { closeAndShowDisc(); });
    focusOnActivation(*m_cmdCancel);
    placeControls();
}

void HistoryWindow::applySkin() {
    const SkinColors colors = skin({m_cmdIn, m_cmdDel, m_cmdCancel});
    SetPaletteRole(m_lv, QPalette::Text, colors.text);
    SetPaletteRole(m_lv, QPalette::Base, colors.back);
}

void HistoryWindow::load() {
    // The load status is kept aside so a partly read list still gets its current row and buttons
    // before any error is shown.
    const Status status = m_model->load(m_catalogue.connection());
    if (m_model->rowCount() > 0) {
        // The list stands on the newest loan, which sets the buttons.
        m_lv->selectionModel()->setCurrentIndex(
            m_model->index(0, TitleColumn),
            QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        setButtonsFor(0);
    } else {
        setButtonsFor(-1);
    }
    // Sorted descending on OutKeyColumn, so the newest loan comes first.
    m_model->sort(OutKeyColumn, Qt::DescendingOrder);
    if (!status) ShowError(status.error().number, status.error().description);
}

void HistoryWindow::setButtonsFor(int row) {
    // Row -1 (no current row) hides Check In but leaves Delete as it was, unless the list is
    // empty.
    if (m_model->rowCount() == 0 || row < 0) {
        m_cmdIn->hide();
        if (m_model->rowCount() == 0) m_cmdDel->hide();
        return;
    }
    // Check In follows whether this loan is still open; Delete shows for any row.
    m_cmdIn->setVisible(m_model->isOpenLoan(row));
    m_cmdDel->show();
}

std::vector<int> HistoryWindow::selectedRows() const {
    std::vector<int> rows;
    // selectedRows gives one index per selected row, so each loan counts once.
    for (const QModelIndex& index : m_lv->selectionModel()->selectedRows())
        rows.push_back(index.row());
    // The model's checkIn and remove receive the rows in ascending order.
    std::sort(rows.begin(), rows.end());
    return rows;
}

void HistoryWindow::checkIn() {
    // Every selected row goes to the model, with the date from the Today hook.
    const Status status = m_model->checkIn(selectedRows(), m_catalogue.connection(), m_today());
    if (!status) {
        ShowError(status.error().number, status.error().description);
        setButtonsFor(m_lv->currentIndex().row());  // the loans not returned are still open
        return;
    }
    // After a successful check-in Check In hides; a later click or move shows it again on an open
    // loan.
    m_cmdIn->hide();
}

void HistoryWindow::deleteSelected() {
    const Status status = m_model->remove(selectedRows(), m_catalogue.connection());
    if (!status) ShowError(status.error().number, status.error().description);
    // The list is redrawn whether or not removal failed.
    m_lv->viewport()->update();
    // As for a click on the row the list now stands on.
    const QModelIndex current = m_lv->currentIndex();
    // When the view is left with a current row but no selection, that row is selected so the next
    // Check In or Delete acts on the row shown.
    if (current.isValid() && !m_lv->selectionModel()->hasSelection())
        m_lv->selectionModel()->select(
            current, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    setButtonsFor(current.row());
}

void HistoryWindow::closeAndShowDisc() {
    // The disc shown may have been returned here: its row is read again before it is shown.
    Recordset& shown = m_catalogue.mainRecordset();
    // Move(0) re-reads the current row; it is skipped when the recordset is closed or off either
    // end, where there is no row to read.
    if (shown.IsOpen() && !shown.IsBOF() && !shown.IsEOF()) {
        if (Status s = shown.Move(0); !s) ShowError(s.error().number, s.error().description);
    }
    m_main.ShowDVD();
    close();
}

void HistoryWindow::placeControls() {
    const QRect inner = contentsRect();
    // LayOut gives the buttons' places and, only when there is room, the list's place and column
    // widths.
    const Layout layout = LayOut(inner.size(), dateColumnWidth());
    m_cmdIn->setGeometry(layout.checkIn.translated(inner.topLeft()));
    m_cmdDel->setGeometry(layout.remove.translated(inner.topLeft()));
    m_cmdCancel->setGeometry(layout.close.translated(inner.topLeft()));
    // When the frame leaves no room for a list, the view keeps its old geometry and column widths.
    if (!layout.list) return;
    m_lv->setGeometry(layout.list->translated(inner.topLeft()));
    QHeaderView* header = m_lv->header();
    header->resizeSection(TitleColumn, layout.titleWidth);
    header->resizeSection(NameColumn, layout.nameWidth);
    // Out and In share one width, so both columns show any date whole.
    for (const int column : {OutColumn, InColumn}) header->resizeSection(column, layout.dateWidth);
}

int HistoryWindow::dateColumnWidth() const {
    // The list draws a cell's text inside a margin on either side.
    const int margin = m_lv->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, m_lv) + 1;
    const QFontMetrics metrics = m_lv->fontMetrics();
    int widest = 0;
    for (const QString& text : DateColumnTexts(m_model->locale()))
        widest = std::max(widest, metrics.horizontalAdvance(text));
    for (const int column : {OutColumn, InColumn})
        widest = std::max(widest, m_lv->header()->sectionSizeHint(column) - 2 * margin);
    // For example, a widest date of 70 pixels with a margin of 4 gives 78.
    return widest + 2 * margin;
}

std::optional<QSize> HistoryWindow::sizeRule(QSize outer) const {
    // The least height counts the outer height, frame included.
    return KeepLeastHeight(outer, pixelsHigh(kLeastHeightTwips));
}

void ShowHistoryWindow(MainWindow& main, Catalogue& catalogue) {
    // Built on the stack and run with exec, so the call returns only after the window is closed.
    HistoryWindow window(main, catalogue);
    window.exec();
}
