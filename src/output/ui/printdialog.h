#pragma once

#include "output/print/printlist.h"
#include "skins/ui/skinneddialog.h"

#include <QString>

#include <array>
#include <optional>

class QComboBox;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class SkinnedButton;

// The five things the print dialog prints.
enum class PrintWhat { List, ListWithPrice, ListWithLibraryId, History, SelectedDisc };

// What Print chose: the print, whether it is previewed or sent to the printer, and the page.
struct PrintChoice {
    PrintWhat what = PrintWhat::List;
    bool preview = true;
    output::PrintPage page;
};

// A margin as typed, in inches: a number written with a point for the decimals (".5", "1",
// " 0.75 "), whatever the user's language; none for anything else.
std::optional<double> MarginInches(const QString& text);
// The margin a box shows once it loses the focus: a number with two decimals ("1" gives
// "1.00", ".5" gives "0.50"), any other text as typed.
QString FormattedMargin(const QString& text);

// "Invalid margin." and what to do, on two lines.
QString InvalidMarginText();

// frmPrint: what to print, the margins and the paper. It reads the settings at each opening
// and writes them only when Print is pressed.
class PrintDialog final : public SkinnedDialog {
    Q_OBJECT
public:
    explicit PrintDialog(QWidget* parent);

    // What was chosen; meaningful once the dialog was accepted.
    const PrintChoice& choice() const { return m_choice; }

protected:
    void placeControls() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void createControls();
    void applySkin();
    void load();
    void setDefaultMargins();
    void printClicked();

    PrintChoice m_choice;
    QGroupBox *m_fWht = nullptr, *m_fMrg = nullptr;
    QRadioButton *m_oList = nullptr, *m_oListSum = nullptr, *m_oListID = nullptr,
                 *m_oHistory = nullptr, *m_oSelected = nullptr;
    QLabel *m_lTop = nullptr, *m_lBtm = nullptr, *m_lLft = nullptr, *m_lRt = nullptr,
           *m_lSize = nullptr;
    QLineEdit *m_tTop = nullptr, *m_tBtm = nullptr, *m_tLft = nullptr, *m_tRt = nullptr;
    SkinnedButton* m_cmdDef = nullptr;
    QComboBox* m_cSize = nullptr;
    QCheckBox* m_kPreview = nullptr;
    SkinnedButton *m_cmdOK = nullptr, *m_cmdCancel = nullptr;
};
