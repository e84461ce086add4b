#pragma once

#include "interchange/importsession.h"
#include "skins/ui/skinneddialog.h"

#include <QElapsedTimer>

#include <memory>
#include <optional>
#include <vector>

class Database;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QRadioButton;
class QTableWidget;
class QTreeWidget;
class QWidget;
class SkinnedButton;

// frmImport: what an import will do, shown before anything is written: how many discs come
// in new, how many the catalogue already has (skipped or updated, as the user chooses), the
// genres and owners it will create, what was left out while reading, and the first discs as
// they will be kept. A CSV file's columns and a DVD Profiler file's covers folder can be
// changed here; each change reads the file again. Import writes in one transaction under a
// progress bar; Cancel then rolls it back.
class ImportWindow final : public SkinnedDialog {
    Q_OBJECT
public:
    // `session` has been prepared against `db`.
    ImportWindow(QWidget* parent, interchange::ImportSession session, std::shared_ptr<Database> db);
    ~ImportWindow() override;

    // What the import did, once it has run to the end.
    const std::optional<interchange::ImportSummary>& summary() const { return m_summary; }

    // The first discs shown, at most.
    static constexpr int kPreviewRows = 20;

protected:
    void placeControls() override;
    // Closing the window while the import runs cancels the import first.
    void reject() override;

private:
    void createControls();
    void createChoices();
    void applySkin();
    // Reads the file again with the choices now made, then shows what it gave.
    void prepareAgain();
    void showPlan();
    void showPreview();
    void fitPreviewColumns();
    void chooseImagesFolder();
    void runImport();
    bool importProgressed(qsizetype done, qsizetype total);
    void setImporting(bool importing);
    interchange::DuplicatePolicy policy() const;
    // Whether Import would write a disc: one to add, or a duplicate to update.
    bool writesAnything() const;

    interchange::ImportSession m_session;
    std::shared_ptr<Database> m_db;
    std::optional<interchange::ImportSummary> m_summary;
    bool m_importing = false;
    bool m_cancelRequested = false;
    QElapsedTimer m_sinceRepaint;

    QLabel* m_lblFile = nullptr;
    QTableWidget* m_tblColumns = nullptr;
    std::vector<QComboBox*> m_columnFields;
    QLineEdit* m_txtImages = nullptr;
    SkinnedButton* m_cmdImages = nullptr;
    QLabel* m_lblAdded = nullptr;
    QLabel* m_lblMatched = nullptr;
    QRadioButton* m_optSkip = nullptr;
    QRadioButton* m_optUpdate = nullptr;
    QLabel* m_lblNewGenres = nullptr;
    QLabel* m_lblNewOwners = nullptr;
    QLabel* m_lblWarnings = nullptr;
    QPlainTextEdit* m_txtWarnings = nullptr;
    QTreeWidget* m_tvPreview = nullptr;
    QProgressBar* m_prgImport = nullptr;
    SkinnedButton* m_cmdImport = nullptr;
    SkinnedButton* m_cmdCancel = nullptr;
};
