/*
 * Builds, lays out and runs the settings dialog. The constructor creates the display, owner,
 * genre, database and lookup frames, sets the tab order and layout, colours the controls from the
 * current skin, then loads the stored settings, the lists and the paths. The layout is recomputed
 * from the contents rect on every resize: the bottom buttons, the database frame and the lookup
 * frame are stacked upward, and the space left over is split between the display frame on the left
 * and the two list frames on the right. Save stores the display settings first, then the lookup,
 * and then checks the paths before storing them and closing; a changed catalogue path reopens the
 * catalogue after the window has closed. In the skin catalogue, each current item fetches a
 * preview and records it in m_previewLoaded, and Add installs only a skin recorded there;
 * tellConnection reports connection failures once per list fill.
 */
#include "catalogue/ui/settingswindow.h"

#include "shell/placement.h"
#include "shell/programfolder.h"
#include "shell/services.h"
#include "shell/settingnames.h"
#include "shell/settings.h"
#include "shell/ui/remotekeys.h"
#include "shell/ui/windowplacement.h"
#include "skins/colorfile.h"
#include "skins/skinarchive.h"
#include "skins/skincatalogue.h"
#include "skins/skinstate.h"
#include "skins/ui/dialogcontrols.h"
#include "skins/ui/dialogskin.h"
#include "skins/ui/skinnedbutton.h"
#include "skins/ui/skinwindow.h"
#include "store/backup.h"
#include "store/catalogue.h"
#include "update/schedule.h"

#include <algorithm>
#include <utility>

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QShowEvent>
#include <QTreeWidget>

namespace {

// The window is always this size, in twips.
constexpr int kWidthTwips = 11500;
constexpr int kHeightTwips = 8800;

// Places in pixels, inside the skinned frame or inside a frame.
constexpr int kMargin = 8;
constexpr int kFrameTop = 4;
constexpr int kLeftWidth = 360;
constexpr int kListFrameHeight = 163;
constexpr int kRowHeight = 24;
// Every skinned text button uses this size, except Bkup/Repair, which keeps the height but is 100
// wide.
constexpr QSize kButton(81, 27);
// The size of the two image buttons that choose a database file.
constexpr QSize kChooser(26, 24);
// The vertical distance between the buttons beside a list: a 27-pixel button plus a 5-pixel gap.
constexpr int kButtonStep = 32;
constexpr int kListColumnMargin = 20;  // the name column is the list's width less this

// lstTitles keeps each entry's skin name apart from its caption, and whether it is installed.
constexpr int kSkinNameRole = Qt::UserRole;
constexpr int kInstalledRole = Qt::UserRole + 1;

// Caption and pattern separated by '|', the form in which chooseDatabase passes the filter to
// ChooseOpenFile.
const QString kDatabaseFilter = QStringLiteral("Database File (*.mdb)|*.mdb");

// A list of one kind of entry: a hidden "id" column and the names.
QTreeWidget* makeList(const QString& name, const QStringList& columns, QWidget* parent) {
    auto* list = new QTreeWidget(parent);
    list->setObjectName(name);
    list->setColumnCount(static_cast<int>(columns.size()));
    list->setHeaderLabels(columns);
    MakeRowList(*list);
    // placeControls sizes the sections by hand, so the last section must not stretch and a width
    // of zero must be allowed.
    list->header()->setStretchLastSection(false);
    list->header()->setMinimumSectionSize(0);
    list->header()->setSectionsMovable(false);
    // With more than one column, column 0 holds the id that fillList writes and selectedEntry
    // reads; it is sized to zero and hidden so only the names show. lstTitles has a single column,
    // so that column stays visible.
    if (columns.size() > 1) {
        list->header()->resizeSection(0, 0);
        list->setColumnHidden(0, true);
    }
    return list;
}

QComboBox* makeDropDown(const QString& name, const QStringList& entries, const QString& tip,
                        QWidget* parent) {
    auto* box = new QComboBox(parent);
    box->setObjectName(name);
    box->addItems(entries);
    box->setToolTip(tip);
    return box;
}

QLineEdit* makeTextBox(const QString& name, QWidget* parent) {
    auto* box = new QLineEdit(parent);
    box->setObjectName(name);
    InstallRemoteKeys(*box);
    return box;
}

// Rebuilds the list from scratch in the order the entries come: column 0 gets the id as decimal
// text and column 1 gets the name. All items are added in one call, and an empty vector leaves the
// list empty.
void fillList(QTreeWidget* list, const std::vector<ReferenceEntry>& entries) {
    list->clear();
    QList<QTreeWidgetItem*> items;
    items.reserve(static_cast<qsizetype>(entries.size()));
    for (const ReferenceEntry& entry : entries)
        items.append(new QTreeWidgetItem(QStringList{QString::number(entry.id), entry.name}));
    list->addTopLevelItems(items);
}

// Reads back what fillList wrote: the id from column 0's text and the name from column 1. When
// several rows are selected, only the first of selectedItems counts. With no selection the result
// is nullopt, which every caller treats as nothing to do.
std::optional<ReferenceEntry> selectedEntry(const QTreeWidget* list) {
    const QList<QTreeWidgetItem*> selected = list->selectedItems();
    if (selected.isEmpty()) return std::nullopt;
    return ReferenceEntry{selected.first()->text(0).toLongLong(), selected.first()->text(1)};
}

}  // namespace

