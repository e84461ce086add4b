#pragma once

#include "catalogue/referencelists.h"

#include <QDialog>

#include <optional>

class Catalogue;
class QLabel;
class QLineEdit;
class SkinnedButton;

// frmOwnerSub and frmGenreSub: one name typed in, to add an owner or genre or to rename one.
// OK writes the change to the catalogue and accepts; a name that cannot be stored, or a
// failure, is shown and the dialog stays open.
class NameDialog final : public QDialog {
    Q_OBJECT
public:
    enum class List { Owners, Genres };

    // Without an entry the dialog adds one; with an entry it renames it, and the entry's
    // name is the old name the discs are searched for.
    NameDialog(List list, Catalogue& catalogue, std::optional<ReferenceEntry> renaming,
               QWidget* parent = nullptr);

    List list() const { return m_list; }
    // "Add" for a new entry, otherwise the id of the entry being renamed.
    QString tag() const;
    QString oldName() const { return m_oldName; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void createControls();
    void placeControls();
    void applySkin();
    void okClicked();

    List m_list;
    Catalogue& m_catalogue;
    std::optional<qint64> m_id;
    QString m_oldName;
    QLabel* m_label = nullptr;
    QLineEdit* m_txtTo = nullptr;
    SkinnedButton *m_cmdOK = nullptr, *m_cmdCancel = nullptr;
};
