/*
 * Exercises the settings window and its owner and genre name dialogs through their widgets, found
 * by object name, against a freshly seeded catalogue. Around it are a test skin, message and file
 * dialogs recorded by services(), and for the skin list a local web fixture. SettingsWindowTest
 * seeds two owners, two genres beside a kept award genre, and two discs. Its open() then builds
 * the window with callbacks that count what it asks of the main window, and with a runner that
 * answers each name dialog from m_typeInDialog. Results are read back through the widgets, the
 * stored settings and raw SQL. SkinCatalogueTest keeps that setup but makes the vendor site
 * reachable and serves its list, previews and archives.
 */
#include "cataloguefixture.h"
#include "itemtips.h"
#include "webfixture.h"
#include "zipfixture.h"

#include "catalogue/ui/namedialog.h"
#include "catalogue/ui/settingswindow.h"
#include "cataloguebuilder.h"
#include "shell/programfolder.h"
#include "shell/secrets/secretstore.h"
#include "shell/settingnames.h"
#include "shell/settings.h"
#include "shell/ui/windowplacement.h"
#include "skins/skinarchive.h"
#include "skins/skincatalogue.h"
#include "skins/skinstate.h"
#include "skins/ui/skinnedbutton.h"
#include "store/catalogue.h"
#include "store/connection.h"
#include "store/database.h"
#include "update/schedule.h"
#include "web/webaccess.h"

#include <QApplication>
#include <QBuffer>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <memory>

namespace {

// Expected colours of the test skin; useTestSkin stores the same values packed into integers, and
// the palette checks compare widget colours against these.
const QColor kBack(20, 30, 60);
const QColor kText(230, 230, 230);
const QColor kHeading(255, 128, 0);
// Kept in the genre list: without it, opening the catalogue again would upgrade it.
const QString kAward = QStringLiteral("Academy Award: Best Actor");

// A skin of the test's own: every button picture the window uses, and three colours.
void useTestSkin() {
    // Assigning a fresh SkinState wipes whatever an earlier test left in the shared current skin
    // before the test values go in.
    SkinState& skin = CurrentSkin();
    skin = SkinState{};
    skin.SkinPath = ProgramFile(QStringLiteral("Skins/Test/"));
    // The folder must exist before the pictures are written, since QImage::save does not create
    // missing folders.
    QDir().mkpath(skin.SkinPath);
    QImage picture(16, 16, QImage::Format_RGB32);
    for (const char* name : {"btn", "btno", "btnFnd", "btnFndo"}) {
        // Each picture is filled with a hue taken from the hash of its name, reduced modulo 360
        // into the 0 to 359 range fromHsv accepts. The plain and find pictures therefore normally
        // differ, and the button-picture check can tell which one a button wears.
        picture.fill(QColor::fromHsv(static_cast<int>(qHash(QByteArray(name)) % 360), 200, 200));
        picture.save(skin.SkinPath + QString::fromLatin1(name) + QStringLiteral(".jpg"));
    }
    // Colours are packed with red in the low byte: 230 + 256 * 230 + 65536 * 230 is 15132390, the
    // packed form of kText.
    skin.SkinTextColor = 230 + 256 * 230 + 65536 * 230;
    // 255 + 256 * 128 is 33023: red 255, green 128, blue 0, matching kHeading.
    skin.SkinHeadingColor = 255 + 256 * 128;
    // 20 + 256 * 30 + 65536 * 60 is 3939860: red 20, green 30, blue 60, matching kBack.
    skin.SkinBackColor = 20 + 256 * 30 + 65536 * 60;
}

// Shared fixture for the settings window tests: it builds on the catalogue fixture's open
// catalogue and services() recorder, and holds the window plus a record of every callback it
// makes.
class SettingsWindowTest : public CatalogueFixture {
protected:
    // The catalogue is opened before the raw statements run. The skin and update flag are set
    // last, so every test starts with the same window look and no network for the skin list.
    void SetUp() override {
        CatalogueFixture::SetUp();
        OpenCatalogue(m_catalogue);
        ASSERT_TRUE(m_catalogue.isAvailable());
        // Clears owners and every genre but kAward, then seeds two owners and two genres. The
        // doubled apostrophe is SQL escaping, so the stored owner holds a single apostrophe, which
        // the owner test renames.
        runRaw(QStringLiteral("DELETE FROM owner; DELETE FROM genre WHERE genre <> '%1';"
                              "INSERT INTO owner (owner) VALUES ('Kim'), ('O''Brien');"
                              "INSERT INTO genre (genre) VALUES ('Drama'), ('Action');")
                   .arg(kAward));
        // addDisc takes a title, a year, a column list and matching SQL values. Genres are stored
        // on a disc as one text with each name led by a tilde, so this disc holds both seeded
        // genres.
        m_heat = addDisc(QStringLiteral("Heat"), 1995, QStringLiteral("genre, owner"),
                         QStringLiteral("'~Action~Drama', 'O''Brien'"));
        // This genre only begins like Drama, so renaming Drama must match whole tilde-separated
        // names; the genre test expects this text unchanged.
        m_jaws = addDisc(QStringLiteral("Jaws"), 1975, QStringLiteral("genre, owner"),
                         QStringLiteral("'~Dramatic', 'Kim'"));
        useTestSkin();
        // The skin catalogue has tests of its own: here the vendor's site is not asked, and
        // without a local List.txt the catalogue stays empty.
        UpdateState().SiteUnreachable = true;
    }
    // The window goes first, so it is destroyed while the catalogue and skin it was built against
    // still stand. The update flags and skin are then reset before the base fixture tears down.
    void TearDown() override {
        m_window.reset();
        UpdateState() = UpdateFlags{};
        CurrentSkin() = SkinState{};
        CatalogueFixture::TearDown();
    }

    // Opens the window, shown, with the main window's calls counted and the owner and
    // genre dialogs answered by `fill` (nothing typed and Cancel when it is empty).
    void open() {
        // Each callback only records the call, so a test can tell which main-window actions a
        // button triggered and how often.
        SettingsWindow::MainWindowLink link;
        link.showCompleteList = [this] { m_shown.push_back(QStringLiteral("complete list")); };
        link.frmResize = [this] { ++m_resized; };
        link.showSameSelection = [this] { ++m_sameSelection; };
        // The names returned here are the skins the window treats as installed; the skin tests add
        // names to m_skinMenu to get the Installed mark and the Update caption.
        link.skinMenuNames = [this] { return m_skinMenu; };
        link.chooseInstalledSkin = [this](const QString& name) { m_chosenSkins << name; };
        // Calling open() again replaces the window: make_unique builds the new one before the
        // assignment destroys the old, so a reopened window reads the stored settings afresh.
        m_window = std::make_unique<SettingsWindow>(m_catalogue, std::move(link));
        m_window->setNameDialogRunner([this](NameDialog& dialog) {
            // Each dialog is logged as title | tag | starting text, read before anything is typed.
            // An add dialog therefore logs an empty text, and an edit dialog logs the old name
            // with its id as tag.
            m_dialogs.push_back(dialog.windowTitle() + QStringLiteral(" | ") + dialog.tag() +
                                QStringLiteral(" | ") + child<QLineEdit>(dialog, "txtTo")->text());
            // With no answer queued the dialog is cancelled. Otherwise the answer is typed and OK
            // clicked, and the dialog's own checks decide whether it is accepted.
            if (!m_typeInDialog) {
                dialog.reject();
            } else {
                child<QLineEdit>(dialog, "txtTo")->setText(*m_typeInDialog);
                child<QPushButton>(dialog, "cmdOK")->click();
            }
            // The dialog's result is handed back to the window, so an OK the dialog refused does
            // not come back as Accepted.
            return dialog.result();
        });
        // Shown so that visibility, focus and geometry checks after Save or Exit refer to a real
        // on-screen window.
        m_window->show();
    }

