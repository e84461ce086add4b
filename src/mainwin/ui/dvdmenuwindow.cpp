/*
 * Lists the discs of the main window's selection in a menu window and acts on the chosen one.
 * DvdMenuList opens the selection into its own keyset result set. It reads a row's id, year and
 * title only when the view asks, and keeps what it read in a bounded cache. DvdMenuWindow shows
 * that model in a tree view. Go moves the catalogue's main recordset to the listed id and has the
 * main window show it. Edit, Delete and Check Out/In call Go before their command. Enter,
 * double-clicks and typed letters arrive through the window's event filter.
 */
#include "mainwin/ui/dvdmenuwindow.h"

#include "mainwin/discview.h"
#include "mainwin/dvdmenu.h"
#include "mainwin/ui/mainwindow.h"
#include "shell/placement.h"
#include "shell/services.h"
#include "skins/ui/dialogcontrols.h"
#include "skins/ui/skinnedbutton.h"
#include "store/catalogue.h"
#include "store/recordset.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QTreeView>

#include <algorithm>

namespace {

// Rows kept once read: a few screenfuls, so that scrolling back and forth reads nothing
// again, while a walk through the whole list keeps no more than this.
constexpr size_t kRowsKept = 2000;

// The width is in pixels; only the least height is given in twips.
constexpr int kDesignWidth = 520;

}  // namespace

// ---- DvdMenuList ----

DvdMenuList::DvdMenuList(QObject* parent) : QAbstractTableModel(parent) {}
DvdMenuList::~DvdMenuList() = default;

// The new result set is opened before the model resets, so a failed open leaves rows, count and
// views as they were. The connection is kept by address and must outlive the list.
Status DvdMenuList::open(const Selection& selection, const Connection& connection) {
    auto rows = std::make_unique<Recordset>();
    if (Status s = selection.open(*rows, QString(dvdmenu::kListColumns), connection,
                                  CursorType::Keyset, LockType::ReadOnly);
        !s)
        return s;
    beginResetModel();
    m_rows = std::move(rows);
    m_selection = selection;
    m_connection = &connection;
    // A negative record count is taken as zero, so a count the result set cannot give shows an
    // empty list.
    m_count = static_cast<int>(std::max<qint64>(m_rows->RecordCount(), 0));
    // The cache is cleared inside the reset, so no view reads rows of the previous selection.
    m_read.clear();
    endResetModel();
    return {};
}

int DvdMenuList::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : m_count;
}

int DvdMenuList::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant DvdMenuList::data(const QModelIndex& index, int role) const {
    // Only display text is given; other roles and rows past the count are empty.
    if (role != Qt::DisplayRole || !index.isValid() || index.row() >= m_count) return {};
    return row(index.row())[static_cast<size_t>(index.column())];
}

QVariant DvdMenuList::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
    switch (section) {
        case IdColumn:
            return QString(dvdmenu::kIdHeader);
        case YearColumn:
            return QString(dvdmenu::kYearHeader);
        case TitleColumn:
            return QString(dvdmenu::kTitleHeader);
        default:
            return {};
    }
}

QString DvdMenuList::text(int index, Column column) const {
    // Unlike row, this checks the range, so Go can pass any row index.
    if (index < 0 || index >= m_count) return {};
    return row(index)[column];
}

// A cache hit returns at once. On a miss with a full cache, the whole cache is emptied first. The
// read then moves to the first record and on by the index, an absolute move whatever rowOfId left
// the cursor on. A failed move caches a row of empty strings. The reference stays good until a
// later miss clears the cache; data copies it at once. Worked case: with 2000 rows kept, reading
// row 2500 leaves a cache of one.
const DvdMenuList::Row& DvdMenuList::row(int index) const {
    if (auto found = m_read.find(index); found != m_read.end()) return found->second;
    if (m_read.size() >= kRowsKept) m_read.clear();
    Row values;
    if (m_rows->MoveFirst().isOk() && m_rows->Move(index).isOk()) {
        for (int column = 0; column < ColumnCount; ++column)
            values[static_cast<size_t>(column)] = m_rows->Text(column);
    }
    return m_read.emplace(index, std::move(values)).first->second;
}

