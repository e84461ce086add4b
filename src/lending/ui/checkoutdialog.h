#pragma once

#include "skins/ui/skinneddialog.h"

#include <QDate>

#include <functional>

class Catalogue;
class MainWindow;
class QDateEdit;
class QLabel;
class QLineEdit;
class SkinnedButton;

// frmOut: lends the current disc of the main window. OK writes the loan and shows the disc
// again with its CHECKED OUT banner; Cancel writes nothing.
class CheckOutDialog final : public SkinnedDialog {
    Q_OBJECT
public:
    CheckOutDialog(MainWindow& main, Catalogue& catalogue, const QDate& today);

protected:
    void placeControls() override;

private:
    void createControls(const QDate& today);
    void applySkin();
    void okClicked();

    MainWindow& m_main;
    Catalogue& m_catalogue;
    QLabel *m_lOut = nullptr, *m_lTo = nullptr;
    QDateEdit* m_DTOut = nullptr;
    QLineEdit* m_txtTo = nullptr;
    SkinnedButton *m_cmdOK = nullptr, *m_cmdCancel = nullptr;
};

// What CheckOutIn takes from outside: the date of today, and how the check-out dialog is
// shown. Tests give their own; otherwise the system date and a modal exec().
struct CheckOutInHooks {
    std::function<QDate()> today;
    std::function<void(CheckOutDialog&)> showDialog;
};

// Toggles the current disc of the main window: a disc that is in gets the check-out
// dialog, a disc that is out is taken back at once. Failures go to the error box.
void CheckOutIn(MainWindow& main, Catalogue& catalogue, const CheckOutInHooks& hooks = {});