// By default the name dialog runner shows the dialog modally with exec; setNameDialogRunner
// replaces it.
SettingsWindow::SettingsWindow(Catalogue& catalogue, MainWindowLink link, QWidget* parent)
    : QDialog(parent),
      m_catalogue(catalogue),
      m_link(std::move(link)),
      m_runNameDialog([](NameDialog& dialog) { return dialog.exec(); }) {
    setObjectName(QStringLiteral("frmSet"));
    setWindowTitle(QStringLiteral("Shelvio Settings..."));
    MakeFixedSizeDialog(*this, kWidthTwips, kHeightTwips);
    // A window that closed in the normal state opens where it was.
    RestoreDialogPlacement(*this, placement::SettingsWindow);
    // The order matters: applySkin colours the controls that createControls made, and load then
    // fills them with the stored values.
    createControls();
    applySkin();
    load();
}

void SettingsWindow::createControls() {
    createDisplayFrame();
    createListFrames();
    createDatabaseFrame();
    createLookupFrame();

    m_cmdSave = MakeButton(QStringLiteral("cmdSave"), QStringLiteral("&Save"), this);
    connect(m_cmdSave, &QAbstractButton::clicked, this, [this] { save(); });
    m_cmdExit = MakeButton(QStringLiteral("cmdExit"), QStringLiteral("E&xit"), this);
    connect(m_cmdExit, &QAbstractButton::clicked, this, [this] { exit(); });

    // orderTabs and placeControls use every control, including those createLookupFrame makes, so
    // they run after all the create calls.
    orderTabs();
    placeControls();
}

void SettingsWindow::createDisplayFrame() {
    m_fDisplay = new QGroupBox(QStringLiteral("Display:"), this);
    m_fDisplay->setObjectName(QStringLiteral("fDisplay"));

    m_lSize = MakeLabel(QStringLiteral("lSize"), QStringLiteral("Screen Ratio:"), m_fDisplay);
    m_cSize = makeDropDown(QStringLiteral("cSize"),
                           {QString(settingvalue::ScreenFull), QString(settingvalue::ScreenWide)},
                           QStringLiteral("Screen Ratio/Type"), m_fDisplay);
    InstallRemoteKeys(*m_cSize);

    m_lTip = MakeLabel(QStringLiteral("lTip"), QStringLiteral("Tool Tip Text"), m_fDisplay);
    m_cTip = makeDropDown(
        QStringLiteral("cTip"),
        {QStringLiteral("Actors"), QStringLiteral("Aspect Ratio"), QStringLiteral("Director"),
         QStringLiteral("Genre"), QStringLiteral("Library ID"), QStringLiteral("Notes"),
         QStringLiteral("Rating"), QStringLiteral("Run Time"), QStringLiteral("Stars"),
         QStringLiteral("Synopsis"), QStringLiteral("Year")},
        QStringLiteral("Display Field"), m_fDisplay);

    m_ckRemote = new QCheckBox(QStringLiteral("Use Media Center Remote"), m_fDisplay);
    m_ckRemote->setObjectName(QStringLiteral("ckRemote"));
    m_ckRemote->setToolTip(
        QStringLiteral("Reassign keyboard shortcuts to work with Media Center Remote"));
    InstallCheckBoxKeys(*m_ckRemote);

    // The skin catalogue: its list is filled from the vendor's site.
    m_lTitles =
        MakeLabel(QStringLiteral("lTitles"), QStringLiteral("Available Skins:"), m_fDisplay);
    // A single column, so makeList leaves it visible. The caption comes from SkinListEntry, so the
    // skin's own name is kept apart under kSkinNameRole.
    m_lstTitles = makeList(QStringLiteral("lstTitles"), {QStringLiteral("Title")}, m_fDisplay);
    m_lstTitles->setToolTip(QStringLiteral("Available Skins"));
    m_prev = new QLabel(m_fDisplay);
    m_prev->setObjectName(QStringLiteral("prev"));
    m_prev->setFrameShape(QFrame::StyledPanel);
    m_prev->setFrameShadow(QFrame::Sunken);
    m_prev->setAlignment(Qt::AlignCenter);
    m_prev->setScaledContents(true);
    m_cmdAdd = MakeButton(QStringLiteral("cmdAdd"), QStringLiteral("&Add"), m_fDisplay,
                          QStringLiteral("Add/Update Selected Skin"));
    // Stays disabled until showPreview runs for a current item and enables it.
    m_cmdAdd->setEnabled(false);
    InstallRemoteListKeys(*m_lstTitles, *m_ckRemote, *m_cmdAdd);
    // Every change of the current item fetches that skin's preview, including the change
    // fillSkinList makes when it selects the first entry. A null item, such as the one left when
    // the list is cleared, is ignored.
    connect(m_lstTitles, &QTreeWidget::currentItemChanged, this,
            [this](const QTreeWidgetItem* item) {
                if (item) showPreview(item);
            });
    // Double-click and Add both go through addSkin, which refuses any skin whose preview did not
    // load.
    connect(m_lstTitles, &QTreeWidget::itemDoubleClicked, this, [this] { addSkin(); });
    connect(m_cmdAdd, &QAbstractButton::clicked, this, [this] { addSkin(); });
}

