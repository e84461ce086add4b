/*
 * A fixed-size skinned dialog that adds an owner or a genre, or renames one. Given an entry, the
 * constructor switches to edit mode and keeps its id and old name; the text field starts with that
 * name selected. OK checks the name against the list's refusal rule and then calls the matching
 * Add or Rename function. The dialog closes only when that call succeeds.
 */
#include "catalogue/ui/namedialog.h"

#include "shell/services.h"
#include "shell/ui/remotekeys.h"
#include "shell/ui/windowplacement.h"
#include "skins/colorfile.h"
#include "skins/skinstate.h"
#include "skins/ui/dialogcontrols.h"
#include "skins/ui/dialogskin.h"
#include "skins/ui/skinnedbutton.h"

#include <QLabel>
#include <QLineEdit>

#include <tuple>

namespace {

// The dialog is always this size, in twips.
constexpr int kWidthTwips = 3900;
constexpr int kHeightTwips = 2400;

constexpr QSize kButton(81, 27);

}  // namespace

// With no entry to rename, m_id stays empty, the title reads "Add …" and the field starts empty.
NameDialog::NameDialog(List list, Catalogue& catalogue, std::optional<ReferenceEntry> renaming,
                       QWidget* parent)
    : QDialog(parent), m_list(list), m_catalogue(catalogue) {
    const bool owners = list == List::Owners;
    setObjectName(owners ? QStringLiteral("frmOwnerSub") : QStringLiteral("frmGenreSub"));
    if (renaming) {
        m_id = renaming->id;
        m_oldName = renaming->name;
        setWindowTitle(owners ? QStringLiteral("Edit Owner") : QStringLiteral("Edit Genre"));
    } else {
        setWindowTitle(owners ? QStringLiteral("Add Owner") : QStringLiteral("Add Genre"));
    }
    MakeFixedSizeDialog(*this, kWidthTwips, kHeightTwips);
    createControls();
    applySkin();
    m_txtTo->setText(m_oldName);
    m_txtTo->selectAll();
}

// The entry's id as text in edit mode, "Add" otherwise.
QString NameDialog::tag() const {
    return m_id ? QString::number(*m_id) : QStringLiteral("Add");
}

void NameDialog::createControls() {
    m_label = new QLabel(
        m_list == List::Owners ? QStringLiteral("Owner Name:") : QStringLiteral("Genre:"), this);
    m_label->setObjectName(QStringLiteral("Label1"));
    m_txtTo = new QLineEdit(this);
    m_txtTo->setObjectName(QStringLiteral("txtTo"));
    m_label->setBuddy(m_txtTo);
    InstallRemoteKeys(*m_txtTo);

    // OK is routed to okClicked instead of closing the dialog directly, so refused or failed names
    // keep it open.
    std::tie(m_cmdOK, m_cmdCancel) = MakeOkCancel(*this, [this] { okClicked(); });

    setTabOrder(m_txtTo, m_cmdOK);
    placeControls();
}

// Uses 12-pixel margins throughout. With an inner width of 300, the label and field are 276 wide,
// OK starts at 300/2-81-5 = 64 and Cancel at 155. The buttons never rise above y 62, just under
// the field, which ends at 56.
void NameDialog::placeControls() {
    // Places in pixels inside the skinned frame.
    const QRect inner = contentsRect();
    const auto at = [&](QWidget* widget, int left, int top, int width, int height) {
        widget->setGeometry(QRect(left, top, width, height).translated(inner.topLeft()));
    };
    const int width = std::max(inner.width() - 24, 0);
    at(m_label, 12, 12, width, 18);
    at(m_txtTo, 12, 32, width, 24);
    const int buttonTop = std::max(inner.height() - kButton.height() - 12, 62);
    at(m_cmdOK, inner.width() / 2 - kButton.width() - 5, buttonTop, kButton.width(),
       kButton.height());
    at(m_cmdCancel, inner.width() / 2 + 5, buttonTop, kButton.width(), kButton.height());
}

// Positions derive from contentsRect, so every resize lays the controls out again.
void NameDialog::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    placeControls();
}

void NameDialog::applySkin() {
    SkinDialog(*this, {m_cmdOK, m_cmdCancel});
    GiveControlsWindowPalette(*this);
    SetPaletteRole(m_label, QPalette::WindowText,
                   SkinColorToQColor(CurrentSkin().SkinHeadingColor));
}

void NameDialog::okClicked() {
    const QString name = m_txtTo->text();
    const std::optional<QString> refusal =
        m_list == List::Owners ? OwnerNameRefusal(name) : GenreNameRefusal(name);
    // A refused name keeps the dialog open, with focus back on the field and its text selected for
    // retyping.
    if (refusal) {
        ShowInfo(*refusal);
        m_txtTo->setFocus();
        m_txtTo->selectAll();
        return;
    }
    Status status;
    // In edit mode the old name goes along so that discs still carrying it are renamed in the same
    // transaction.
    if (m_list == List::Owners)
        status =
            m_id ? RenameOwner(m_catalogue, *m_id, name, m_oldName) : AddOwner(m_catalogue, name);
    else
        status =
            m_id ? RenameGenre(m_catalogue, *m_id, name, m_oldName) : AddGenre(m_catalogue, name);
    // On failure the error is shown and the dialog stays open with the typed name.
    if (!status) {
        ShowError(status.error().number, status.error().description);
        return;
    }
    accept();
}