    template <typename T>
    static T* child(QWidget& window, const char* name) {
        // Looks the widget up by object name anywhere below the given window, so it serves both
        // the settings window and a name dialog.
        T* found = window.findChild<T*>(QString::fromLatin1(name));
        // EXPECT rather than ASSERT, since an ASSERT cannot leave a function that returns a value;
        // a missing widget is reported with its name and null comes back.
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    template <typename T>
    T* child(const char* name) {
        // Shorthand for widgets of the current settings window; open() must have run first.
        return child<T>(*m_window, name);
    }
    // click() and setText() drive the widgets through their API, with no key or mouse events and
    // no need for focus.
    void click(const char* button) { child<QPushButton>(button)->click(); }
    void setText(const char* box, const QString& text) { child<QLineEdit>(box)->setText(text); }

    // The names a list shows, and its ids, in its order.
    QStringList listed(const char* list, int column = 1) {
        QStringList names;
        auto* widget = child<QTreeWidget>(list);
        for (int i = 0; i < widget->topLevelItemCount(); ++i)
            names << widget->topLevelItem(i)->text(column);
        return names;
    }
    void select(const char* list, const QString& name) {
        auto* widget = child<QTreeWidget>(list);
        // Exact match on the name column. Exactly one hit is required, so a name shown twice fails
        // here rather than selecting the wrong row.
        const QList<QTreeWidgetItem*> found = widget->findItems(name, Qt::MatchExactly, 1);
        // An ASSERT in a void helper only leaves the helper, so callers wrap select() in
        // ASSERT_NO_FATAL_FAILURE to stop the test as well.
        ASSERT_EQ(found.size(), 1) << qPrintable(name);
        widget->setCurrentItem(found.first());
        // The window must see a selection before a button acts on it.
        ASSERT_TRUE(found.first()->isSelected());
    }
    QString discColumn(const QString& column, qint64 disc) {
        // Reads one column of one disc straight from the catalogue, bypassing the window. Column
        // and id are pasted into the SQL text, so only fixture-made names and ids are passed.
        return queryRaw(QStringLiteral("SELECT %1 FROM dvd WHERE id = %2").arg(column).arg(disc));
    }
    QStringList messageTexts() {
        QStringList texts;
        // services() records every message box the window asks for instead of showing it; the
        // texts are gathered in the order they were asked.
        for (const MessageBoxRequest& m : services().messages) texts << m.text;
        return texts;
    }

    // Owned here so TearDown can destroy it before the catalogue fixture closes.
    std::unique_ptr<SettingsWindow> m_window;
    // Text the name-dialog runner types; empty means Cancel.
    std::optional<QString> m_typeInDialog;
    // One entry per name dialog shown, in the form title | tag | starting text.
    QStringList m_dialogs;
    // Main-window actions asked for by name; only the complete list is recorded this way.
    QStringList m_shown;
    // Skin names the window sees as installed; only the test skin to begin with.
    QStringList m_skinMenu{QStringLiteral("Test")};
    // Skins the window asked the main window to apply, in order.
    QStringList m_chosenSkins;
    // Count of frmResize calls, which Exit makes once.
    int m_resized = 0;
    // Count of showSameSelection calls, which a successful backup makes once.
    int m_sameSelection = 0;
    // Ids of the two seeded discs, used to read their owner and genre columns back.
    qint64 m_heat = 0, m_jaws = 0;
};

// Stored settings and the catalogue's lists fill the window on opening. With no Tip stored, the
// tip box falls back to Year among its 11 entries.
TEST_F(SettingsWindowTest, LoadsTheSettingsListsAndPaths) {
    WriteSetting(setting::Screen, QStringLiteral("Widescreen"));
    WriteSetting(setting::Remote, QStringLiteral("1"));
    open();
    EXPECT_EQ(m_window->objectName(), QStringLiteral("frmSet"));
    EXPECT_EQ(m_window->windowTitle(), QStringLiteral("Shelvio Settings..."));
    EXPECT_EQ(child<QComboBox>("cSize")->currentText(), QStringLiteral("Widescreen"));
    EXPECT_TRUE(child<QCheckBox>("ckRemote")->isChecked());
    EXPECT_EQ(child<QComboBox>("cTip")->currentText(), QStringLiteral("Year"));  // Tip empty
    EXPECT_EQ(child<QComboBox>("cTip")->count(), 11);
    // Owners show with the doubled SQL apostrophe turned back into a single one.
    EXPECT_EQ(listed("lstOwners"), (QStringList{QStringLiteral("Kim"), QStringLiteral("O'Brien")}));
    EXPECT_EQ(listed("lstGenre"),
              (QStringList{kAward, QStringLiteral("Action"), QStringLiteral("Drama")}));
    // Column 0 holds the genre's id as text, so the second row's id equals the one SQL returns for
    // Action.
    EXPECT_EQ(listed("lstGenre", 0).at(1),
              queryRaw(QStringLiteral("SELECT id FROM genre WHERE genre = 'Action'")));
    auto* owners = child<QTreeWidget>("lstOwners");
    EXPECT_TRUE(owners->isColumnHidden(0));
    EXPECT_EQ(owners->headerItem()->text(0), QStringLiteral("id"));
    EXPECT_EQ(owners->headerItem()->text(1), QStringLiteral("Owner"));
    // The name column is set to the list's width less 20 pixels.
    EXPECT_EQ(owners->columnWidth(1), owners->width() - 20);
    EXPECT_EQ(child<QTreeWidget>("lstGenre")->headerItem()->text(1), QStringLiteral("Genre"));
    EXPECT_EQ(child<QLineEdit>("txtDBPath")->text(), m_path);
    EXPECT_EQ(child<QLineEdit>("txtDBKPath")->text(), ReadSetting(setting::DBKPath));
    // The skin catalogue is not offered yet.
    EXPECT_EQ(child<QTreeWidget>("lstTitles")->topLevelItemCount(), 0);
    // With no skin list there is nothing to add, so Add is disabled.
    EXPECT_FALSE(child<QPushButton>("cmdAdd")->isEnabled());
    // Size is given in twips, 1440 to the inch: at 96 dpi, 11500 twips is about 767 pixels wide
    // and 8800 about 587 high.
    EXPECT_EQ(m_window->size(), QSize(TwipsToPixels(11500, m_window->logicalDpiX()),
                                      TwipsToPixels(8800, m_window->logicalDpiY())));
    EXPECT_TRUE(services().messages.empty());

    // Anything but Widescreen is the full screen; a Tip shows its entry.
    m_window.reset();
    // Wide is close to Widescreen yet must not match it.
    WriteSetting(setting::Screen, QStringLiteral("Wide"));
    WriteSetting(setting::Remote, QStringLiteral("0"));
    WriteSetting(setting::Tip, QStringLiteral("Run Time"));
    open();
    EXPECT_EQ(child<QComboBox>("cSize")->currentText(), QStringLiteral("Full Screen"));
    EXPECT_FALSE(child<QCheckBox>("ckRemote")->isChecked());
    EXPECT_EQ(child<QComboBox>("cTip")->currentText(), QStringLiteral("Run Time"));
}

// The window must build from an unavailable catalogue without showing any message, leaving both
// lists empty while the path box still shows m_path from the settings.
TEST_F(SettingsWindowTest, WithoutACatalogueTheListsStayEmptyAndThePathsShow) {
    // As opening a catalogue that failed leaves it.
    m_catalogue.close();
    m_catalogue.connection().SetConnectionString(QString());
    ASSERT_FALSE(m_catalogue.isAvailable());
    open();
    // Any message texts are printed on failure, so an unexpected error is visible in the log.
    EXPECT_TRUE(services().messages.empty()) << qPrintable(messageTexts().join(u'\n'));
    EXPECT_TRUE(listed("lstOwners").isEmpty());
    EXPECT_TRUE(listed("lstGenre").isEmpty());
    EXPECT_EQ(child<QLineEdit>("txtDBPath")->text(), m_path);
}

// Checks the tips, captions and skin colours of the controls as built; tip texts are compared
// exactly, including the trailing space on the backup button's tip.
TEST_F(SettingsWindowTest, ControlsCarryTheirCaptionsTipsAndSkin) {
    open();
    const std::pair<const char*, const char*> tips[] = {
        {"cmdAddO", "Add Owner"},
        {"cmdEdit", "Edit Selected Owner"},
        {"cmdDel", "Delete Selected Owner"},
        {"cmdDef", "Set Default Owner"},
        {"cmdAddG", "Add Genre"},
        {"cmdEditG", "Edit Selected Genre"},
        {"cmdDelG", "Delete Selected Genre"},
        {"cmdDB", "Select Database"},
        {"cmdDBk", "Select Backup Database"},
        {"cSize", "Screen Ratio/Type"},
        {"cTip", "Display Field"},
        {"ckRemote", "Reassign keyboard shortcuts to work with Media Center Remote"},
        {"cmdBkup", "Backup and Repair "},
    };
    for (const auto& [name, tip] : tips)
        EXPECT_EQ(child<QWidget>(name)->toolTip(), QString::fromUtf8(tip)) << name;
    const std::pair<const char*, const char*> captions[] = {
        {"lSize", "Screen Ratio:"},       {"lTip", "Tool Tip Text"},
        {"lTitles", "Available Skins:"},  {"lDBPath", "Database:"},
        {"lDBKPath", "Backup Database:"},
    };
    // Each caption shows whole, clear of the box beside it.
    for (const auto& [name, caption] : captions) {
        const QLabel* label = child<QLabel>(name);
        EXPECT_EQ(label->text(), QString::fromUtf8(caption)) << name;
        // The caption's drawn width in the label's own font must fit the label, so no text is cut.
        EXPECT_LE(label->fontMetrics().horizontalAdvance(label->text()), label->width()) << name;
        // Only labels with a buddy are checked for overlap; a label without one has no box beside
        // it to clash with.
        if (const QWidget* box = label->buddy()) {
            EXPECT_LT(label->geometry().right(), box->geometry().left()) << name;
        }
    }
    // The ampersand marks B as the button's keyboard mnemonic.
    EXPECT_EQ(child<QPushButton>("cmdBkup")->text(), QStringLiteral("&Bkup/Repair"));
    EXPECT_EQ(child<QCheckBox>("ckRemote")->text(), QStringLiteral("Use Media Center Remote"));
    EXPECT_EQ(child<QGroupBox>("fOwner")->title(), QStringLiteral("Owners:"));
    EXPECT_EQ(child<QGroupBox>("fGenre")->title(), QStringLiteral("Genres:"));

    // The choosers wear the find picture, every other button the plain one.
    const QImage plain(CurrentSkin().SkinPath + QStringLiteral("btn.jpg"));
    const QImage find(CurrentSkin().SkinPath + QStringLiteral("btnFnd.jpg"));
    // Every SkinnedButton in the window is checked, not only the named ones, so any button added
    // later is covered too.
    for (SkinnedButton* button : m_window->findChildren<SkinnedButton*>()) {
        const bool chooser = button->objectName() == QStringLiteral("cmdDB") ||
                             button->objectName() == QStringLiteral("cmdDBk");
        EXPECT_EQ(button->normalPicture(), chooser ? find : plain)
            << qPrintable(button->objectName());
    }
    // Frames draw their titles in the heading colour on the skin's background.
    for (const char* frame : {"fDisplay", "fOwner", "fGenre", "fDB"}) {
        EXPECT_EQ(child<QWidget>(frame)->palette().color(QPalette::WindowText), kHeading) << frame;
        EXPECT_EQ(child<QWidget>(frame)->palette().color(QPalette::Window), kBack) << frame;
    }
    for (const char* label : {"lTip", "lTitles", "lSize", "lDBPath", "lDBKPath", "ckRemote"})
        EXPECT_EQ(child<QWidget>(label)->palette().color(QPalette::WindowText), kHeading) << label;
    // Lists draw text in the skin's text colour on the background colour as base.
    for (const char* list : {"lstTitles", "lstOwners", "lstGenre"}) {
        EXPECT_EQ(child<QWidget>(list)->palette().color(QPalette::Text), kText) << list;
        EXPECT_EQ(child<QWidget>(list)->palette().color(QPalette::Base), kBack) << list;
    }
    EXPECT_TRUE(services().messages.empty());
}

// Equal main and backup paths are refused with one Info message, yet the display choices of the
// same Save are already stored. The database path keeps its old value, and the window stays open
// without asking for the complete list.
TEST_F(SettingsWindowTest, SaveWithTheSamePathTwiceKeepsOnlyTheDisplaySettings) {
    open();
    const QString other = tempPath(QStringLiteral("home/Other.mdb"));
    // The other path is made a real catalogue so the equal paths are the only fault left.
    ASSERT_TRUE(CreateCatalogueFile(other).isOk());
    setText("txtDBPath", other);
    setText("txtDBKPath", other);
    child<QComboBox>("cSize")->setCurrentText(QStringLiteral("Widescreen"));
    child<QCheckBox>("ckRemote")->setChecked(true);
    child<QComboBox>("cTip")->setCurrentText(QStringLiteral("Genre"));
    click("cmdSave");
    EXPECT_EQ(messageTexts(),
              QStringList{QStringLiteral("Backup Database must be different than main database.")});
    EXPECT_EQ(services().messages.at(0).title, QStringLiteral("Shelvio Info"));
    EXPECT_EQ(ReadSetting(setting::DBPath), m_path);
    EXPECT_EQ(ReadSetting(setting::Screen), QStringLiteral("Widescreen"));
    EXPECT_EQ(ReadSetting(setting::Remote), QStringLiteral("1"));
    EXPECT_EQ(ReadSetting(setting::Tip), QStringLiteral("Genre"));
    EXPECT_TRUE(m_window->isVisible());
    EXPECT_TRUE(m_shown.isEmpty());
}

// Three refused paths: a file that does not exist, an empty box, and a folder, which exists but is
// not a file.
TEST_F(SettingsWindowTest, SaveRefusesADatabaseFileThatDoesNotExist) {
    open();
    const QString backup = ReadSetting(setting::DBKPath);
    for (const QString& path : {tempPath(QStringLiteral("home/Missing.mdb")), QString(),
                                tempPath(QStringLiteral("home"))}) {
        // Messages are cleared each round, so each path must produce exactly its own message.
        services().messages.clear();
        setText("txtDBPath", path);
        setText("txtDBKPath", tempPath(QStringLiteral("home/NewBackup.mdb")));
        // Remote is ticked each round: the check below expects the display setting stored while
        // both database paths keep their old values.
        child<QCheckBox>("ckRemote")->setChecked(true);
        click("cmdSave");
        EXPECT_EQ(messageTexts(),
                  QStringList{QStringLiteral("Database File entered does not exist.\rPlease "
                                             "select/enter the full path to the Shelvio database "
                                             "and try again.")})
            << qPrintable(path);
        // The refused Save leaves focus on the path box.
        EXPECT_EQ(m_window->focusWidget(), child<QWidget>("txtDBPath"));
        EXPECT_EQ(ReadSetting(setting::DBPath), m_path);
        EXPECT_EQ(ReadSetting(setting::DBKPath), backup);
        EXPECT_EQ(ReadSetting(setting::Remote), QStringLiteral("1"));
        EXPECT_TRUE(m_window->isVisible());
    }
}

// A file that does not open as a catalogue is refused before it is stored: the open
// catalogue and its path stay, and the box says which file and why.
TEST_F(SettingsWindowTest, SaveRefusesAFileThatIsNotACatalogue) {
    // One bad file: its name under home, its bytes, and a piece of text the error description must
    // contain.
    struct NotACatalogue {
        QString name;
        QByteArray content;
        QString reason;
    };
    const NotACatalogue cases[] = {
        {QStringLiteral("Notes.mdb"), "Dear diary, today I bought three DVDs.\n",
         QStringLiteral("file is not a database")},
        {QStringLiteral("Empty.mdb"), QByteArray(), QStringLiteral("no such table")},
    };
    for (const NotACatalogue& c : cases) {
        const QString path = tempPath(QStringLiteral("home/") + c.name);
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(c.content);
        file.close();

        services().messages.clear();
        // A new window for each case, so each starts from the stored path rather than the previous
        // case's text.
        open();
        // The next file dialog answers with this path, so cmdDB fills the path box the way a
        // user's choice would.
        services().setNextFileChoice(path);
        click("cmdDB");
        ASSERT_EQ(child<QLineEdit>("txtDBPath")->text(), path);
        click("cmdSave");
        ASSERT_EQ(services().messages.size(), 1u) << qPrintable(c.name);
        const MessageBoxRequest& message = services().messages[0];
        EXPECT_EQ(message.title, QStringLiteral("Shelvio Info"));
        // The message holds a fixed lead, the path and an error description. Only the lead and the
        // reason are matched, since the rest of the description is the database library's wording.
        EXPECT_TRUE(message.text.startsWith(
            QStringLiteral("The file entered is not a Shelvio database:\r") + path +
            QStringLiteral("\r\rError Description:\r")))
            << qPrintable(message.text);
        EXPECT_TRUE(message.text.contains(c.reason)) << qPrintable(message.text);
        EXPECT_EQ(ReadSetting(setting::DBPath), m_path);
        EXPECT_TRUE(m_window->isVisible());
        EXPECT_EQ(m_window->focusWidget(), child<QWidget>("txtDBPath"));
        EXPECT_TRUE(m_shown.isEmpty());
        // The refused file must not disturb the catalogue already open: it stays open on m_path.
        ASSERT_TRUE(m_catalogue.isAvailable());
        EXPECT_TRUE(m_catalogue.connection().IsOpen());
        EXPECT_EQ(DataSourceOf(m_catalogue.connection().ConnectionString()), m_path);
        // The file's size is unchanged, so the check did not write to it; the empty case must
        // still have zero bytes.
        EXPECT_EQ(QFileInfo(path).size(), c.content.size()) << "the file was changed";
    }
}

// A Save with only the backup path changed closes the window as accepted without reopening
// anything. A Save with a new catalogue path stores it, asks for the complete list and reopens the
// catalogue on that file.
TEST_F(SettingsWindowTest, SaveReopensTheCatalogueOnlyWhenThePathChanged) {
    open();
    const QString backup = tempPath(QStringLiteral("home/Elsewhere.mdb"));
    setText("txtDBKPath", backup);
    click("cmdSave");
    EXPECT_TRUE(services().messages.empty());
    EXPECT_EQ(m_window->result(), QDialog::Accepted);
    EXPECT_FALSE(m_window->isVisible());
    EXPECT_TRUE(m_shown.isEmpty());
    EXPECT_EQ(ReadSetting(setting::DBKPath), backup);
    EXPECT_EQ(DataSourceOf(m_catalogue.connection().ConnectionString()), m_path);

    const QString other = tempPath(QStringLiteral("home/Other.mdb"));
    ASSERT_TRUE(CreateCatalogueFile(other).isOk());
    {
        // The database is opened in a scope of its own so it is closed again before the window
        // opens the same file.
        Result<std::shared_ptr<Database>> db = Database::open(other);
        ASSERT_TRUE(db.isOk());
        // A row that only this file has, so reading it back proves the catalogue really switched
        // files.
        ASSERT_TRUE(
            (*db)->exec(QStringLiteral("INSERT INTO dvd (title) VALUES ('Only there')")).isOk());
    }
    // The first window closed on Save, so a new one is opened for the second round.
    open();
    setText("txtDBPath", other);
    click("cmdSave");
    EXPECT_TRUE(services().messages.empty());
    EXPECT_EQ(ReadSetting(setting::DBPath), other);
    EXPECT_EQ(m_shown, QStringList{QStringLiteral("complete list")});
    ASSERT_TRUE(m_catalogue.isAvailable());
    EXPECT_EQ(DataSourceOf(m_catalogue.connection().ConnectionString()), other);
    // Reads through the catalogue's own work recordset, then closes it again.
    Recordset& work = m_catalogue.workRecordset();
    ASSERT_TRUE(
        work.Open(QStringLiteral("SELECT title FROM dvd"), m_catalogue.connection()).isOk());
    EXPECT_EQ(work.Text(QStringLiteral("title")), QStringLiteral("Only there"));
    work.Close();
}

// A secret store of the test's own, or none.
class MapStore final : public secrets::Backend {
public:
    // Keeps only the pointer; the map stays owned by the test.
    explicit MapStore(QMap<QString, QString>* entries) : m_entries(entries) {}
    secrets::Answer read(const QString& name) override {
        // An answer carries an outcome, a value and a third part left empty here; only a
        // successful read fills the value.
        if (!m_entries) return {secrets::Answer::Outcome::NoStore, {}, {}};
        // A missing name is NotFound, which differs from having no store.
        if (!m_entries->contains(name)) return {secrets::Answer::Outcome::NotFound, {}, {}};
        return {secrets::Answer::Outcome::Done, m_entries->value(name), {}};
    }
    secrets::Answer write(const QString& name, const QString& value) override {
        if (!m_entries) return {secrets::Answer::Outcome::NoStore, {}, {}};
        // insert replaces an existing value, so writing a name twice keeps the last value.
        m_entries->insert(name, value);
        return {secrets::Answer::Outcome::Done, {}, {}};
    }
    secrets::Answer remove(const QString& name) override {
        if (!m_entries) return {secrets::Answer::Outcome::NoStore, {}, {}};
        // Removing a name that is not there still answers Done.
        m_entries->remove(name);
        return {secrets::Answer::Outcome::Done, {}, {}};
    }

private:
    QMap<QString, QString>* m_entries;
};

// Follows the lookup key: TMDb needs a key, and a typed key is trimmed and written to the secret
// store under tmdb-api-key but not to the settings file. Forget then removes it and falls back to
// the catalogue site.
TEST_F(SettingsWindowTest, ATypedKeyGoesToTheSecretStoreAndIsNeverShownAgain) {
    const QString key = QStringLiteral("0123456789abcdef0123456789abcdef");
    QMap<QString, QString> store;
    // Installing replaces the global backend; the keychain backend is put back at the end.
    secrets::InstallSecretBackend(std::make_unique<MapStore>(&store));
    open();
    // With no key stored, the source starts as the catalogue site and Forget is disabled.
    EXPECT_EQ(child<QComboBox>("cSource")->currentText(), QStringLiteral("Catalogue Site"));
    EXPECT_FALSE(child<QPushButton>("cmdForgetKey")->isEnabled());
    // TMDb without a key is refused.
    child<QComboBox>("cSource")->setCurrentText(QStringLiteral("TMDb"));
    click("cmdSave");
    EXPECT_EQ(messageTexts().value(0),
              QStringLiteral("Type your TMDb key to look titles up on TMDb."));
    EXPECT_TRUE(m_window->isVisible());

    child<QComboBox>("cSource")->setCurrentText(QStringLiteral("Catalogue Site"));
    // Spaces around the key are typed on purpose; the store must receive the key trimmed.
    setText("txtKey", QStringLiteral(" ") + key + QStringLiteral(" "));
    // A lower-case country is typed; it is stored upper-case.
    setText("txtCountry", QStringLiteral("gb"));
    click("cmdSave");
    EXPECT_EQ(store.value(QStringLiteral("tmdb-api-key")), key);
    // A first key makes TMDb the source.
    EXPECT_EQ(setting::LookupSource.read(), QStringLiteral("TMDb"));
    EXPECT_EQ(setting::TmdbCountry.read(), QStringLiteral("GB"));
    // The settings file lies under XDG_CONFIG_HOME; its raw bytes are searched, so the key cannot
    // appear under any setting name.
    QFile ini(QDir(qEnvironmentVariable("XDG_CONFIG_HOME"))
                  .filePath(QStringLiteral("Shelvio/Shelvio.ini")));
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    EXPECT_FALSE(ini.readAll().contains(key.toLatin1()));

    open();
    // Pending events are processed, so anything the window queued on opening has run before the
    // box and label are read.
    QCoreApplication::processEvents();
    // The stored key is never put back into the box.
    EXPECT_EQ(child<QLineEdit>("txtKey")->text(), QString());
    EXPECT_EQ(child<QLabel>("lKeyPlace")->text(),
              QStringLiteral("The key is kept in the desktop's secret store."));
    // Forget removes the entry from the store and sets the source back to the catalogue site.
    click("cmdForgetKey");
    EXPECT_FALSE(store.contains(QStringLiteral("tmdb-api-key")));
    EXPECT_EQ(setting::LookupSource.read(), QStringLiteral("Catalogue Site"));
    secrets::InstallSecretBackend(secrets::KeychainBackend());
}

// With a backend that answers NoStore to everything, a saved key is still returned by TmdbKey for
// the rest of the run, and the label says it will not outlast the program.
TEST_F(SettingsWindowTest, WithoutASecretStoreTheKeyLastsTheSessionAndTheWindowSaysSo) {
    secrets::InstallSecretBackend(std::make_unique<MapStore>(nullptr));
    open();
    setText("txtKey", QStringLiteral("session-key"));
    click("cmdSave");
    EXPECT_EQ(secrets::TmdbKey(), QStringLiteral("session-key"));
    open();
    QCoreApplication::processEvents();
    EXPECT_EQ(child<QLabel>("lKeyPlace")->text(),
              QStringLiteral("No secret store is running: a key is kept until Shelvio closes."));
    secrets::InstallSecretBackend(secrets::KeychainBackend());
}

// Exit stores none of the changed fields, asks the main window to resize once and raises the
// services reset count. The window's place is saved in twips and used by the next window.
TEST_F(SettingsWindowTest, ExitStoresNothingAndResizesTheMainWindow) {
    open();
    m_window->move(20, 45);  // wholly on the test screen, which is 800 pixels wide
    child<QComboBox>("cSize")->setCurrentText(QStringLiteral("Widescreen"));
    setText("txtDBKPath", tempPath(QStringLiteral("home/Elsewhere.mdb")));
    const int resetsBefore = services().resetCount;
    click("cmdExit");
    EXPECT_FALSE(m_window->isVisible());
    EXPECT_EQ(m_resized, 1);
    // The reset count only has to grow; the test does not fix by how much.
    EXPECT_GT(services().resetCount, resetsBefore);
    EXPECT_EQ(ReadSetting(setting::Screen), QString());
    // The backup path typed before Exit is dropped, so the stored value is still the earlier one.
    EXPECT_EQ(ReadSetting(setting::DBKPath), tempPath(QStringLiteral("home/ShelvioBckUp.mdb")));
    // The place is kept, and the next window opens there.
    EXPECT_EQ(ReadSetting(QStringLiteral("WinSetState")), QStringLiteral("0"));
    // Positions are stored in twips: at 96 dpi, 20 pixels is 300 twips and 45 pixels is 675.
    EXPECT_EQ(ReadSetting(QStringLiteral("WinSetLeft")),
              QString::number(PixelsToTwips(20, m_window->logicalDpiX())));
    EXPECT_EQ(ReadSetting(QStringLiteral("WinSetTop")),
              QString::number(PixelsToTwips(45, m_window->logicalDpiY())));
    open();
    // The new window opens at the saved place, converted back from twips to the same pixels.
    EXPECT_EQ(m_window->pos(), QPoint(20, 45));
}

// An empty file choice means the dialog was cancelled and leaves the box as it was; a real choice
// fills only the box whose button asked.
TEST_F(SettingsWindowTest, ChoosersTakeTheChosenFileAndIgnoreCancel) {
    open();
    services().setNextFileChoice(QString());  // cancelled
    click("cmdDB");
    EXPECT_EQ(child<QLineEdit>("txtDBPath")->text(), m_path);
    const QString chosen = tempPath(QStringLiteral("home/Chosen.mdb"));
    services().setNextFileChoice(chosen);
    click("cmdDBk");
    EXPECT_EQ(child<QLineEdit>("txtDBKPath")->text(), chosen);
    EXPECT_EQ(child<QLineEdit>("txtDBPath")->text(), m_path);
    ASSERT_EQ(services().fileRequests.size(), 2u);
    EXPECT_EQ(services().fileRequests[0].title, QStringLiteral("Select Database File"));
    EXPECT_EQ(services().fileRequests[1].title, QStringLiteral("Select Backup Database File"));
    for (const FileDialogRequest& request : services().fileRequests) {
        // The filter has the description|pattern form, and both dialogs start in the program
        // folder.
        EXPECT_EQ(request.filter, QStringLiteral("Database File (*.mdb)|*.mdb"));
        EXPECT_EQ(request.startFolder, ProgramFolder());
    }
}

TEST_F(SettingsWindowTest, OwnersAreAddedRenamedDeletedAndMadeDefault) {
    open();
    m_typeInDialog = QStringLiteral("Lee's");
    // The add dialog logs the Add tag with an empty starting text, and the new owner goes to the
    // end of the list.
    click("cmdAddO");
    EXPECT_EQ(m_dialogs, QStringList{QStringLiteral("Add Owner | Add | ")});
    EXPECT_EQ(listed("lstOwners"), (QStringList{QStringLiteral("Kim"), QStringLiteral("O'Brien"),
                                                QStringLiteral("Lee's")}));

    // Renaming goes through to the discs, apostrophes on both sides.
    m_dialogs.clear();
    m_typeInDialog = QStringLiteral("D'Arcy");
    // An apostrophe in both the old and the new name checks that the rename is quoted in SQL on
    // both sides, in the owner table and on the discs.
    ASSERT_NO_FATAL_FAILURE(select("lstOwners", QStringLiteral("O'Brien")));
    click("cmdEdit");
    // The renamed row keeps its id, so the id read by the new name is the tag the edit dialog
    // carried.
    const QString id = queryRaw(QStringLiteral("SELECT id FROM owner WHERE owner = 'D''Arcy'"));
    EXPECT_EQ(m_dialogs,
              QStringList{QStringLiteral("Edit Owner | ") + id + QStringLiteral(" | O'Brien")});
    EXPECT_EQ(listed("lstOwners"), (QStringList{QStringLiteral("Kim"), QStringLiteral("D'Arcy"),
                                                QStringLiteral("Lee's")}));
    // The disc that had the old owner now shows the new name, so the rename reached the discs.
    EXPECT_EQ(discColumn(QStringLiteral("owner"), m_heat), QStringLiteral("D'Arcy"));

    // A double click edits too; Cancel changes nothing.
    m_dialogs.clear();
    // With no queued text the runner cancels the edit, so nothing changes.
    m_typeInDialog.reset();
    auto* owners = child<QTreeWidget>("lstOwners");
    const QPoint first = owners->visualItemRect(owners->topLevelItem(0)).center();
    // A single click first makes the row current; the double click on the same point then opens
    // its edit dialog.
    QTest::mouseClick(owners->viewport(), Qt::LeftButton, {}, first);
    QTest::mouseDClick(owners->viewport(), Qt::LeftButton, {}, first);
    // Exactly one dialog, so the click before the double click opened none of its own.
    ASSERT_EQ(m_dialogs.size(), 1);
    EXPECT_TRUE(m_dialogs[0].startsWith(QStringLiteral("Edit Owner | ")));

    ASSERT_NO_FATAL_FAILURE(select("lstOwners", QStringLiteral("Kim")));
    // The default owner is stored as a setting by name and confirmed with a message.
    click("cmdDef");
    EXPECT_EQ(ReadSetting(setting::DefOwner), QStringLiteral("Kim"));
    EXPECT_EQ(messageTexts(),
              QStringList{QStringLiteral("Kim has been set as the Default Owner.")});

    // Delete asks first; No keeps the owner, Yes removes it but not from its discs.
    services().messages.clear();
    // The answer to the confirmation decides the delete; No leaves all three owners.
    services().setNextAnswer(MessageAnswer::No);
    click("cmdDel");
    EXPECT_EQ(listed("lstOwners").size(), 3);
    services().setNextAnswer(MessageAnswer::Yes);
    // The owner is selected again before the second delete, so Yes acts on it.
    ASSERT_NO_FATAL_FAILURE(select("lstOwners", QStringLiteral("Kim")));
    click("cmdDel");
    // Both deletes asked the same Yes/No question, so the list holds it twice.
    EXPECT_EQ(
        messageTexts(),
        QStringList(2, QStringLiteral("Are you sure you want to delete the selected owner?")));
    EXPECT_EQ(services().messages.at(0).buttons, MessageButtons::YesNo);
    EXPECT_EQ(listed("lstOwners"),
              (QStringList{QStringLiteral("D'Arcy"), QStringLiteral("Lee's")}));
    // Deleting the owner leaves the disc's owner text as it was.
    EXPECT_EQ(discColumn(QStringLiteral("owner"), m_jaws), QStringLiteral("Kim"));
}

// Add appends a genre; rename changes the list and whole-name entries on discs; delete removes a
// genre from the list only.
TEST_F(SettingsWindowTest, GenresAreAddedRenamedAndDeleted) {
    open();
    m_typeInDialog = QStringLiteral("Western");
    click("cmdAddG");
    EXPECT_EQ(listed("lstGenre"),
              (QStringList{kAward, QStringLiteral("Action"), QStringLiteral("Drama"),
                           QStringLiteral("Western")}));

    m_typeInDialog = QStringLiteral("Dramas");
    ASSERT_NO_FATAL_FAILURE(select("lstGenre", QStringLiteral("Drama")));
    click("cmdEditG");
    EXPECT_TRUE(m_dialogs.last().startsWith(QStringLiteral("Edit Genre | ")));
    EXPECT_TRUE(m_dialogs.last().endsWith(QStringLiteral(" | Drama")));
    EXPECT_EQ(listed("lstGenre"),
              (QStringList{kAward, QStringLiteral("Action"), QStringLiteral("Dramas"),
                           QStringLiteral("Western")}));
    // Only the whole name Drama inside the tilde-separated text is renamed; the other disc's
    // Dramatic, which merely starts alike, is untouched.
    EXPECT_EQ(discColumn(QStringLiteral("genre"), m_heat), QStringLiteral("~Action~Dramas"));
    EXPECT_EQ(discColumn(QStringLiteral("genre"), m_jaws), QStringLiteral("~Dramatic"));

    services().setNextAnswer(MessageAnswer::Yes);
    ASSERT_NO_FATAL_FAILURE(select("lstGenre", QStringLiteral("Dramas")));
    click("cmdDelG");
    EXPECT_EQ(messageTexts(),
              QStringList{QStringLiteral("Are you sure you want to delete the selected genre?")});
    EXPECT_EQ(listed("lstGenre"),
              (QStringList{kAward, QStringLiteral("Action"), QStringLiteral("Western")}));
    // Deleting a genre leaves the disc's genre text as it was, including the renamed name.
    EXPECT_EQ(discColumn(QStringLiteral("genre"), m_heat), QStringLiteral("~Action~Dramas"));
}

// With nothing selected, edit, delete and default do nothing: no dialog, no question, no setting,
// no list change. m_typeInDialog is set so that any dialog that did open would write something.
TEST_F(SettingsWindowTest, EditDeleteAndDefaultNeedASelection) {
    open();
    m_typeInDialog = QStringLiteral("Anything");
    for (const char* button : {"cmdEdit", "cmdDel", "cmdDef", "cmdEditG", "cmdDelG"}) click(button);
    EXPECT_TRUE(m_dialogs.isEmpty());
    EXPECT_TRUE(services().messages.empty());
    EXPECT_EQ(ReadSetting(setting::DefOwner), QString());
    EXPECT_EQ(listed("lstOwners").size(), 2);
    EXPECT_EQ(listed("lstGenre").size(), 3);
}

TEST_F(SettingsWindowTest, AFailingStatementIsShownAndTheListIsNotReloaded) {
    // The trigger makes every insert into owner fail with its own text, which the window must
    // show.
    runRaw(
        QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON owner "
                       "BEGIN SELECT RAISE(ABORT, 'no new owners'); END"));
    open();
    // An owner renamed behind the window's back shows only when the list is read again.
    runRaw(QStringLiteral("UPDATE owner SET owner = 'Kai' WHERE owner = 'Kim'"));
    m_typeInDialog = QStringLiteral("Lee");
    click("cmdAddO");
    ASSERT_EQ(services().messages.size(), 1u) << qPrintable(messageTexts().join(u'\n'));
    EXPECT_EQ(services().messages[0].icon, MessageIcon::Critical);
    EXPECT_TRUE(services().messages[0].text.contains(QStringLiteral("no new owners")));
    // The list still shows the name read at opening, so the failed insert did not reload it.
    EXPECT_EQ(listed("lstOwners"), (QStringList{QStringLiteral("Kim"), QStringLiteral("O'Brien")}));
}

// Builds each name dialog directly, checks its names, caption, tag, starting text, label and size,
// then cancels it.
TEST_F(SettingsWindowTest, NameDialogsAsDesigned) {
    struct Case {
        NameDialog::List list;
        bool renaming;
        const char *name, *caption, *label;
    };
    const Case cases[] = {
        {NameDialog::List::Owners, false, "frmOwnerSub", "Add Owner", "Owner Name:"},
        {NameDialog::List::Owners, true, "frmOwnerSub", "Edit Owner", "Owner Name:"},
        {NameDialog::List::Genres, false, "frmGenreSub", "Add Genre", "Genre:"},
        {NameDialog::List::Genres, true, "frmGenreSub", "Edit Genre", "Genre:"},
    };
    for (const Case& c : cases) {
        std::optional<ReferenceEntry> entry;
        // Renaming passes an entry with id 7, so the tag shows 7 and the box shows the old name;
        // adding passes no entry and the tag reads Add.
        if (c.renaming) entry = ReferenceEntry{7, QStringLiteral("Old")};
        NameDialog dialog(c.list, m_catalogue, entry);
        EXPECT_EQ(dialog.objectName(), QString::fromLatin1(c.name));
        EXPECT_EQ(dialog.windowTitle(), QString::fromLatin1(c.caption));
        EXPECT_EQ(dialog.tag(), c.renaming ? QStringLiteral("7") : QStringLiteral("Add"));
        EXPECT_EQ(child<QLineEdit>(dialog, "txtTo")->text(),
                  c.renaming ? QStringLiteral("Old") : QString());
        EXPECT_EQ(child<QLabel>(dialog, "Label1")->text(), QString::fromLatin1(c.label));
        EXPECT_NE(child<QPushButton>(dialog, "cmdCancel"), nullptr);
        // 3900 by 2400 twips is 260 by 160 pixels at 96 dpi.
        EXPECT_EQ(dialog.size(), QSize(TwipsToPixels(3900, dialog.logicalDpiX()),
                                       TwipsToPixels(2400, dialog.logicalDpiY())));
        // Cancel writes nothing.
        child<QPushButton>(dialog, "cmdCancel")->click();
        EXPECT_EQ(dialog.result(), QDialog::Rejected);
    }
    // The owner count is still two, so none of the cancelled dialogs wrote anything.
    EXPECT_EQ(queryRaw(QStringLiteral("SELECT count(*) FROM owner")), QStringLiteral("2"));
    EXPECT_TRUE(services().messages.empty());
}

TEST_F(SettingsWindowTest, NameDialogsRefuseAnEmptyNameAndAGenreSeparator) {
    struct Case {
        NameDialog::List list;
        bool renaming;
        const char* typed;
        const char* message;
    };
    // Whitespace alone counts as empty. The tilde separates genre names in a disc's genre text,
    // and it is refused both when adding and when renaming.
    const Case cases[] = {
        {NameDialog::List::Owners, false, "", "Please enter a name."},
        {NameDialog::List::Owners, true, "   ", "Please enter a name."},
        {NameDialog::List::Genres, false, "", "Please enter a name."},
        {NameDialog::List::Genres, false, "Crime~Drama", "A genre name cannot contain \"~\"."},
        {NameDialog::List::Genres, true, "Crime~Drama", "A genre name cannot contain \"~\"."},
    };
    // Snapshot of owners, genres and disc genres joined into one text. It is compared at the end
    // to show that no refused dialog changed anything.
    const QString before = queryRaw(QStringLiteral(
        "SELECT (SELECT group_concat(owner, '|') FROM owner) || '/' || (SELECT group_concat(genre, "
        "'|') FROM genre) || '/' || (SELECT group_concat(genre, '|') FROM dvd)"));
    const QString dramaId = queryRaw(QStringLiteral("SELECT id FROM genre WHERE genre = 'Drama'"));
    const QString kimId = queryRaw(QStringLiteral("SELECT id FROM owner WHERE owner = 'Kim'"));
    for (const Case& c : cases) {
        services().messages.clear();
        const bool owners = c.list == NameDialog::List::Owners;
        std::optional<ReferenceEntry> entry;
        // Renames use the real ids of the seeded owner and genre, so an accepted rename would
        // change a row.
        if (c.renaming)
            entry = owners ? ReferenceEntry{kimId.toLongLong(), QStringLiteral("Kim")}
                           : ReferenceEntry{dramaId.toLongLong(), QStringLiteral("Drama")};
        NameDialog dialog(c.list, m_catalogue, entry);
        // Shown so the check after OK can tell whether the dialog stayed open.
        dialog.show();
        child<QLineEdit>(dialog, "txtTo")->setText(QString::fromUtf8(c.typed));
        child<QPushButton>(dialog, "cmdOK")->click();
        ASSERT_EQ(services().messages.size(), 1u) << c.typed;
        EXPECT_EQ(services().messages[0].text.toStdString(), c.message);
        EXPECT_EQ(services().messages[0].icon, MessageIcon::Information);
        EXPECT_EQ(services().messages[0].title, QStringLiteral("Shelvio Info"));
        // The dialog stays open with the name to correct.
        EXPECT_TRUE(dialog.isVisible()) << c.typed;
        // The refused OK neither closes nor accepts the dialog.
        EXPECT_NE(dialog.result(), QDialog::Accepted) << c.typed;
    }
    EXPECT_EQ(queryRaw(QStringLiteral(
                  "SELECT (SELECT group_concat(owner, '|') FROM owner) || '/' || (SELECT "
                  "group_concat(genre, '|') FROM genre) || '/' || (SELECT group_concat(genre, "
                  "'|') FROM dvd)")),
              before);
}

TEST_F(SettingsWindowTest, BackupNeedsTwoPathsThenClosesAndBacksUp) {
    open();
    const QString same = tempPath(QStringLiteral("home/Same.mdb"));
    setText("txtDBPath", same);
    setText("txtDBKPath", same);
    // Equal paths are refused with a message. The backup path is already stored at that point, the
    // main path is not, the window stays, and no reselection is asked.
    click("cmdBkup");
    EXPECT_EQ(messageTexts(),
              QStringList{QStringLiteral("Backup database must be different than main database.")});
    EXPECT_EQ(ReadSetting(setting::DBKPath), same);
    EXPECT_EQ(ReadSetting(setting::DBPath), m_path);
    EXPECT_TRUE(m_window->isVisible());
    EXPECT_EQ(m_sameSelection, 0);

    services().messages.clear();
    const QString backup = tempPath(QStringLiteral("home/Kept.mdb"));
    setText("txtDBPath", m_path);
    setText("txtDBKPath", backup);
    click("cmdBkup");
    EXPECT_TRUE(services().messages.empty()) << qPrintable(messageTexts().join(u'\n'));
    // A good backup closes the window, writes the backup file, asks the main window once to show
    // the same selection and leaves the catalogue available.
    EXPECT_FALSE(m_window->isVisible());
    EXPECT_EQ(ReadSetting(setting::DBKPath), backup);
    EXPECT_TRUE(QFileInfo(backup).isFile());
    EXPECT_EQ(m_sameSelection, 1);
    EXPECT_TRUE(m_catalogue.isAvailable());
    // With m_path now set to the backup file, the seeded disc is expected to be found there by its
    // title.
    m_path = backup;
    EXPECT_EQ(queryRaw(QStringLiteral("SELECT title FROM dvd WHERE id = %1").arg(m_heat)),
              QStringLiteral("Heat"));
}

TEST_F(SettingsWindowTest, OpensModallyWithTheFocusAsAsked) {
    for (const bool onPath : {false, true}) {
        QString focused;
        // Queued with zero delay, the shot runs once the modal window's event loop is running; it
        // reads which widget has focus, then clicks Exit to end the loop.
        QTimer::singleShot(0, qApp, [&] {
            QWidget* window = QApplication::activeModalWidget();
            ASSERT_NE(window, nullptr);
            focused = window->focusWidget() ? window->focusWidget()->objectName() : QString();
            child<QPushButton>(*window, "cmdExit")->click();
        });
        // Blocks until Exit closes the window; the last argument asks for focus on the database
        // path instead of the skin list.
        ShowSettingsWindow(nullptr, m_catalogue, {}, onPath);
        EXPECT_EQ(focused, onPath ? QStringLiteral("txtDBPath") : QStringLiteral("lstTitles"));
    }
}

TEST_F(SettingsWindowTest, RemoteCheckBoxAnswersKeysOfItsOwn) {
    open();
    auto* remote = child<QCheckBox>("ckRemote");
    // X ticks the box from its clear state, and 7 then clears it.
    QTest::keyClick(remote, Qt::Key_X);
    EXPECT_TRUE(remote->isChecked());
    QTest::keyClick(remote, Qt::Key_7);
    EXPECT_FALSE(remote->isChecked());
}

// Award genres begin alike: cut at the end, the two supporting awards would look the same.
TEST_F(SettingsWindowTest, GenresThatBeginAlikeStayToldApartWithTheirWholeNamesAsTips) {
    const QString actor = QStringLiteral("Academy Award: Best Supporting Actor");
    const QString actress = QStringLiteral("Academy Award: Best Supporting Actress");
    // The two extra genres share every character up to the end of the last word.
    runRaw(QStringLiteral("INSERT INTO genre (genre) VALUES ('%1'), ('%2')").arg(actor, actress));
    open();
    auto* list = child<QTreeWidget>("lstGenre");
    // Selection is cleared so both cells are drawn unhighlighted and differ only in their text.
    list->setCurrentItem(nullptr);
    list->clearSelection();
    const auto cell = [list](const QString& name) {
        const QList<QTreeWidgetItem*> found = list->findItems(name, Qt::MatchExactly, 1);
        EXPECT_EQ(found.size(), 1) << qPrintable(name);
        // A missing name gives an invalid index, which the ASSERT below turns into a stop.
        return found.isEmpty() ? QModelIndex() : list->indexFromItem(found.first(), 1);
    };
    const QModelIndex actorCell = cell(actor), actressCell = cell(actress);
    ASSERT_TRUE(actorCell.isValid() && actressCell.isValid());
    // Too long for the list, so shortened somewhere.
    ASSERT_GT(list->fontMetrics().horizontalAdvance(actress),
              list->visualRect(actressCell).width());
    // Grabs the cell's pixels from the viewport; two cells drawn alike give equal images.
    const auto drawn = [list](const QModelIndex& index) {
        return list->viewport()->grab(list->visualRect(index)).toImage();
    };
    EXPECT_TRUE(drawn(actorCell) != drawn(actressCell)) << "drawn alike";
    // Each cell's tip is its whole text, so a shortened name can still be read in full.
    for (const QModelIndex& index : {actorCell, actressCell})
        EXPECT_EQ(ToolTipAt(*list, index).toStdString(), index.data().toString().toStdString());
}

// The skin catalogue of the window, against a vendor site on 127.0.0.1.
class SkinCatalogueTest : public SettingsWindowTest {
protected:
    // The skin list is turned on here: the site counts as reachable, and the vendor address points
    // at the web fixture. Waits are cut to 300 ms, so a silent answer fails fast.
    void SetUp() override {
        SettingsWindowTest::SetUp();
        UpdateState().SiteUnreachable = false;
        WriteSetting(setting::VendorSite, m_site.siteUrl());
        // The old limit is kept so TearDown can put it back for later tests.
        m_oldLimit = SetSkinCatalogueTimeLimit(std::chrono::milliseconds(300));
        // Default - Orange is reported installed, so it is listed with the Installed mark.
        m_skinMenu = {QStringLiteral("Default - Orange"), QStringLiteral("Test")};
        // Previews are asked for by skin name, with spaces percent-encoded as %20.
        m_site.answer(u"/skins/Default%20-%20Orange.jpg", preview(QColor(255, 128, 0)));
        m_site.answer(u"/skins/Night.jpg", preview(Qt::darkBlue));
    }
    void TearDown() override {
        SetSkinCatalogueTimeLimit(m_oldLimit);
        SettingsWindowTest::TearDown();
    }
    // A 40 by 30 JPEG filled with one colour; the centre pixel of the shown preview then tells
    // which skin it came from.
    static WebAnswer preview(const QColor& color) {
        QImage picture(40, 30, QImage::Format_RGB32);
        picture.fill(color);
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        picture.save(&buffer, "JPG");
        return {.body = bytes, .contentType = "image/jpeg"};
    }
    // Serves the skin list as plain text at /skins/List.txt.
    void publishList(const QByteArray& list) {
        m_site.answer(u"/skins/List.txt", {.body = list, .contentType = "text/plain"});
    }
    static QByteArray readFile(const QString& path) {
        QFile file(path);
        // A missing file reads as the text <missing>, so a comparison fails with a telling value
        // instead of empty bytes.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }
    QStringList requested() const {
        QStringList paths;
        // Paths in the order the site received them.
        for (const WebRequest& r : m_site.requests()) paths << r.path;
        return paths;
    }
    QString connection() const {
        // Message text the tests expect whenever a request to the fixture site fails or times out.
        return QStringLiteral("Connection to 127.0.0.1 could not be established.");
    }
    // A skin "Night" with one button picture and its colours.
    static QByteArray nightArchive(const QByteArray& button) {
        // Zip with a folder entry, one button picture holding the given bytes, and a colours file
        // of name=RGB(r,g,b) lines ended by CR LF.
        return MakeZip(
            {{QStringLiteral("Night/")},
             {QStringLiteral("Night/btn.jpg"), button},
             {QStringLiteral("Night/colors.txt"),
              "Text=RGB(255,255,255)\r\nHeading=RGB(0,0,255)\r\nBckgrnd=RGB(0,0,0)\r\n"}});
    }
    void selectSkin(const QString& entry) {
        auto* list = child<QTreeWidget>("lstTitles");
        // Skin titles are in column 0 and include any Installed mark, so the entry must be given
        // exactly as shown.
        const QList<QTreeWidgetItem*> found = list->findItems(entry, Qt::MatchExactly, 0);
        ASSERT_EQ(found.size(), 1) << qPrintable(entry);
        list->setCurrentItem(found.first());
    }
    // The preview label's pixmap; null when no preview was shown.
    QPixmap shownPreview() { return child<QLabel>("prev")->pixmap(); }

    WebFixture m_site;
    // Time limit that was in force before SetUp, put back by TearDown.
    std::chrono::milliseconds m_oldLimit{};
};

TEST_F(SkinCatalogueTest, ListsThePublishedSkinsMarksTheInstalledOnesAndShowsPreviews) {
    // Besides two real skins, the list carries a parent-folder entry and a dot-led entry; neither
    // is listed.
    const QByteArray list = "Default - Orange\r\nNight\r\n../Evil\r\n.hidden\r\n";
    publishList(list);
    open();
    EXPECT_TRUE(services().messages.empty()) << qPrintable(messageTexts().join(u'\n'));
    auto* titles = child<QTreeWidget>("lstTitles");
    // Installed skins carry two spaces and (Installed) after the name; the order follows the
    // published list.
    EXPECT_EQ(listed("lstTitles", 0), (QStringList{QStringLiteral("Default - Orange  (Installed)"),
                                                   QStringLiteral("Night")}));
    EXPECT_EQ(titles->headerItem()->text(0), QStringLiteral("Title"));
    EXPECT_EQ(titles->columnWidth(0), titles->width() - 20);
    // The list as fetched is kept byte for byte as the local copy.
    EXPECT_EQ(readFile(LocalSkinListPath()), list);
    // The first entry is chosen and its preview stored and shown.
    EXPECT_EQ(titles->currentItem(), titles->topLevelItem(0));
    // An installed skin makes the button read Update; the ampersand marks the mnemonic.
    EXPECT_EQ(child<QPushButton>("cmdAdd")->text(), QStringLiteral("&Update"));
    EXPECT_TRUE(child<QPushButton>("cmdAdd")->isEnabled());
    EXPECT_EQ(readFile(SkinPreviewPath(QStringLiteral("Default - Orange"))),
              preview(QColor(255, 128, 0)).body);
    // Centre of the 40 by 30 preview; red 255 matches the orange fill.
    EXPECT_EQ(shownPreview().toImage().pixelColor(20, 15).red(), 255);

    selectSkin(QStringLiteral("Night"));
    EXPECT_EQ(child<QPushButton>("cmdAdd")->text(), QStringLiteral("&Add"));
    EXPECT_EQ(readFile(SkinPreviewPath(QStringLiteral("Night"))), preview(Qt::darkBlue).body);
    // darkBlue has blue 128; the bound of 100 allows for JPEG loss.
    EXPECT_GT(shownPreview().toImage().pixelColor(20, 15).blue(), 100);
    // Each preview is fetched only when its skin becomes current: the first skin's on opening,
    // Night's on selection.
    EXPECT_EQ(requested(), (QStringList{QStringLiteral("/skins/List.txt"),
                                        QStringLiteral("/skins/Default%20-%20Orange.jpg"),
                                        QStringLiteral("/skins/Night.jpg")}));
    // busyDepth back at 0 means every busy indicator raised during the fetches was lowered again.
    EXPECT_EQ(services().busyDepth, 0);
    EXPECT_TRUE(services().messages.empty());
}

TEST_F(SkinCatalogueTest, AWebPageInTheListEndsItWithTheConnectionMessage) {
    // Lines before the HTML start are listed. From there on the fetch counts as failed, and the
    // connection message is shown once.
    publishList("Night\n<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01//EN\">\n<html>\nDay\n");
    open();
    EXPECT_EQ(listed("lstTitles", 0), QStringList{QStringLiteral("Night")});
    ASSERT_EQ(messageTexts(), QStringList{connection()});
    EXPECT_EQ(services().messages[0].title, QStringLiteral("Shelvio Info"));
    EXPECT_EQ(services().messages[0].icon, MessageIcon::Information);
}

TEST_F(SkinCatalogueTest, WithoutTheSiteTheLocalListIsShown) {
    // A local list written before the window opens, as an earlier run would have left it.
    QDir().mkpath(SkinsFolder());
    QFile local(LocalSkinListPath());
    ASSERT_TRUE(local.open(QIODevice::WriteOnly));
    local.write("Night\nDay\n");
    local.close();

    // Known unreachable since start-up: the site is not asked for the list.
    UpdateState().SiteUnreachable = true;
    open();
    EXPECT_EQ(listed("lstTitles", 0),
              (QStringList{QStringLiteral("Night"), QStringLiteral("Day")}));
    // With the site known unreachable, only the first skin's preview is asked for, not the list.
    EXPECT_EQ(requested(), QStringList{QStringLiteral("/skins/Night.jpg")});
    EXPECT_TRUE(services().messages.empty());
    m_window.reset();

    // Unreachable now: said once, the earlier copy is listed and kept.
    UpdateState().SiteUnreachable = false;
    // The fixture's unreachable address, so the list fetch now fails while the window opens.
    WriteSetting(setting::VendorSite, WebFixture::UnreachableSiteUrl());
    open();
    EXPECT_EQ(listed("lstTitles", 0),
              (QStringList{QStringLiteral("Night"), QStringLiteral("Day")}));
    EXPECT_EQ(messageTexts(), QStringList{connection()});
    // The failure leaves the local copy untouched.
    EXPECT_EQ(readFile(LocalSkinListPath()), "Night\nDay\n");
    // No preview is shown after the failed fetch.
    EXPECT_TRUE(shownPreview().isNull());
}

TEST_F(SkinCatalogueTest, APreviewThatNeverArrivesSaysSoAndAddDoesNothing) {
    publishList("Night\n");
    // The preview request gets no answer, so the 300 ms limit runs out and the connection message
    // is shown.
    m_site.answer(u"/skins/Night.jpg", {.silent = true});
    m_site.answer(u"/skins/Night.zip",
                  {.body = nightArchive("button"), .contentType = "application/zip"});
    open();
    EXPECT_EQ(messageTexts(), QStringList{connection()});
    EXPECT_TRUE(shownPreview().isNull());
    EXPECT_EQ(services().busyDepth, 0);
    // Add and a double click on the entry are both tried; neither asks for the archive, writes a
    // folder, applies a skin or adds a second message.
    click("cmdAdd");
    // Emitting the signal directly stands in for a double click without mouse events.
    child<QTreeWidget>("lstTitles")
        ->itemDoubleClicked(child<QTreeWidget>("lstTitles")->topLevelItem(0), 0);
    EXPECT_FALSE(requested().contains(QStringLiteral("/skins/Night.zip")));
    EXPECT_FALSE(QFileInfo::exists(SkinsFolder() + QStringLiteral("/Night")));
    EXPECT_TRUE(m_window->isVisible());
    EXPECT_TRUE(m_chosenSkins.isEmpty());
    EXPECT_EQ(messageTexts(), QStringList{connection()});
}

// Add downloads and keeps the archive, unpacks it into the skins folder, asks the main window to
// apply the skin and closes the window as accepted.
TEST_F(SkinCatalogueTest, AddInstallsTheSkinClosesTheWindowAndAppliesIt) {
    publishList("Night\n");
    const QByteArray archive = nightArchive("night button");
    m_site.answer(u"/skins/Night.zip", {.body = archive, .contentType = "application/zip"});
    open();
    child<QComboBox>("cSize")->setCurrentText(QStringLiteral("Widescreen"));
    child<QCheckBox>("ckRemote")->setChecked(true);
    child<QComboBox>("cTip")->setCurrentText(QStringLiteral("Director"));
    setText("txtDBPath", tempPath(QStringLiteral("other.mdb")));
    EXPECT_EQ(child<QPushButton>("cmdAdd")->text(), QStringLiteral("&Add"));
    click("cmdAdd");

    EXPECT_TRUE(services().messages.empty()) << qPrintable(messageTexts().join(u'\n'));
    EXPECT_EQ(readFile(SkinArchivePath(QStringLiteral("Night"))), archive);
    EXPECT_EQ(readFile(SkinsFolder() + QStringLiteral("/Night/btn.jpg")), "night button");
    EXPECT_EQ(m_chosenSkins, QStringList{QStringLiteral("Night")});
    EXPECT_FALSE(m_window->isVisible());
    EXPECT_EQ(m_window->result(), QDialog::Accepted);
    // Add stores the screen and remote choices, but not the tip or the typed database path.
    EXPECT_EQ(ReadSetting(setting::Screen), QStringLiteral("Widescreen"));
    EXPECT_EQ(ReadSetting(setting::Remote), QStringLiteral("1"));
    EXPECT_EQ(ReadSetting(setting::Tip), QString());
    EXPECT_EQ(ReadSetting(setting::DBPath), m_path);
    EXPECT_EQ(services().busyDepth, 0);
}

TEST_F(SkinCatalogueTest, UpdateReplacesTheInstalledSkinAndAnUnsafeArchiveLeavesIt) {
    // A Night skin is already installed with a known button picture, so a failed update can be
    // seen to leave it as it was.
    QDir().mkpath(SkinsFolder() + QStringLiteral("/Night"));
    QFile old(SkinsFolder() + QStringLiteral("/Night/btn.jpg"));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old button");
    old.close();
    m_skinMenu << QStringLiteral("Night");
    publishList("Night\n");

    // "../x" beside the skin: refused, said, and nothing changes.
    m_site.answer(u"/skins/Night.zip", {.body = MakeZip({{QStringLiteral("Night/btn.jpg"), "evil"},
                                                         {QStringLiteral("../x"), "x"}}),
                                        .contentType = "application/zip"});
    open();
    EXPECT_EQ(listed("lstTitles", 0), QStringList{QStringLiteral("Night  (Installed)")});
    EXPECT_EQ(child<QPushButton>("cmdAdd")->text(), QStringLiteral("&Update"));
    click("cmdAdd");
    // One Critical message, carrying the BadArchive number.
    ASSERT_EQ(services().messages.size(), 1u);
    EXPECT_EQ(services().messages[0].icon, MessageIcon::Critical);
    EXPECT_TRUE(
        services().messages[0].text.contains(QString::number(skinarchiveerror::BadArchive)));
    EXPECT_EQ(readFile(SkinsFolder() + QStringLiteral("/Night/btn.jpg")), "old button");
    // No x was written beside the skin, either in the skins folder or in the program folder.
    EXPECT_FALSE(QFileInfo::exists(SkinsFolder() + QStringLiteral("/x")));
    EXPECT_FALSE(QFileInfo::exists(ProgramFolder() + QStringLiteral("/x")));
    EXPECT_TRUE(m_window->isVisible());
    EXPECT_TRUE(m_chosenSkins.isEmpty());

    // A missing archive is an error of the getter.
    services().messages.clear();
    // A 404 reply makes the download fail with kWebFailedError in the message, and the old picture
    // stays.
    m_site.answer(u"/skins/Night.zip", {.status = 404, .body = "Not Found"});
    click("cmdAdd");
    ASSERT_EQ(services().messages.size(), 1u);
    EXPECT_TRUE(services().messages[0].text.contains(QString::number(kWebFailedError)));
    EXPECT_EQ(readFile(SkinsFolder() + QStringLiteral("/Night/btn.jpg")), "old button");

    // The sound archive replaces the skin and applies it.
    services().messages.clear();
    // The same button succeeds once the site serves a sound archive; the new picture replaces the
    // old, and the skin is applied.
    m_site.answer(u"/skins/Night.zip",
                  {.body = nightArchive("new button"), .contentType = "application/zip"});
    click("cmdAdd");
    EXPECT_TRUE(services().messages.empty()) << qPrintable(messageTexts().join(u'\n'));
    EXPECT_EQ(readFile(SkinsFolder() + QStringLiteral("/Night/btn.jpg")), "new button");
    EXPECT_EQ(m_chosenSkins, QStringList{QStringLiteral("Night")});
    EXPECT_FALSE(m_window->isVisible());
}

}  // namespace
