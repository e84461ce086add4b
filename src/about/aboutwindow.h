#pragma once

#include "skins/ui/skinneddialog.h"

class QLabel;
class SkinnedButton;

// frmAbout: the logo, the program's name, its version and what it is for, and the link to
// the vendor's support, which the user's browser opens. OK (or Enter, or Escape) closes it.
class AboutWindow final : public SkinnedDialog {
    Q_OBJECT
public:
    explicit AboutWindow(QWidget* parent);

    // The support address the link opens: the settings value, or the built-in one.
    static QString supportAddress();

protected:
    void placeControls() override;

private:
    void createControls();
    void applySkin();
    void openSupport();

    QLabel *m_iLogo = nullptr, *m_lblTitle = nullptr, *m_lblVersion = nullptr,
           *m_lblDescription = nullptr, *m_lblSupport = nullptr, *m_lnkSupport = nullptr,
           *m_iTmdb = nullptr, *m_lblTmdb = nullptr;
    SkinnedButton* m_cmdOK = nullptr;
};

// Opens frmAbout modally over `parent`.
void ShowAbout(QWidget* parent);