int DvdMenuList::rowOfId(std::optional<qint64> id) const {
    // No result set, an empty list or no id gives -1 without touching the cursor.
    if (!id || !m_rows || m_count == 0) return -1;
    if (!m_rows->FindKey(*id).isOk() || m_rows->IsEOF()) return -1;
    // AbsolutePosition counts from 1 and rows from 0, so the disc at position 1 is row 0. The
    // cursor is left on that disc, which row does not rely on.
    return static_cast<int>(m_rows->AbsolutePosition() - 1);
}

// The match comes from the selection's own query, not from the cached rows, so rows never read are
// found too. Its id then becomes a row through rowOfId. A failed query or no match gives -1.
int DvdMenuList::rowOfTitleStarting(const QString& typed) const {
    if (!m_rows || m_count == 0 || !m_connection) return -1;
    // The same comparison as the main window's title search: every letter in any case.
    const Result<std::optional<qint64>> first = m_selection.firstMatch(
        TitleStartsWith(typed, KeepsTitleKeys(*m_connection)), *m_connection);
    if (!first || !*first) return -1;
    return rowOfId(**first);
}

// ---- DvdMenuWindow ----

DvdMenuWindow::DvdMenuWindow(MainWindow& main, Catalogue& catalogue, Commands commands,
                             TypeAhead::Clock clock)
    : SkinnedDialog(&main, QStringLiteral("frmMenu"), placement::DvdMenu, Frame::CloseOnly),
      m_main(main),
      m_catalogue(catalogue),
      m_commands(std::move(commands)),
      m_typeAhead(std::move(clock)) {
    // The width starts at the design width and the height at the least height that sizeRule keeps.
    resize(kDesignWidth, pixelsHigh(dvdmenu::kLeastHeightTwips));
    createControls();
    applySkin();
    LoadMenuList();
}

DvdMenuWindow::~DvdMenuWindow() = default;

void DvdMenuWindow::createControls() {
    m_lTitles = new QLabel(QStringLiteral("DVD Titles:"), this);
    m_lTitles->setObjectName(QStringLiteral("lTitles"));

    m_model = new DvdMenuList(this);
    m_lstTitles = new QTreeView(this);
    m_lstTitles->setObjectName(QStringLiteral("lstTitles"));
    MakeRowList(*m_lstTitles);
    m_lstTitles->setModel(m_model);
    ShowNamesDistinct(*m_lstTitles);
    QHeaderView* header = m_lstTitles->header();
    header->setStretchLastSection(false);
    header->setMinimumSectionSize(0);  // the id column, and the year column of most lists
    header->setSectionsMovable(false);
    // The title takes what the year column leaves of the list, whether or not the list
    // shows its scroll bar: the list never scrolls sideways.
    header->setSectionResizeMode(DvdMenuList::TitleColumn, QHeaderView::Stretch);

    struct ButtonLook {
        const char* name;
        const char* caption;
    };
    // The entries follow the order of dvdmenu's Button enumeration. m_buttons is indexed by that
    // enumeration when the buttons are connected, enabled and laid out.
    static constexpr std::array<ButtonLook, dvdmenu::ButtonCount> looks{{
        {"cmdGo", "&Go"},
        {"cmdSrch", "&Search"},
        {"cmdOut", "Chec&k Out/In"},
        {"cmdEdit", "&Edit"},
        {"cmdDel", "&Delete"},
        {"cmdPrint", "&Print"},
        {"cmdCancel", "&Close"},
    }};
    for (size_t i = 0; i < looks.size(); ++i) {
        auto* button = new SkinnedButton(QString::fromLatin1(looks[i].caption), this);
        button->setObjectName(QString::fromLatin1(looks[i].name));
        m_buttons[i] = button;
    }
    // Connects one button, picked by its dvdmenu index, to an action.
    const auto on = [this](dvdmenu::Button button, auto action) {
        connect(m_buttons[button], &QAbstractButton::clicked, this, action);
    };
    on(dvdmenu::Go, [this] { Go(); });
    on(dvdmenu::Search, [this] { closeAndRun(m_commands.openSearch); });
    on(dvdmenu::CheckOutIn, [this] { checkOutIn(); });
    // Go runs first, so the main recordset stands on the listed disc before the menu closes and
    // the entry form opens.
    on(dvdmenu::Edit, [this] {
        Go();
        closeAndRun(m_commands.editDisc);
    });
    // Delete keeps the menu open. Go puts the main window on the disc, the command deletes it, and
    // the list is read again without it.
    on(dvdmenu::Delete, [this] {
        if (!m_commands.deleteDisc) return;
        Go();
        m_commands.deleteDisc();
        LoadMenuList();
    });
    on(dvdmenu::Print, [this] { closeAndRun(m_commands.openPrint); });
    // Focus goes back to the main window, so its keys work at once.
    on(dvdmenu::Close, [this] {
        close();
        m_main.activateWindow();
        m_main.setFocus(Qt::OtherFocusReason);
    });
    m_buttons[dvdmenu::Search]->setEnabled(bool(m_commands.openSearch));
    m_buttons[dvdmenu::CheckOutIn]->setEnabled(bool(m_commands.checkOutIn));
    m_buttons[dvdmenu::Edit]->setEnabled(bool(m_commands.editDisc));
    m_buttons[dvdmenu::Delete]->setEnabled(bool(m_commands.deleteDisc));
    m_buttons[dvdmenu::Print]->setEnabled(bool(m_commands.openPrint));

    // Enter and typed characters in the list; double-clicks anywhere in it, an empty list
    // included.
    m_lstTitles->installEventFilter(this);
    m_lstTitles->viewport()->installEventFilter(this);
    useRemoteKeys({m_lstTitles});
    focusOnActivation(*m_lstTitles);
    placeControls();
}