void SettingsWindow::createListFrames() {
    m_fOwner = new QGroupBox(QStringLiteral("Owners:"), this);
    m_fOwner->setObjectName(QStringLiteral("fOwner"));
    m_lstOwners = makeList(QStringLiteral("lstOwners"),
                           {QStringLiteral("id"), QStringLiteral("Owner")}, m_fOwner);
    InstallRemoteListKeys(*m_lstOwners);
    // A double-click on an owner renames it, the same as Edit.
    connect(m_lstOwners, &QTreeWidget::itemDoubleClicked, this,
            [this] { editEntry(NameDialog::List::Owners, false); });
    m_cmdAddO = MakeButton(QStringLiteral("cmdAddO"), QStringLiteral("Add"), m_fOwner,
                           QStringLiteral("Add Owner"));
    m_cmdEdit = MakeButton(QStringLiteral("cmdEdit"), QStringLiteral("Edit"), m_fOwner,
                           QStringLiteral("Edit Selected Owner"));
    m_cmdDel = MakeButton(QStringLiteral("cmdDel"), QStringLiteral("Delete"), m_fOwner,
                          QStringLiteral("Delete Selected Owner"));
    m_cmdDef = MakeButton(QStringLiteral("cmdDef"), QStringLiteral("Default"), m_fOwner,
                          QStringLiteral("Set Default Owner"));
    connect(m_cmdAddO, &QAbstractButton::clicked, this,
            [this] { editEntry(NameDialog::List::Owners, true); });
    connect(m_cmdEdit, &QAbstractButton::clicked, this,
            [this] { editEntry(NameDialog::List::Owners, false); });
    connect(m_cmdDel, &QAbstractButton::clicked, this,
            [this] { deleteEntry(NameDialog::List::Owners); });
    // Only owners have a default; the genre frame has three buttons.
    connect(m_cmdDef, &QAbstractButton::clicked, this, [this] { setDefaultOwner(); });

    m_fGenre = new QGroupBox(QStringLiteral("Genres:"), this);
    m_fGenre->setObjectName(QStringLiteral("fGenre"));
    m_lstGenre = makeList(QStringLiteral("lstGenre"),
                          {QStringLiteral("id"), QStringLiteral("Genre")}, m_fGenre);
    ShowNamesDistinct(*m_lstGenre);
    m_cmdAddG = MakeButton(QStringLiteral("cmdAddG"), QStringLiteral("Add"), m_fGenre,
                           QStringLiteral("Add Genre"));
    m_cmdEditG = MakeButton(QStringLiteral("cmdEditG"), QStringLiteral("Edit"), m_fGenre,
                            QStringLiteral("Edit Selected Genre"));
    m_cmdDelG = MakeButton(QStringLiteral("cmdDelG"), QStringLiteral("Delete"), m_fGenre,
                           QStringLiteral("Delete Selected Genre"));
    connect(m_cmdAddG, &QAbstractButton::clicked, this,
            [this] { editEntry(NameDialog::List::Genres, true); });
    connect(m_cmdEditG, &QAbstractButton::clicked, this,
            [this] { editEntry(NameDialog::List::Genres, false); });
    connect(m_cmdDelG, &QAbstractButton::clicked, this,
            [this] { deleteEntry(NameDialog::List::Genres); });
}

