#pragma once

#include "skins/ui/skinneddialog.h"

#include <QDate>

#include <functional>
#include <vector>

class Catalogue;
class HistoryList;
class MainWindow;
class QTreeView;
class SkinnedButton;

// frmHistory: every loan of the history table, newest first, to check several lent discs
// in at once or to delete loan records.
class HistoryWindow final : public SkinnedDialog {
    Q_OBJECT
public:
    using Today = std::function<QDate()>;

    // Loads the window: skin, the loans read, the buttons set by the first loan. `today`
    // gives the date a check-in writes.
    HistoryWindow(
        MainWindow& main, Catalogue& catalogue, Today today = [] { return QDate::currentDate(); });
    ~HistoryWindow() override;

protected:
    void placeControls() override;
    std::optional<QSize> sizeRule(QSize outer) const override;

private:
    void createControls();
    void applySkin();
    void load();
    // Check In shows for an open loan only, Delete for any loan; neither on an empty list.
    void setButtonsFor(int row);
    // What the Out and In columns need to show any date whole, with the list's font.
    int dateColumnWidth() const;
    std::vector<int> selectedRows() const;
    void checkIn();
    void deleteSelected();
    void closeAndShowDisc();

    MainWindow& m_main;
    Catalogue& m_catalogue;
    Today m_today;
    HistoryList* m_model = nullptr;
    QTreeView* m_lv = nullptr;
    SkinnedButton* m_cmdIn = nullptr;
    SkinnedButton* m_cmdDel = nullptr;
    SkinnedButton* m_cmdCancel = nullptr;
};

// Opens the lending history modally over the main window.
void ShowHistoryWindow(MainWindow& main, Catalogue& catalogue);
