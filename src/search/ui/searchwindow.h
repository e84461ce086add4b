#pragma once

#include "search/querybuilder.h"
#include "skins/ui/skinneddialog.h"

#include <array>
#include <memory>

class Catalogue;
class GapCheckBox;
class MainWindow;
class Recordset;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QSpinBox;
class SkinnedButton;

// frmSearch: combines the criteria into a selection, checks that it finds a disc, and
// opens it in the main window. Every opening starts from the defaults.
class SearchWindow final : public SkinnedDialog {
    Q_OBJECT
public:
    // Loads the window: skin, colours, the owner and genre lists, the default owner, the
    // defaults, and "All DVDs" ticked last.
    SearchWindow(MainWindow& main, Catalogue& catalogue);

    // What the controls hold, as the query builder takes it.
    SearchCriteria criteria() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void placeControls() override;

private:
    void createControls();
    void createCriteria();
    void createInputs();
    void connectInterplay();
    void placeTrailerChoice();
    void applySkin();
    void fillLists();
    void setDefaults();
    // Ticks a criterion because its input was used; "All DVDs" goes off.
    void tick(QCheckBox* criterion);
    void okClicked();
    void handOver(const Selection& search, std::unique_ptr<Recordset> found);

    MainWindow& m_main;
    Catalogue& m_catalogue;

    GapCheckBox* m_oTrail = nullptr;  // cWith stands in the gap of its caption
    QCheckBox *m_oAll = nullptr, *m_oOut = nullptr, *m_oBestPic = nullptr, *m_oOwner = nullptr,
              *m_oYear = nullptr, *m_oDate = nullptr, *m_oRate = nullptr, *m_oStar = nullptr,
              *m_oGenre = nullptr, *m_oString = nullptr;
    std::array<QCheckBox*, 10> m_criteria{};  // the boxes 1 to 10, in order

    QComboBox* m_cWith = nullptr;
    QComboBox* m_cbOwner = nullptr;
    QFrame *m_fYear = nullptr, *m_fDate = nullptr, *m_fGenre = nullptr, *m_fString = nullptr;
    QLineEdit *m_txtFrom = nullptr, *m_txtTo = nullptr;
    QSpinBox *m_uFrom = nullptr, *m_uTo = nullptr;
    QLabel *m_lYearTo = nullptr, *m_lDateTo = nullptr;
    QDateEdit *m_DTFrom = nullptr, *m_DTTo = nullptr;
    QCheckBox *m_kG = nullptr, *m_kPG = nullptr, *m_kPG13 = nullptr, *m_kR = nullptr,
              *m_kNC = nullptr, *m_kNR = nullptr, *m_kOther = nullptr;
    QLineEdit* m_tOther = nullptr;
    std::array<QCheckBox*, 6> m_stars{};  // k0 … k5
    QListWidget* m_lGenre = nullptr;
    QComboBox *m_cbText = nullptr, *m_cbLike = nullptr;
    QLineEdit* m_txtSrch = nullptr;
    QLabel *m_lSort = nullptr, *m_lSort2 = nullptr;
    QComboBox *m_cbSort = nullptr, *m_cbSort2 = nullptr;
    SkinnedButton *m_cmdOK = nullptr, *m_cmdCancel = nullptr;
};

// Opens frmSearch modally over the main window.
void ShowSearchWindow(MainWindow& main, Catalogue& catalogue);