void SettingsWindow::createDatabaseFrame() {
    m_fDB = new QGroupBox(QStringLiteral("Database Files:"), this);
    m_fDB->setObjectName(QStringLiteral("fDB"));
    m_lDBPath = MakeLabel(QStringLiteral("lDBPath"), QStringLiteral("Database:"), m_fDB);
    m_txtDBPath = makeTextBox(QStringLiteral("txtDBPath"), m_fDB);
    m_lDBPath->setBuddy(m_txtDBPath);
    // No caption: applySkin gives this button, and cmdDBk, the btnFnd image.
    m_cmdDB =
        MakeButton(QStringLiteral("cmdDB"), QString(), m_fDB, QStringLiteral("Select Database"));
    m_lDBKPath = MakeLabel(QStringLiteral("lDBKPath"), QStringLiteral("Backup Database:"), m_fDB);
    m_txtDBKPath = makeTextBox(QStringLiteral("txtDBKPath"), m_fDB);
    m_lDBKPath->setBuddy(m_txtDBKPath);
    m_cmdDBk = MakeButton(QStringLiteral("cmdDBk"), QString(), m_fDB,
                          QStringLiteral("Select Backup Database"));
    m_cmdBkup = MakeButton(QStringLiteral("cmdBkup"), QStringLiteral("&Bkup/Repair"), m_fDB,
                           QStringLiteral("Backup and Repair "));
    // Each chooser writes only into its own box; nothing is stored until Save.
    connect(m_cmdDB, &QAbstractButton::clicked, this,
            [this] { chooseDatabase(m_txtDBPath, QStringLiteral("Select Database File")); });
    connect(m_cmdDBk, &QAbstractButton::clicked, this, [this] {
        chooseDatabase(m_txtDBKPath, QStringLiteral("Select Backup Database File"));
    });
    connect(m_cmdBkup, &QAbstractButton::clicked, this, [this] { backUp(); });
}

// Chains each widget to the next, so Tab runs from the display settings through the skins, owners,
// genres, lookup and paths to Save and Exit. Every pointer must already have been created.
void SettingsWindow::orderTabs() {
    const QList<QWidget*> order{m_cSize,      m_cTip,         m_ckRemote,   m_lstTitles, m_cmdAdd,
                                m_lstOwners,  m_cmdAddO,      m_cmdEdit,    m_cmdDel,    m_cmdDef,
                                m_lstGenre,   m_cmdAddG,      m_cmdEditG,   m_cmdDelG,   m_cSource,
                                m_txtKey,     m_cmdForgetKey, m_txtCountry, m_txtDBPath, m_cmdDB,
                                m_txtDBKPath, m_cmdDBk,       m_cmdBkup,    m_cmdSave,   m_cmdExit};
    for (qsizetype i = 1; i < order.size(); ++i) QWidget::setTabOrder(order[i - 1], order[i]);
}

