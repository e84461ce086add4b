#pragma once

#include <QDate>
#include <QDialog>

#include <functional>
#include <vector>

class Catalogue;
class HistoryList;
class MainWindow;
class QTreeView;
class SkinnedButton;

// frmHistory: every loan of the history table, newest first, to check several lent discs
// in at once or to delete loan records.
class HistoryWindow final : public QDialog {
    Q_OBJECT
public:
    using Today = std::function<QDate()>;

    // Loads the window: skin, the loans read, the buttons set by the first loan. `today`
    // gives the date a check-in writes.
    HistoryWindow(
        MainWindow& main, Catalogue& catalogue, Today today = [] { return QDate::currentDate(); });
    ~HistoryWindow() override;

    // Closing saves the placement.
    void done(int result) override;

protected:
    bool event(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void createControls();
    void applySkin();
    void load();
    void placeControls();
    bool keepLeastHeight();
    // Check In shows for an open loan only, Delete for any loan; neither on an empty list.
    void setButtonsFor(int row);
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
    bool m_resizing = false;
};

// Opens the lending history modally over the main window.
void ShowHistoryWindow(MainWindow& main, Catalogue& catalogue);
