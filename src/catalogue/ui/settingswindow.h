#pragma once

#include "catalogue/ui/namedialog.h"
#include "web/webaccess.h"

#include <QDialog>

#include <functional>

class Catalogue;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QTreeWidget;
class QTreeWidgetItem;
class SkinnedButton;

// frmSet: the user's preferences (screen ratio, tool tip field, remote mode), the skin
// catalogue, the owners and genres of the catalogue, and the paths of the catalogue and its
// backup.
class SettingsWindow final : public QDialog {
    Q_OBJECT
public:
    // What the window asks of the main window.
    struct MainWindowLink {
        // After Save changed the catalogue path: the complete list of the new catalogue.
        std::function<void()> showCompleteList;
        std::function<void()> frmResize;          // after Exit
        std::function<void()> showSameSelection;  // after backup and repair
        // The captions of the Skins menu items; the Skins folder's skins when not given.
        std::function<QStringList()> skinMenuNames;
        // After a skin was installed: its Skins menu item (added when the menu has none) is
        // chosen, which applies the skin.
        std::function<void(const QString& name)> chooseInstalledSkin;
    };
    // Shows an owner or genre dialog modally and returns its result; tests stand in for it.
    using NameDialogRunner = std::function<int(NameDialog&)>;

    // Loads the window: skin, colours, settings, the two lists and the paths.
    SettingsWindow(Catalogue& catalogue, MainWindowLink link, QWidget* parent = nullptr);

    void setNameDialogRunner(NameDialogRunner runner) { m_runNameDialog = std::move(runner); }
    // When the window shows, the focus goes to txtDBPath instead of lstTitles.
    void focusDatabasePathWhenShown() { m_focusDatabasePath = true; }

    // Reload lstOwners / lstGenre from the catalogue.
    void LoadList();
    void LoadListG();

    // Closing saves the placement.
    void done(int result) override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void createControls();
    void createDisplayFrame();
    void createListFrames();
    void createDatabaseFrame();
    // The title lookup's source and the user's TMDb key (settingswindow_lookup.cpp).
    void createLookupFrame();
    void loadLookup();
    // Keeps the source, the rating country and a newly typed key; false, with the reason
    // shown, when the secret store refused the key.
    bool saveLookup();
    void forgetKey();
    void showKeyPlace(bool keyKept);
    void placeLookupFrame(int top, int width);
    void orderTabs();
    void placeControls();
    void applySkin();
    void load();

    // The skin catalogue: the list of published skins, a skin's preview, installing one.
    void fillSkinList();
    void showPreview(const QTreeWidgetItem* item);
    void addSkin();
    void tellConnection();
    QStringList skinMenuNames() const;

    void save();
    void exit();
    void chooseDatabase(QLineEdit* box, const QString& title);
    void backUp();
    void editEntry(NameDialog::List list, bool adding);
    void deleteEntry(NameDialog::List list);
    void setDefaultOwner();

    Catalogue& m_catalogue;
    MainWindowLink m_link;
    NameDialogRunner m_runNameDialog;
    bool m_focusDatabasePath = false;
    QString m_loadedPath;  // the database path as the window loaded it
    WebAccess m_web;       // the skin catalogue's requests, one at a time
    // The skin whose preview was fetched last (PreviewLoaded): Add installs only that one,
    // since for any other the site did not answer.
    QString m_previewLoaded;
    bool m_fillingSkinList = false, m_connectionTold = false;

    QGroupBox *m_fDisplay = nullptr, *m_fOwner = nullptr, *m_fGenre = nullptr, *m_fDB = nullptr,
              *m_fLookup = nullptr;
    QLabel *m_lSource = nullptr, *m_lKey = nullptr, *m_lKeyPlace = nullptr, *m_lCountry = nullptr;
    QComboBox* m_cSource = nullptr;
    QLineEdit *m_txtKey = nullptr, *m_txtCountry = nullptr;
    SkinnedButton* m_cmdForgetKey = nullptr;
    bool m_sourceChosen = false;  // the user picked the source in this window
    QLabel *m_lSize = nullptr, *m_lTip = nullptr, *m_lTitles = nullptr, *m_lDBPath = nullptr,
           *m_lDBKPath = nullptr, *m_prev = nullptr;
    QComboBox *m_cSize = nullptr, *m_cTip = nullptr;
    QCheckBox* m_ckRemote = nullptr;
    QTreeWidget *m_lstTitles = nullptr, *m_lstOwners = nullptr, *m_lstGenre = nullptr;
    QLineEdit *m_txtDBPath = nullptr, *m_txtDBKPath = nullptr;
    SkinnedButton *m_cmdAdd = nullptr, *m_cmdAddO = nullptr, *m_cmdEdit = nullptr,
                  *m_cmdDel = nullptr, *m_cmdDef = nullptr, *m_cmdAddG = nullptr,
                  *m_cmdEditG = nullptr, *m_cmdDelG = nullptr, *m_cmdDB = nullptr,
                  *m_cmdDBk = nullptr, *m_cmdBkup = nullptr, *m_cmdSave = nullptr,
                  *m_cmdExit = nullptr;
};

// Opens frmSet modally over `owner`; with focusDatabasePath the focus goes to txtDBPath.
void ShowSettingsWindow(QWidget* owner, Catalogue& catalogue, SettingsWindow::MainWindowLink link,
                        bool focusDatabasePath = false);