void DvdMenuWindow::applySkin() {
    const SkinColors colors =
        skin(QList<SkinnedButton*>(m_buttons.begin(), m_buttons.end()), ControlPalette::KeepOwn);
    SetPaletteRole(m_lTitles, QPalette::WindowText, colors.heading);
    SetPaletteRole(m_lstTitles, QPalette::Text, colors.text);
    SetPaletteRole(m_lstTitles, QPalette::Base, colors.back);
}

void DvdMenuWindow::LoadMenuList() {
    if (!m_catalogue.mainRecordset().IsOpen()) return;
    // The caption is copied from the main window. The year column's width is derived from it, and
    // checkOutIn looks in it for the lent-discs caption.
    setWindowTitle(m_main.windowTitle());
    if (Status s = m_model->open(m_main.selection().current(), m_catalogue.connection()); !s) {
        ShowError(s.error().number, s.error().description);
        return;
    }
    QHeaderView* header = m_lstTitles->header();
    // A zero-width id column hides the ids while Go can still read them from the model.
    header->resizeSection(DvdMenuList::IdColumn, 0);
    header->resizeSection(DvdMenuList::YearColumn, dvdmenu::YearColumnWidth(windowTitle()));
    // A shown disc that is not in the list gives -1, and selectRow then stands on the first row
    // without marking it.
    selectRow(m_model->rowOfId(m_main.selection().shownDisc()));
}

