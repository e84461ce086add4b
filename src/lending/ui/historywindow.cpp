#include "lending/ui/historywindow.h"

#include "lending/historylist.h"
#include "mainwin/discview.h"
#include "mainwin/ui/mainwindow.h"
#include "shell/placement.h"
#include "shell/services.h"
#include "shell/ui/remotekeys.h"
#include "shell/ui/windowplacement.h"
#include "skins/colorfile.h"
#include "skins/skinstate.h"
#include "skins/ui/dialogcontrols.h"
#include "skins/ui/dialogskin.h"
#include "skins/ui/skinnedbutton.h"
#include "store/catalogue.h"
#include "store/recordset.h"

#include <QEvent>
#include <QHeaderView>
#include <QTreeView>

#include <algorithm>

using namespace history;

HistoryWindow::HistoryWindow(MainWindow& main, Catalogue& catalogue, Today today)
    : QDialog(&main), m_main(main), m_catalogue(catalogue), m_today(std::move(today)) {
    setObjectName(QStringLiteral("frmHistory"));
    setWindowTitle(QString(kCaption));
    setModal(true);
    // Resizable, without minimise and maximise buttons.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    resize(TwipsToPixels(kFirstWidthTwips, logicalDpiX()),
           TwipsToPixels(kLeastHeightTwips, logicalDpiY()));
    createControls();
    applySkin();
    load();
}

HistoryWindow::~HistoryWindow() = default;

void HistoryWindow::createControls() {
    m_model = new HistoryList(this);
    m_lv = new QTreeView(this);
    m_lv->setObjectName(QStringLiteral("lv"));
    // One line per loan, all the same height: the view lays out any number of rows without
    // asking for their contents.
    m_lv->setRootIsDecorated(false);
    m_lv->setItemsExpandable(false);
    m_lv->setUniformRowHeights(true);
    m_lv->setAllColumnsShowFocus(true);
    m_lv->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_lv->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_lv->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_lv->setModel(m_model);
    QHeaderView* header = m_lv->header();
    header->setStretchLastSection(false);
    header->setSectionsMovable(false);
    header->setSectionsClickable(true);
    header->setMinimumSectionSize(0);
    for (int column = 0; column < ColumnCount; ++column)
        if (IsHiddenColumn(column)) header->hideSection(column);
    connect(header, &QHeaderView::sectionClicked, this, [this](int section) {
        m_model->sortByHeading(m_model->headerData(section, Qt::Horizontal).toString());
    });
    connect(m_lv, &QAbstractItemView::clicked, this,
            [this](const QModelIndex& index) { setButtonsFor(index.row()); });
    connect(m_lv->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current) { setButtonsFor(current.row()); });
    InstallRemoteListKeys(*m_lv);

    m_cmdIn = MakeButton(QStringLiteral("cmdIn"), QStringLiteral("&Check In"), this);
    m_cmdDel = MakeButton(QStringLiteral("cmdDel"), QStringLiteral("&Delete"), this,
                          QStringLiteral("Delete selected records"));
    m_cmdCancel = MakeButton(QStringLiteral("cmdCancel"), QStringLiteral("&Close"), this);
    m_cmdIn->hide();
    connect(m_cmdIn, &QAbstractButton::clicked, this, [this] { checkIn(); });
    connect(m_cmdDel, &QAbstractButton::clicked, this, [this] { deleteSelected(); });
    connect(m_cmdCancel, &QAbstractButton::clicked, this, [this] { closeAndShowDisc(); });
    placeControls();
}

void HistoryWindow::applySkin() {
    SkinDialog(*this, {m_cmdIn, m_cmdDel, m_cmdCancel});
    GiveControlsWindowPalette(*this);
    const SkinColors colors = CurrentSkinColors();
    SetPaletteRole(m_lv, QPalette::Text, colors.text);
    SetPaletteRole(m_lv, QPalette::Base, colors.back);
}