void SettingsWindow::placeControls() {
    const QRect inner = contentsRect();
    // Places a direct child of the window in contentsRect coordinates and clamps negative sizes,
    // which a small window can produce, to zero.
    const auto at = [&](QWidget* widget, int left, int top, int width, int height) {
        widget->setGeometry(
            QRect(left, top, std::max(width, 0), std::max(height, 0)).translated(inner.topLeft()));
    };
    // Worked out from the bottom up. With a contents height of 500, the buttons sit at
    // 500-27-8=465, the 88-high database frame at 465-8-88=369, the lookup frame at 369-8-88=273,
    // and the lists end at 265.
    const int bottomButtonsTop = inner.height() - kButton.height() - kMargin;
    const int databaseHeight = 2 * kRowHeight + 40;
    const int databaseTop = bottomButtonsTop - kMargin - databaseHeight;
    const int lookupHeight = 2 * kRowHeight + 40;
    const int lookupTop = databaseTop - kMargin - lookupHeight;
    const int listsBottom = lookupTop - kMargin;

    // Left: the display settings and the skin catalogue.
    at(m_fDisplay, kMargin, kFrameTop, kLeftWidth, listsBottom - kFrameTop);
    // Children of a frame take the frame's own coordinates, so they are set directly, without
    // at().
    m_lSize->setGeometry(12, 28, 100, kRowHeight);
    m_cSize->setGeometry(116, 28, 160, kRowHeight);
    m_lTip->setGeometry(12, 60, 100, kRowHeight);
    m_cTip->setGeometry(116, 60, 160, kRowHeight);
    m_ckRemote->setGeometry(12, 92, kLeftWidth - 24, kRowHeight);
    const int skinsTop = 140;
    // The skin list and the preview fill the display frame below the checkbox, leaving 12 pixels
    // at the bottom. This relies on m_fDisplay's height having just been set above.
    const int skinsHeight = m_fDisplay->height() - skinsTop - 12;
    const int skinListWidth = 160;
    m_lTitles->setGeometry(12, skinsTop - 20, skinListWidth, 18);
    m_lstTitles->setGeometry(12, skinsTop, skinListWidth, skinsHeight);
    const int previewLeft = 12 + skinListWidth + 12;
    const int previewWidth = kLeftWidth - previewLeft - 12;
    m_prev->setGeometry(previewLeft, skinsTop, previewWidth,
                        skinsHeight - kButton.height() - kMargin);
    // Centres Add under the preview, against the bottom of the skins area.
    m_cmdAdd->setGeometry(previewLeft + (previewWidth - kButton.width()) / 2,
                          skinsTop + skinsHeight - kButton.height(), kButton.width(),
                          kButton.height());
    m_lstTitles->header()->resizeSection(0, std::max(skinListWidth - kListColumnMargin, 0));

    // Right: owners above genres, each list with its buttons beside it.
    const int rightLeft = kMargin + kLeftWidth + kMargin;
    const int rightWidth = inner.width() - rightLeft - kMargin;
    // Each list frame is at most 163 high and shrinks to half the lists' space in a short window.
    // For example, with listsBottom at 265, (265-4-4)/2=128.
    const int listFrameHeight = std::min(kListFrameHeight, (listsBottom - kFrameTop - 4) / 2);
    const auto placeList = [&](QGroupBox* frame, int top, QTreeWidget* list,
                               const QList<SkinnedButton*>& buttons) {
        at(frame, rightLeft, top, rightWidth, listFrameHeight);
        // The buttons sit at the frame's right edge less 12, and the list fills the space to their
        // left with 12 pixels on each side.
        const int buttonLeft = rightWidth - kButton.width() - 12;
        list->setGeometry(12, 24, buttonLeft - 12 - 12, listFrameHeight - 24 - 12);
        // Only the name column is sized; column 0 stays hidden at zero width.
        list->header()->resizeSection(1, std::max(list->width() - kListColumnMargin, 0));
        for (qsizetype i = 0; i < buttons.size(); ++i)
            buttons[i]->setGeometry(buttonLeft, 24 + static_cast<int>(i) * kButtonStep,
                                    kButton.width(), kButton.height());
    };
    placeList(m_fOwner, kFrameTop, m_lstOwners, {m_cmdAddO, m_cmdEdit, m_cmdDel, m_cmdDef});
    // Genres sit at the bottom of the lists' space, so any extra height goes into the gap between
    // the two frames.
    placeList(m_fGenre, listsBottom - listFrameHeight, m_lstGenre,
              {m_cmdAddG, m_cmdEditG, m_cmdDelG});

    // Below: the title lookup, then the two database paths with their choosers, and backup
    // and repair.
    const int databaseWidth = inner.width() - 2 * kMargin;
    at(m_fLookup, kMargin, lookupTop, databaseWidth, lookupHeight);
    placeLookupFrame(lookupTop, databaseWidth);
    at(m_fDB, kMargin, databaseTop, databaseWidth, databaseHeight);
    // The boxes start after the longer of the two captions ("Backup Database:").
    int captionWidth = 100;
    // The caption width is 100, or the wider caption's text advance plus 2 when that is larger, so
    // a bigger font moves the boxes to the right.
    for (const QLabel* label : {m_lDBPath, m_lDBKPath})
        captionWidth =
            std::max(captionWidth, label->fontMetrics().horizontalAdvance(label->text()) + 2);
    const int boxLeft = 12 + captionWidth + 4;
    // From the right edge of the frame: Bkup/Repair is 100 wide with a 12-pixel margin, the
    // chooser sits 16 to its left, and the box stretches to 6 pixels before the chooser.
    const int backupLeft = databaseWidth - 12 - 100;
    const int chooserLeft = backupLeft - 16 - kChooser.width();
    const int boxWidth = chooserLeft - 6 - boxLeft;
    const auto placePath = [&](QLabel* label, QLineEdit* box, SkinnedButton* chooser, int top) {
        label->setGeometry(12, top, boxLeft - 16, kRowHeight);
        box->setGeometry(boxLeft, top, boxWidth, kRowHeight);
        chooser->setGeometry(chooserLeft, top, kChooser.width(), kChooser.height());
    };
    placePath(m_lDBPath, m_txtDBPath, m_cmdDB, 24);
    placePath(m_lDBKPath, m_txtDBKPath, m_cmdDBk, 24 + kRowHeight + 6);
    // Centres Bkup/Repair against the two path rows. The rows span 2*24+6=54, so its top is
    // 24+(54-27)/2=37.
    m_cmdBkup->setGeometry(backupLeft, 24 + (2 * kRowHeight + 6 - kButton.height()) / 2, 100,
                           kButton.height());

    // Save sits one button width plus a margin to the left of Exit.
    at(m_cmdSave, inner.width() - 2 * (kButton.width() + kMargin), bottomButtonsTop,
       kButton.width(), kButton.height());
    at(m_cmdExit, inner.width() - kButton.width() - kMargin, bottomButtonsTop, kButton.width(),
       kButton.height());
}

void SettingsWindow::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    // All positions derive from contentsRect, so each resize places everything again.
    placeControls();
}

