#pragma once

#include "mainwin/keys/typeahead.h"
#include "mainwin/selection/selection.h"
#include "shell/result.h"
#include "skins/ui/skinneddialog.h"

#include <QAbstractTableModel>

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <unordered_map>

class Catalogue;
class Connection;
class MainWindow;
class QLabel;
class QTreeView;
class Recordset;
class Selection;
class SkinnedButton;

// The discs of a selection as the DVD menu lists them: id, year and title, one row per
// disc in selection order. Opening reads only the selection's keys; a row's values are
// read when the list needs them, so a selection of any size opens at once. The list reads
// through a result set of its own, so that what other commands do with the shared ones
// cannot change it.
class DvdMenuList final : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { IdColumn, YearColumn, TitleColumn, ColumnCount };

    explicit DvdMenuList(QObject* parent = nullptr);
    ~DvdMenuList() override;

    // Lists the discs of `selection`. On failure the list keeps what it had.
    Status open(const Selection& selection, const Connection& connection);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

    QString text(int row, Column column) const;
    // The row of the disc with that id, or -1.
    int rowOfId(std::optional<qint64> id) const;
    // The first row, in list order, whose title begins with `typed` in any letter case, or -1.
    int rowOfTitleStarting(const QString& typed) const;

private:
    using Row = std::array<QString, ColumnCount>;
    const Row& row(int index) const;

    std::unique_ptr<Recordset> m_rows;
    Selection m_selection;                    // what the rows were opened on
    const Connection* m_connection = nullptr;  // and where
    int m_count = 0;
    mutable std::unordered_map<int, Row> m_read;  // rows read so far, a screenful or so
};

// frmMenu: the titles of the main window's selection, to jump to one of them and act on
// it. It stays open while the user goes from disc to disc, so it doubles as a chooser for
// the remote control.
class DvdMenuWindow final : public SkinnedDialog {
    Q_OBJECT
public:
    // What the buttons lead to beyond this window. A button whose command is not given
    // stays disabled.
    struct Commands {
        std::function<void()> openSearch;  // the search window
        std::function<void()> checkOutIn;  // check the current disc out or in
        std::function<void()> editDisc;    // the entry form on the current disc
        std::function<void()> deleteDisc;  // delete the current disc
        std::function<void()> openPrint;   // the print window
    };

    // Loads the window: skin and colours, the list, and the type-ahead time (now, by
    // `clock`).
    DvdMenuWindow(MainWindow& main, Catalogue& catalogue, Commands commands = {},
                  TypeAhead::Clock clock = TypeAhead::SteadyClock());
    ~DvdMenuWindow() override;

    // Lists the main selection again and selects the disc the main window shows. Nothing
    // happens while the main selection is closed.
    void LoadMenuList();
    // Shows the selected disc in the main window; on an empty list, the complete list.
    void Go();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void placeControls() override;
    std::optional<QSize> sizeRule(QSize outer) const override;

private:
    void createControls();
    void applySkin();
    void selectRow(int row);
    void typeAhead(QChar character);
    void checkOutIn();
    void closeAndRun(const std::function<void()>& command);

    MainWindow& m_main;
    Catalogue& m_catalogue;
    Commands m_commands;
    TypeAhead m_typeAhead;
    DvdMenuList* m_model = nullptr;
    QTreeView* m_lstTitles = nullptr;
    QLabel* m_lTitles = nullptr;
    std::array<SkinnedButton*, 7> m_buttons{};
};

// Opens the DVD menu modally over the main window.
void ShowDvdMenu(MainWindow& main, Catalogue& catalogue, DvdMenuWindow::Commands commands = {});