void HistoryWindow::load() {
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
    m_model->sort(OutKeyColumn, Qt::DescendingOrder);
    if (!status) ShowError(status.error().number, status.error().description);
}

void HistoryWindow::setButtonsFor(int row) {
    if (m_model->rowCount() == 0 || row < 0) {
        m_cmdIn->hide();
        if (m_model->rowCount() == 0) m_cmdDel->hide();
        return;
    }
    m_cmdIn->setVisible(m_model->isOpenLoan(row));
    m_cmdDel->show();
}

std::vector<int> HistoryWindow::selectedRows() const {
    std::vector<int> rows;
    for (const QModelIndex& index : m_lv->selectionModel()->selectedRows())
        rows.push_back(index.row());
    std::sort(rows.begin(), rows.end());
    return rows;
}

void HistoryWindow::checkIn() {
    const Status status = m_model->checkIn(selectedRows(), m_catalogue.connection(), m_today());
    if (!status) {
        ShowError(status.error().number, status.error().description);
        setButtonsFor(m_lv->currentIndex().row());  // the loans not returned are still open
        return;
    }
    m_cmdIn->hide();
}

void HistoryWindow::deleteSelected() {
    const Status status = m_model->remove(selectedRows(), m_catalogue.connection());
    if (!status) ShowError(status.error().number, status.error().description);
    m_lv->viewport()->update();
    // As for a click on the row the list now stands on.
    const QModelIndex current = m_lv->currentIndex();
    if (current.isValid() && !m_lv->selectionModel()->hasSelection())
        m_lv->selectionModel()->select(
            current, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    setButtonsFor(current.row());
}

void HistoryWindow::closeAndShowDisc() {
    // The disc shown may have been returned here: its row is read again before it is shown.
    Recordset& shown = m_catalogue.mainRecordset();
    if (shown.IsOpen() && !shown.IsBOF() && !shown.IsEOF()) {
        if (Status s = shown.Move(0); !s) ShowError(s.error().number, s.error().description);
    }
    m_main.ShowDVD();
    close();
}

void HistoryWindow::placeControls() {
    const QRect inner = contentsRect();
    const Layout layout = LayOut(inner.size());
    m_cmdIn->setGeometry(layout.checkIn.translated(inner.topLeft()));
    m_cmdDel->setGeometry(layout.remove.translated(inner.topLeft()));
    m_cmdCancel->setGeometry(layout.close.translated(inner.topLeft()));
    if (!layout.list) return;
    m_lv->setGeometry(layout.list->translated(inner.topLeft()));
    QHeaderView* header = m_lv->header();
    header->resizeSection(TitleColumn, layout.titleWidth);
    for (const int column : {NameColumn, OutColumn, InColumn})
        header->resizeSection(column, layout.columnWidth);
}

bool HistoryWindow::keepLeastHeight() {
    // The least height counts the outer height, frame included.
    const int frame = frameGeometry().height() - height();
    const int least = TwipsToPixels(kLeastHeightTwips, logicalDpiY());
    if (frameGeometry().height() >= least) return false;
    m_resizing = true;
    resize(width(), least - frame);
    m_resizing = false;
    return true;
}

void HistoryWindow::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    if (!m_resizing && keepLeastHeight()) return;  // the resize to the least height places them
    placeControls();
}

bool HistoryWindow::event(QEvent* event) {
    if (event->type() == QEvent::WindowActivate) {
        RestoreDialogPlacement(*this, placement::LendingHistory);
        m_cmdCancel->setFocus(Qt::ActiveWindowFocusReason);
    }
    return QDialog::event(event);
}

void HistoryWindow::done(int result) {
    SaveWindowPlacement(*this, placement::LendingHistory);
    QDialog::done(result);
}

void ShowHistoryWindow(MainWindow& main, Catalogue& catalogue) {
    HistoryWindow window(main, catalogue);
    window.exec();
}