void SettingsWindow::applySkin() {
    QList<SkinnedButton*> buttons{m_cmdAdd,  m_cmdAddO, m_cmdEdit,  m_cmdDel,
                                  m_cmdDef,  m_cmdAddG, m_cmdEditG, m_cmdDelG,
                                  m_cmdBkup, m_cmdSave, m_cmdExit,  m_cmdForgetKey};
    SkinDialog(*this, buttons);
    // The two choosers show the btnFnd image instead of a caption.
    SkinImageButton(*m_cmdDB, QStringLiteral("btnFnd"));
    SkinImageButton(*m_cmdDBk, QStringLiteral("btnFnd"));
    GiveControlsWindowPalette(*this);

    // The current skin's colours: heading for the frame titles, captions and list headers, text
    // for the list entries, and back for the backgrounds.
    const auto [heading, text, back] = CurrentSkinColors();
    for (QGroupBox* frame : {m_fDisplay, m_fOwner, m_fGenre, m_fDB, m_fLookup}) {
        SetPaletteRole(frame, QPalette::WindowText, heading);
        SetPaletteRole(frame, QPalette::Window, back);
        // Without auto-fill, the Window role set above would not be painted behind the frame.
        frame->setAutoFillBackground(true);
    }
    for (QLabel* label :
         {m_lTip, m_lTitles, m_lSize, m_lDBPath, m_lDBKPath, m_lSource, m_lKey, m_lCountry})
        SetPaletteRole(label, QPalette::WindowText, heading);
    SetPaletteRole(m_ckRemote, QPalette::WindowText, heading);
    SetPaletteRole(m_ckRemote, QPalette::Window, back);
    m_ckRemote->setAutoFillBackground(true);
    for (QTreeWidget* list : {m_lstTitles, m_lstOwners, m_lstGenre}) {
        SetPaletteRole(list, QPalette::Text, text);
        SetPaletteRole(list, QPalette::Base, back);
        SetPaletteRole(list, QPalette::AlternateBase, back);
        // The column captions in the heading colour, apart from the entries below them.
        SetPaletteRole(list->header(), QPalette::Button, back);
        SetPaletteRole(list->header(), QPalette::ButtonText, heading);
    }
}

void SettingsWindow::load() {
    // A stored value that matches no entry leaves the non-editable box at its current entry.
    m_cSize->setCurrentText(setting::Screen.read());
    m_ckRemote->setChecked(setting::Remote.read());
    const QString tip = setting::Tip.read();
    // An empty stored tip field, or one that is not in the list, falls back to Year.
    const int tipIndex = m_cTip->findText(tip.isEmpty() ? QStringLiteral("Year") : tip);
    m_cTip->setCurrentIndex(tipIndex >= 0 ? tipIndex : m_cTip->findText(QStringLiteral("Year")));

    // The refresh may contact the site and show messages while the window is still being built.
    fillSkinList();
    LoadList();
    LoadListG();

    // Kept so that save can tell whether the path was changed.
    m_loadedPath = setting::DBPath.read();
    m_txtDBPath->setText(m_loadedPath);
    m_txtDBKPath->setText(setting::DBKPath.read());
    loadLookup();
}

void SettingsWindow::LoadList() {
    // Without a catalogue the window is there to name one: the lists stay empty.
    if (!m_catalogue.isAvailable()) return m_lstOwners->clear();
    const Result<std::vector<ReferenceEntry>> owners = ReadOwners(m_catalogue);
    // When the read fails, the error is shown and the list keeps its old rows; it is not cleared.
    if (!owners) return ShowError(owners.error().number, owners.error().description);
    fillList(m_lstOwners, *owners);
}

void SettingsWindow::LoadListG() {
    if (!m_catalogue.isAvailable()) return m_lstGenre->clear();
    const Result<std::vector<ReferenceEntry>> genres = ReadGenres(m_catalogue);
    if (!genres) return ShowError(genres.error().number, genres.error().description);
    fillList(m_lstGenre, *genres);
}

void SettingsWindow::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Spontaneous shows, such as a restore from minimised, come from the system; only the show the
    // program makes moves the focus.
    if (event->spontaneous()) return;
    // focusDatabasePathWhenShown must have been called before exec for this to choose txtDBPath.
    QWidget* first = m_focusDatabasePath ? static_cast<QWidget*>(m_txtDBPath) : m_lstTitles;
    first->setFocus(Qt::OtherFocusReason);
}

void SettingsWindow::done(int result) {
    // Accept, reject and Escape all pass through done, so the placement is saved on each closing.
    SaveWindowPlacement(*this, placement::SettingsWindow);
    QDialog::done(result);
}