void DvdMenuWindow::selectRow(int row) {
    // An empty list has no index to stand on.
    if (m_model->rowCount() == 0) return;
    // The list stands on a row's first cell: bringing it into view scrolls the list up or
    // down only, even when the title column is wider than the list.
    if (row < 0) {
        // No disc to select: the first row is the one the list stands on, unmarked.
        m_lstTitles->selectionModel()->setCurrentIndex(m_model->index(0, DvdMenuList::IdColumn),
                                                       QItemSelectionModel::NoUpdate);
        return;
    }
    const QModelIndex index = m_model->index(row, DvdMenuList::IdColumn);
    m_lstTitles->selectionModel()->setCurrentIndex(
        index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    // EnsureVisible scrolls only when the row is off screen.
    m_lstTitles->scrollTo(index, QAbstractItemView::EnsureVisible);
}

void DvdMenuWindow::Go() {
    // An empty list has nothing to go to, so the main window is put on the complete list and the
    // menu reads it again.
    if (m_model->rowCount() == 0) {
        m_main.ShowDVD(Selection::CompleteList());
        LoadMenuList();
        return;
    }
    const QModelIndex current = m_lstTitles->currentIndex();
    // With no current row, the first row is taken.
    const QString id = m_model->text(current.isValid() ? current.row() : 0, DvdMenuList::IdColumn);
    bool isNumber = false;
    id.toLongLong(&isNumber);
    if (!isNumber) return;  // a disc deleted since the list was read
    // Worked case: a listed id of 42 searches the main recordset for "id=42". Only when that
    // succeeds is the main window redrawn, keeping its caption.
    if (Status s = m_catalogue.mainRecordset().Find(QStringLiteral("id=") + id); !s) {
        ShowError(s.error().number, s.error().description);
        return;
    }
    m_main.ShowDVD();
}

void DvdMenuWindow::typeAhead(QChar character) {
    // The character is added to the text kept by m_typeAhead, timed by the clock given to the
    // constructor, and that whole text is searched. No match leaves the selection where it was.
    const int row = m_model->rowOfTitleStarting(m_typeAhead.add(character));
    if (row >= 0) selectRow(row);
}

void DvdMenuWindow::checkOutIn() {
    // Go runs first so the command acts on the listed disc; the list is then read again to show
    // the new state.
    if (!m_commands.checkOutIn) return;
    Go();
    m_commands.checkOutIn();
    LoadMenuList();
    // A disc checked in leaves the selection of lent discs: show the one now selected.
    if (windowTitle().contains(dvdmenu::kCurrentlyOutCaption)) Go();
}

void DvdMenuWindow::closeAndRun(const std::function<void()>& command) {
    // The menu is closed before the command runs. Without a command, the button only closes the
    // menu.
    close();
    if (command) command();
}

void DvdMenuWindow::placeControls() {
    const QRect inner = contentsRect();
    // dvdmenu::LayOut places every button and the label for the contents size. When it gives no
    // list rectangle, the list keeps its last geometry.
    const dvdmenu::Layout layout = dvdmenu::LayOut(inner.size());
    for (size_t i = 0; i < m_buttons.size(); ++i)
        m_buttons[i]->setGeometry(layout.buttons[i].translated(inner.topLeft()));
    m_lTitles->setGeometry(layout.label.translated(inner.topLeft()));
    if (layout.list) m_lstTitles->setGeometry(layout.list->translated(inner.topLeft()));
}

std::optional<QSize> DvdMenuWindow::sizeRule(QSize outer) const {
    // The rule speaks of the outer height, frame included.
    return KeepLeastHeight(outer, pixelsHigh(dvdmenu::kLeastHeightTwips));
}

bool DvdMenuWindow::eventFilter(QObject* watched, QEvent* event) {
    // Key presses reach the tree view itself and double-clicks reach its viewport, hence the two
    // watched objects.
    if (watched == m_lstTitles && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            Go();
            return true;
        }
        const QString typed = key->text();
        // A single printable character without Ctrl or Alt goes to the type-ahead and is consumed.
        // This keeps the tree view's own keyboard search from also moving the current row.
        if (typed.size() == 1 && typed.at(0).isPrint() &&
            !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
            typeAhead(typed.at(0));
            return true;
        }
    } else if (watched == m_lstTitles->viewport() && event->type() == QEvent::MouseButtonDblClick) {
        // The double-click is consumed so the view does not act on it as well; a click on empty
        // space counts too.
        Go();
        return true;
    }
    return SkinnedDialog::eventFilter(watched, event);
}

void ShowDvdMenu(MainWindow& main, Catalogue& catalogue, DvdMenuWindow::Commands commands) {
    // Built with the default steady clock; exec returns when the menu closes.
    DvdMenuWindow window(main, catalogue, std::move(commands));
    window.exec();
}
