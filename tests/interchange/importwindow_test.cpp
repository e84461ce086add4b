/*
 * Tests the import window and the import and export commands against a shown main window. The
 * fixture adds Alien to the catalogue and writes kCsv. open() begins an ImportSession on a file,
 * prepares it against the catalogue's database and shows an ImportWindow whose labels, preview
 * tree and controls the tests find by object name. Changes made in the window only recompute the
 * plan, and only cmdImport writes; counts() totals the dvd, genre, owner and history tables to
 * show whether anything was written. The last tests drive ImportCollection and ExportCollection
 * through the file choices queued on services().
 */
#include "interchange/ui/importwindow.h"

#include "interchange/tellico.h"
#include "interchange/ui/interchangecommands.h"
#include "mainwindowfixture.h"
#include "store/database.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

namespace {

using namespace interchange;

// Three discs: Alien is in the catalogue already; the other two are new, one with a genre and
// an owner the catalogue lacks, the other with a title the entry form rearranges.
const char kCsv[] =
    "Title,Year,Genres,Owner,Out To,Out Since\n"
    "ALIEN,1979,Giallo,,,\n"
    "Ödipussi,1988,Heimatfilm,Großtante Käthe,Ann,2026-11-02\n"
    "The Third Man,1949,,,,\n";

class ImportWindowTest : public MainWindowFixture {
protected:
    // Alien of 1979 is added before any window opens, so the CSV's ALIEN row has a catalogue disc
    // to match.
    void SetUp() override {
        MainWindowFixture::SetUp();
        addDisc(QStringLiteral("Alien"), 1979);
        m_csv = tempPath(QStringLiteral("list.csv"));
        QFile file(m_csv);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(kCsv);
    }

    // Routes the Import dialog hook to ImportCollection on this catalogue, then clears the
    // messages so each test counts only its own.
    void show() {
        UseTestSkin();
        MainWindow::Dialogs dialogs = StandInDialogs();
        dialogs.importCollection = [this] { ImportCollection(*m_main, m_catalogue); };
        ASSERT_NO_FATAL_FAILURE(showMainWindow(dialogs));
        services().messages.clear();
    }

    // Uses the catalogue's own connection, so the window plans against the same data the main
    // window shows; null is returned on failure.
    std::shared_ptr<Database> database() {
        Result<std::shared_ptr<Database>> db = m_catalogue.connection().database();
        EXPECT_TRUE(db.isOk());
        return db ? *db : nullptr;
    }

    // Begin reads the file and prepare plans it against the database; a failed begin returns null
    // so the test can stop at its ASSERT_TRUE.
    std::unique_ptr<ImportWindow> open(const QString& path) {
        Result<ImportSession> begun = ImportSession::Begin(path);
        EXPECT_TRUE(begun.isOk());
        if (!begun) return nullptr;
        ImportSession session = std::move(begun).value();
        std::shared_ptr<Database> db = database();
        EXPECT_TRUE(session.prepare(*db).isOk());
        auto window = std::make_unique<ImportWindow>(m_main.get(), std::move(session), db);
        window->show();
        return window;
    }

    // Finds a widget by object name and records a failure naming it when it is missing.
    template <typename T = QWidget>
    static T* child(QWidget& window, const QString& name) {
        T* found = window.findChild<T*>(name);
        EXPECT_NE(found, nullptr) << qPrintable(name);
        return found;
    }
    static QString text(QWidget& window, const char* label) {
        return child<QLabel>(window, QString::fromLatin1(label))->text();
    }
    // The preview's rows: title, then what becomes of the disc.
    static QStringList preview(QWidget& window) {
        QStringList rows;
        auto* tree = child<QTreeWidget>(window, QStringLiteral("tvPreview"));
        // Columns 0, 6 and 8 hold the title, the borrower and what becomes of the disc, as rows
        // such as "Ödipussi | Ann | New" show.
        for (int i = 0; i < tree->topLevelItemCount(); ++i)
            rows << tree->topLevelItem(i)->text(0) + QStringLiteral(" | ") +
                        tree->topLevelItem(i)->text(6) + QStringLiteral(" | ") +
                        tree->topLevelItem(i)->text(8);
        return rows;
    }
    static void click(QWidget& window, const char* button) {
        QTest::mouseClick(child(window, QString::fromLatin1(button)), Qt::LeftButton);
    }