void SettingsWindow::save() {
    // The display settings are kept even when the paths are refused.
    setting::Screen.write(m_cSize->currentText());
    setting::Remote.write(m_ckRemote->isChecked());
    setting::Tip.write(m_cTip->currentText());
    // When the key is refused, Save stops after the display settings and before any path is
    // checked or stored.
    if (!saveLookup()) return;

    const QString databasePath = m_txtDBPath->text();
    // The two texts are compared exactly as they are typed.
    if (m_txtDBKPath->text() == databasePath) {
        ShowInfo(QStringLiteral("Backup Database must be different than main database."));
        return;
    }
    // isFile is false for a missing path, for a folder and for an empty box.
    if (!QFileInfo(databasePath).isFile()) {
        m_txtDBPath->setFocus();
        ShowInfo(
            QStringLiteral("Database File entered does not exist.\rPlease select/enter the "
                           "full path to the Shelvio database and try again."));
        return;
    }
    // A file that is not a catalogue would close the open one and fail every later start:
    // it is refused before it is stored.
    if (databasePath != m_loadedPath) {
        // Only a changed path is checked; the path the window loaded is stored again without
        // opening it.
        if (const Status opens = CheckCatalogueFile(databasePath); !opens) {
            m_txtDBPath->setFocus();
            ShowInfo(QStringLiteral("The file entered is not a Shelvio database:\r") +
                     databasePath + QStringLiteral("\r\rError Description:\r") +
                     opens.error().description);
            return;
        }
    }
    setting::DBPath.write(databasePath);
    setting::DBKPath.write(m_txtDBKPath->text());

    // Closed first: when the new catalogue cannot be opened, the main window opens the
    // settings again on the path.
    QWidget* owner = parentWidget();
    // accept hides the window, and exec returns after this handler ends; the reopening below runs
    // with the window already hidden.
    accept();
    if (databasePath != m_loadedPath) {
        OpenCatalogue(m_catalogue);
        // The main window is asked for the new catalogue's complete list only when it gave that
        // callback.
        if (m_link.showCompleteList) m_link.showCompleteList();
    }
    if (owner) owner->activateWindow();
}

void SettingsWindow::exit() {
    // Exit stores nothing. It resets the pointer, closes, and then runs the main window's
    // frmResize if one was given.
    Services().resetPointer();
    reject();
    if (m_link.frmResize) m_link.frmResize();
}

void SettingsWindow::chooseDatabase(QLineEdit* box, const QString& title) {
    // Starts in the program folder. An empty result leaves the box unchanged.
    const QString chosen = ChooseOpenFile(title, kDatabaseFilter, ProgramFolder());
    if (!chosen.isEmpty()) box->setText(chosen);
}

void SettingsWindow::backUp() {
    // Takes the typed backup path first and the main path second; the check decides whether
    // anything runs.
    if (!AcceptBackupPaths(m_txtDBKPath->text(), m_txtDBPath->text())) return;
    // The window closes without storing the typed paths before backup and repair starts; the main
    // window's showSameSelection is passed along.
    reject();
    BackupAndRepair(m_catalogue, m_link.showSameSelection);
}

// Adding needs no selection, while editing with nothing selected does nothing. NameDialog writes
// the change itself; this window only reloads the matching list, and only when the dialog was
// accepted.
void SettingsWindow::editEntry(NameDialog::List list, bool adding) {
    const bool owners = list == NameDialog::List::Owners;
    std::optional<ReferenceEntry> entry;
    if (!adding) {
        entry = selectedEntry(owners ? m_lstOwners : m_lstGenre);
        if (!entry) return;
    }
    NameDialog dialog(list, m_catalogue, entry, this);
    if (m_runNameDialog(dialog) != QDialog::Accepted) return;
    if (owners)
        LoadList();
    else
        LoadListG();
}

void SettingsWindow::deleteEntry(NameDialog::List list) {
    const bool owners = list == NameDialog::List::Owners;
    const std::optional<ReferenceEntry> entry = selectedEntry(owners ? m_lstOwners : m_lstGenre);
    if (!entry) return;
    if (!AskYesNo(owners ? QStringLiteral("Are you sure you want to delete the selected owner?")
                         : QStringLiteral("Are you sure you want to delete the selected genre?")))
        return;
    // Only the id is passed. On failure the error is shown and the list is not reloaded.
    const Status status =
        owners ? DeleteOwner(m_catalogue, entry->id) : DeleteGenre(m_catalogue, entry->id);
    if (!status) return ShowError(status.error().number, status.error().description);
    if (owners)
        LoadList();
    else
        LoadListG();
}

void SettingsWindow::setDefaultOwner() {
    const std::optional<ReferenceEntry> entry = selectedEntry(m_lstOwners);
    if (!entry) return;
    // The owner's name, not its id, is stored as the default.
    setting::DefOwner.write(entry->name);
    ShowInfo(entry->name + QStringLiteral(" has been set as the Default Owner."));
}

namespace {

QString connectionMessage() {
    return QStringLiteral("Connection to ") + SkinCatalogueHost() +
           QStringLiteral(" could not be established.");
}

}  // namespace

QStringList SettingsWindow::skinMenuNames() const {
    // A skin counts as installed when it is in the main window's Skins menu; without that
    // callback, when it is in the Skins folder.
    return m_link.skinMenuNames ? m_link.skinMenuNames() : ListSkinNames(SkinsFolder());
}

