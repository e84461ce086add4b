#pragma once

#include "skins/ui/skinneddialog.h"

class Catalogue;
class MainWindow;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class SkinnedButton;
class Selection;

// frmAddInfo: the fields of the current disc that the one-disc view leaves out. Its
// purchase date, owner and genres open the discs that share them in the main window.
class AddInfoWindow final : public SkinnedDialog {
    Q_OBJECT
public:
    // Loads the window: skin, colours, then the current disc of the main selection.
    AddInfoWindow(MainWindow& main, Catalogue& catalogue);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void placeControls() override;
    std::optional<QSize> sizeRule(QSize outer) const override;

private:
    void createControls();
    void applySkin();
    void fill();
    void runFilter(const Selection& filter);
    void filterOnGenre();

    MainWindow& m_main;
    Catalogue& m_catalogue;
    QLabel *m_lPurch = nullptr, *m_lPrice = nullptr, *m_lOwner = nullptr, *m_lTrailer = nullptr,
           *m_lGenre = nullptr, *m_lNote = nullptr, *m_lSpecialFeatures = nullptr;
    QLabel *m_txtPurch = nullptr, *m_txtPrice = nullptr, *m_txtOwner = nullptr;
    QLineEdit* m_txtTrailer = nullptr;
    QPlainTextEdit *m_txtGenre = nullptr, *m_txtNote = nullptr, *m_txtSpecialFeatures = nullptr;
    SkinnedButton* m_cmdOK = nullptr;
};

// Opens frmAddInfo modally over the main window.
void ShowAddInfo(MainWindow& main, Catalogue& catalogue);