    // Joins the four totals as dvd/genre/owner/history, so a single string comparison shows
    // whether any table changed.
    QString counts() {
        return queryRaw(
            QStringLiteral("SELECT (SELECT count(*) FROM dvd) || '/' || "
                           "(SELECT count(*) FROM genre) || '/' || "
                           "(SELECT count(*) FROM owner) || '/' || "
                           "(SELECT count(*) FROM history)"));
    }

    QString m_csv;
};

// The plan is shown in full as soon as the window opens, and the tables stay as they were even
// after switching to Update.
TEST_F(ImportWindowTest, ShowsWhatTheImportWillDoBeforeWritingAnything) {
    ASSERT_NO_FATAL_FAILURE(show());
    const QString before = counts();
    auto window = open(m_csv);
    ASSERT_TRUE(window);
    EXPECT_EQ(text(*window, "lblAdded"), QStringLiteral("2 discs will be added."));
    EXPECT_EQ(text(*window, "lblMatched"),
              QStringLiteral("1 disc is already in the catalogue (same title and year)."));
    EXPECT_EQ(text(*window, "lblOwnersCaption"), QStringLiteral("New owners:"));
    EXPECT_EQ(text(*window, "lblNewOwners"), QStringLiteral("Großtante Käthe"));
    EXPECT_EQ(text(*window, "lblNewGenres"), QStringLiteral("Heimatfilm"));
    // ALIEN matches the catalogue's Alien regardless of case and is skipped; The Third Man appears
    // in the form the entry form gives it.
    EXPECT_EQ(preview(*window), QStringList({QStringLiteral("ALIEN |  | Skipped"),
                                             QStringLiteral("Ödipussi | Ann | New"),
                                             QStringLiteral("Third Man, The |  | New")}));

    // Updating the duplicate brings its genre in with it.
    child<QRadioButton>(*window, QStringLiteral("optUpdate"))->click();
    // Switching policy recomputes the plan at once: the duplicate is now Updated.
    EXPECT_EQ(preview(*window).first(), QStringLiteral("ALIEN |  | Updated"));
    // Alien's Giallo joins the genres to create, listed after the added discs' Heimatfilm.
    EXPECT_EQ(text(*window, "lblNewGenres"), QStringLiteral("Heimatfilm, Giallo"));
    // Choosing a policy changes only the plan; nothing reaches the tables.
    EXPECT_EQ(counts(), before);
}

// Remapping a column reads the file again with the new mapping and plans afresh.
TEST_F(ImportWindowTest, AColumnMappedAnewReadsTheFileAgain) {
    ASSERT_NO_FATAL_FAILURE(show());
    auto window = open(m_csv);
    ASSERT_TRUE(window);
    auto* year = child<QComboBox>(*window, QStringLiteral("cboField1"));
    ASSERT_TRUE(year);
    EXPECT_EQ(year->currentText(), QStringLiteral("Year"));
    // Without its year, Alien no longer matches the catalogue's Alien of 1979.
    year->setCurrentIndex(year->findText(QStringLiteral("(not imported)")));
    // setCurrentIndex alone does not emit activated, so the signal is sent by hand as a user's
    // choice would send it.
    Q_EMIT year->activated(year->currentIndex());
    EXPECT_EQ(text(*window, "lblAdded"), QStringLiteral("3 discs will be added."));
    EXPECT_EQ(text(*window, "lblMatched"),
              QStringLiteral("0 discs are already in the catalogue (same title and year)."));
    // With no matches Update has nothing to act on and is disabled.
    EXPECT_FALSE(child<QRadioButton>(*window, QStringLiteral("optUpdate"))->isEnabled());
}

// The images folder beside the DVD Profiler fixture's Collection.xml is filled in by itself;
// column 7 of the preview reads Yes for a disc with a cover.
TEST_F(ImportWindowTest, DvdProfilerCoversComeFromTheFolderBesideUntilTheUserClearsIt) {
    ASSERT_NO_FATAL_FAILURE(show());
    auto window = open(QStringLiteral(SHELVIO_INTERCHANGE_DATA "/dvdprofiler/Collection.xml"));
    ASSERT_TRUE(window);
    auto* folder = child<QLineEdit>(*window, QStringLiteral("txtImages"));
    ASSERT_TRUE(folder);
    EXPECT_TRUE(folder->text().endsWith(QStringLiteral("/dvdprofiler/images")));
    const auto covers = [&] {
        int withCover = 0;
        auto* tree = child<QTreeWidget>(*window, QStringLiteral("tvPreview"));
        for (int i = 0; i < tree->topLevelItemCount(); ++i)
            withCover += tree->topLevelItem(i)->text(7) == QStringLiteral("Yes");
        return withCover;
    };
    EXPECT_EQ(covers(), 1);
    // clear does not emit editingFinished, so the signal is sent by hand. Every cover then drops
    // while all three discs stay in the plan.
    folder->clear();
    Q_EMIT folder->editingFinished();
    EXPECT_EQ(covers(), 0);
    EXPECT_EQ(text(*window, "lblAdded"), QStringLiteral("3 discs will be added."));
}

// The file's only disc is already in the catalogue, so under Skip there is nothing to write and
// Import stays disabled until Update gives the duplicate something to write.
TEST_F(ImportWindowTest, NothingToWriteLeavesImportDisabled) {
    ASSERT_NO_FATAL_FAILURE(show());
    const QString path = tempPath(QStringLiteral("again.csv"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("Title,Year\nAlien,1979\n");
    file.close();
    auto window = open(path);
    ASSERT_TRUE(window);
    EXPECT_FALSE(child(*window, QStringLiteral("cmdImport"))->isEnabled());
    child<QRadioButton>(*window, QStringLiteral("optUpdate"))->click();
    EXPECT_TRUE(child(*window, QStringLiteral("cmdImport"))->isEnabled());
}

TEST_F(ImportWindowTest, CancelDuringTheImportLeavesTheCatalogueAsItWas) {
    ASSERT_NO_FATAL_FAILURE(show());
    const QString before = counts();
    auto window = open(m_csv);
    ASSERT_TRUE(window);
    // The click lands while the import looks for it between discs.
    QTimer::singleShot(0, window.get(), [&] { click(*window, "cmdCancel"); });
    click(*window, "cmdImport");
    // After the cancel the counts are unchanged and the database passes SQLite's integrity check,
    // so no half-written disc remains.
    EXPECT_EQ(counts(), before);
    EXPECT_EQ(queryRaw(QStringLiteral("PRAGMA integrity_check")), QStringLiteral("ok"));
    ASSERT_EQ(services().messages.size(), 1u);
    EXPECT_EQ(services().messages[0].text,
              QStringLiteral("The import was cancelled: nothing was written."));
    // The window stays, to import after all.
    EXPECT_TRUE(window->isVisible());
    EXPECT_FALSE(window->summary());
    // Import can be pressed again, so the same plan can still be carried out.
    EXPECT_TRUE(child(*window, QStringLiteral("cmdImport"))->isEnabled());
}

// The menu action opens the window modally. A polling timer therefore finds it as the active modal
// widget and clicks Import once, and clicked keeps it from clicking again while the window is
// still up.
TEST_F(ImportWindowTest, FileImportWritesTheDiscsAndShowsTheCompleteList) {
    ASSERT_NO_FATAL_FAILURE(show());
    services().setNextFileChoice(m_csv);
    bool clicked = false;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &poll, [&] {
        auto* window = qobject_cast<ImportWindow*>(QApplication::activeModalWidget());
        if (!window || clicked) return;
        clicked = true;
        click(*window, "cmdImport");
    });
    poll.start(10);
    // trigger returns only when the modal window's loop ends, after the import has run.
    m_main->findChild<QAction*>(QStringLiteral("mnuFileImport"))->trigger();
    poll.stop();
    ASSERT_TRUE(clicked);
    ASSERT_EQ(services().messages.size(), 1u);
    EXPECT_EQ(services().messages[0].text,
              QStringLiteral("Imported 2 discs, skipped 1 duplicate, created 1 genre, "
                             "created 1 owner."));
    // Three discs: the catalogue's Alien plus the two added ones, with the CSV's Out To column
    // stored in outto.
    EXPECT_EQ(queryRaw(QStringLiteral("SELECT count(*) FROM dvd")), QStringLiteral("3"));
    EXPECT_EQ(queryRaw(QStringLiteral("SELECT outto FROM dvd WHERE title = 'Ödipussi'")),
              QStringLiteral("Ann"));
    // The main window's title carries the new total of 3.
    EXPECT_TRUE(m_main->windowTitle().contains(QStringLiteral("3")))
        << qPrintable(m_main->windowTitle());
}

// A file no reader recognises gives a single message naming the file and saying it is none of the
// known collection files.
TEST_F(ImportWindowTest, AFileOfNoKnownKindIsNamedAndNothingOpens) {
    ASSERT_NO_FATAL_FAILURE(show());
    const QString path = tempPath(QStringLiteral("notes.doc"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("just words");
    file.close();
    services().setNextFileChoice(path);
    ImportCollection(*m_main, m_catalogue);
    ASSERT_EQ(services().messages.size(), 1u);
    EXPECT_TRUE(services().messages[0].text.contains(QStringLiteral("notes.doc")))
        << qPrintable(services().messages[0].text);
    EXPECT_TRUE(
        services().messages[0].text.contains(QStringLiteral("none of the collection files")));
}

// Export writes the discs in the order the main window shows them and appends .csv when the chosen
// name has none; the file holds a header plus two rows.
TEST_F(ImportWindowTest, ExportWritesTheSelectionInItsOrderWithTheExtensionAdded) {
    addDisc(QStringLiteral("Heat"), 1995);
    ASSERT_NO_FATAL_FAILURE(show());
    const QString chosen = tempPath(QStringLiteral("out/list"));
    QDir().mkpath(tempPath(QStringLiteral("out")));
    services().setNextSaveChoice(chosen);
    ExportCollection(*m_main, m_catalogue, ExportFormat::Csv);
    QFile csv(chosen + QStringLiteral(".csv"));
    ASSERT_TRUE(csv.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = csv.readAll().trimmed().split('\n');
    ASSERT_EQ(lines.size(), 3);
    EXPECT_TRUE(lines[1].startsWith("Alien,")) << lines[1].constData();
    EXPECT_TRUE(lines[2].startsWith("Heat,")) << lines[2].constData();
    ASSERT_EQ(services().messages.size(), 1u);
    EXPECT_EQ(services().messages[0].text,
              QStringLiteral("Exported 2 discs to ") + chosen + QStringLiteral(".csv."));

    // A name that already ends in .tc is used as given, and reading the export back with
    // ReadTellico checks that both discs survive in order.
    services().setNextSaveChoice(chosen + QStringLiteral(".tc"));
    ExportCollection(*m_main, m_catalogue, ExportFormat::Tellico);
    const Result<ReadOutcome> tellico = ReadTellico(chosen + QStringLiteral(".tc"));
    ASSERT_TRUE(tellico.isOk());
    ASSERT_EQ(tellico->discs.size(), 2u);
    EXPECT_EQ(tellico->discs[1].title, QStringLiteral("Heat"));
}

// The texts of the plan, for any count.
TEST(ImportTexts, CountsAndNames) {
    // NamesText says none for an empty list and, given a limit, lists that many names and counts
    // the rest.
    EXPECT_EQ(NamesText({}), QStringLiteral("none"));
    EXPECT_EQ(NamesText({QStringLiteral("A"), QStringLiteral("B")}), QStringLiteral("A, B"));
    EXPECT_EQ(NamesText({QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")}, 2),
              QStringLiteral("A, B and 1 more"));
    ImportPlan plan;
    // Only the size of added feeds the text, so it is resized without real entries; 1234 is
    // printed with a thousands separator and 1 takes the singular.
    plan.added.resize(1234);
    EXPECT_EQ(AddedCountText(plan), QStringLiteral("1,234 discs will be added."));
    plan.added.resize(1);
    EXPECT_EQ(AddedCountText(plan), QStringLiteral("1 disc will be added."));
}

}  // namespace