void SettingsWindow::tellConnection() {
    // Opening the window says it once, whether the list or the first preview failed.
    if (m_fillingSkinList && std::exchange(m_connectionTold, true)) return;
    ShowInfo(connectionMessage());
}

void SettingsWindow::fillSkinList() {
    m_lstTitles->clear();
    // Clearing the list fires currentItemChanged with a null item, which is ignored; the old
    // preview is forgotten so that Add cannot use it.
    m_previewLoaded.clear();
    m_fillingSkinList = true;
    // Reset so that each fill may report a connection failure once.
    m_connectionTold = false;
    // Without the site the copy of an earlier opening is listed.
    if (!UpdateState().SiteUnreachable) {
        const Status refreshed = RefreshSkinList(m_web);
        // A file access error from the refresh is shown with its own number; any other refresh
        // failure is reported as the site not answering.
        if (!refreshed && refreshed.error().number == skinarchiveerror::FileAccess)
            ShowError(refreshed.error().number, refreshed.error().description);
        else if (!refreshed)
            tellConnection();
    }
    // The local copy is read whether or not the refresh succeeded.
    const Result<SkinListReading> reading = ReadLocalSkinList();
    if (reading) {
        const QStringList installed = skinMenuNames();
        QList<QTreeWidgetItem*> items;
        for (const QString& name : reading->names) {
            // The caption comes from SkinListEntry and the installed names; the plain name and the
            // installed flag are stored separately for showPreview and addSkin.
            auto* item = new QTreeWidgetItem(QStringList{SkinListEntry(name, installed)});
            item->setData(0, kSkinNameRole, name);
            item->setData(0, kInstalledRole, installed.contains(name));
            items.append(item);
        }
        m_lstTitles->addTopLevelItems(items);
        // A web page instead of the list: the site is not the one that publishes skins.
        if (reading->stoppedAtWebPage) tellConnection();
        // Making the first entry current fetches its preview right away, while m_fillingSkinList
        // is still true, so a failure there shares the single connection message.
        if (!items.isEmpty()) m_lstTitles->setCurrentItem(items.first());
    } else {
        // When the local list cannot be read, the error is shown and the list stays empty.
        ShowError(reading.error().number, reading.error().description);
    }
    m_fillingSkinList = false;
}

void SettingsWindow::showPreview(const QTreeWidgetItem* item) {
    // An installed skin offers Update, any other skin offers Add.
    m_cmdAdd->setText(item->data(0, kInstalledRole).toBool() ? QStringLiteral("&Update")
                                                             : QStringLiteral("&Add"));
    m_cmdAdd->setEnabled(true);
    const QString name = item->data(0, kSkinNameRole).toString();
    // Cleared before the fetch, so addSkin refuses this skin unless the fetch succeeds.
    m_previewLoaded.clear();
    m_prev->clear();
    Status fetched;
    {
        // The busy pointer lasts only for the fetch, ending when this block closes.
        BusyPointer busy;
        fetched = FetchSkinPreview(m_web, name);
    }
    if (fetched) {
        m_previewLoaded = name;
        // The preview image is loaded from the file the fetch saved for this name.
        m_prev->setPixmap(QPixmap(SkinPreviewPath(name)));
        return;
    }
    switch (fetched.error().number) {
        case kWebBusyError:  // the preview being fetched is shown when it comes
        case kWebCancelledError:
            return;
        // A failed or timed-out request is reported as the site not answering.
        case kWebFailedError:
        case kWebTimeoutError:
            return tellConnection();
        default:
            return ShowError(fetched.error().number, fetched.error().description);
    }
}

void SettingsWindow::addSkin() {
    const QTreeWidgetItem* item = m_lstTitles->currentItem();
    if (!item) return;
    const QString name = item->data(0, kSkinNameRole).toString();
    // Without the preview the site did not answer for this skin.
    if (name.isEmpty() || m_previewLoaded != name) return;
    Status installed;
    {
        BusyPointer busy;
        installed = FetchAndInstallSkin(m_web, name);
    }
    // On failure the error is shown and the window stays open.
    if (!installed) return ShowError(installed.error().number, installed.error().description);
    // As Save stores them; the other settings of the window are left as they were.
    setting::Screen.write(m_cSize->currentText());
    setting::Remote.write(m_ckRemote->isChecked());
    // The callback is taken before accept and called after it, so the skin is applied with the
    // window already hidden.
    const auto choose = m_link.chooseInstalledSkin;
    accept();
    if (choose) choose(name);
}

// The window lives on the stack for a single modal run. exec returns once Save, Exit, a backup or
// an installed skin closes it.
void ShowSettingsWindow(QWidget* owner, Catalogue& catalogue, SettingsWindow::MainWindowLink link,
                        bool focusDatabasePath) {
    SettingsWindow window(catalogue, std::move(link), owner);
    if (focusDatabasePath) window.focusDatabasePathWhenShown();
    window.exec();
}
