/*
 * Tests catalogue upgrades. makeCatalogueAt builds a file in an older layout that records a chosen
 * version, and OpenCatalogue is then expected to run the missing steps once and reach
 * kCatalogueVersion with the same tables and columns as a new file. A step that is refused must
 * leave the file's contents as they were and run again on the next open, and a file from a newer
 * version must be refused without being written. content and layoutOf turn the file's state into
 * text, so states before and after can be compared as strings.
 */
#include "cataloguefixture.h"

#include "cataloguebuilder.h"
#include "store/database.h"
#include "store/schema.h"

#include <QFile>

namespace {

// The tables, their columns and the other objects of a catalogue file, in one line.
QString layoutOf(const QString& path) {
    Result<std::shared_ptr<Database>> db = Database::open(path);
    if (!db) return QStringLiteral("<no file>");
    Result<Statement> layout = (*db)->prepare(
        QStringLiteral("SELECT group_concat(item, ' | ') FROM (SELECT m.type || ' ' || m.name || "
                       "coalesce(' (' || (SELECT group_concat(c.name || ' ' || c.type, ', ') "
                       "FROM pragma_table_info(m.name) c) || ')', '') AS item "
                       "FROM sqlite_master m ORDER BY m.name)"));
    // A failed prepare or a missing row gives a marker text, so layout comparisons fail instead of
    // reading an absent value.
    if (!layout || !layout.value().nextRow()) return QStringLiteral("<error>");
    return layout->value(0, ColumnKind::Text).toString();
}

QByteArray bytesOf(const QString& path) {
    QFile file(path);
    // An unreadable file gives empty bytes.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class SchemaTest : public CatalogueFixture {
protected:
    // A catalogue file as the layout `layout` had it, recording the version `recorded` (0:
    // from before versions), with two discs: A, a best picture of ~Drama, and B, ~Comedy
    // (with a trailing space before the upgrade trimmed it) with a cover.
    void makeCatalogueAt(int layout, int recorded) {
        // The open catalogue is closed first so that its file can be removed and built again.
        m_catalogue.close();
        QFile::remove(m_path);
        // The file starts in the newest layout, and each check below strips the parts that a
        // layout below that number lacked; the user_version written at the end is set apart from
        // the layout, so a layout-3 file can still record 0.
        ASSERT_TRUE(CreateCatalogueFile(m_path, false).isOk());
        runRaw(QStringLiteral("INSERT INTO genre (genre) VALUES ('Comedy'), ('Drama')"));
        if (layout >= 1)
            for (const QString& award : AwardGenres())
                runRaw(QStringLiteral("INSERT INTO genre (genre) VALUES ('%1')").arg(award));
        if (layout < 3)
            runRaw(QStringLiteral("DROP TRIGGER dvd_delete_cover; DROP TABLE dvd_cover"));
        if (layout < 4)
            runRaw(QStringLiteral(
                "DROP TRIGGER dvd_note_new; DROP TRIGGER dvd_note_change; DROP TRIGGER "
                "dvd_drop_keys; DROP TABLE dvd_stale; DROP TABLE dvd_genre; DROP INDEX "
                "dvd_titlekey; DROP INDEX dvd_search; ALTER TABLE dvd DROP COLUMN titlekey; "
                "CREATE INDEX dvd_title ON dvd (title COLLATE BINARY)"));
        if (layout < 5)
            runRaw(QStringLiteral("DROP TRIGGER dvd_delete_ref; DROP TABLE dvd_ref"));
        if (layout < 2) {
            // Before layout 2 the best-picture flag is a bestpic column instead of an award genre
            // inside the genre text, and B's genre keeps a trailing space for the upgrade to trim.
            runRaw(QStringLiteral("ALTER TABLE dvd ADD COLUMN bestpic BOOLEAN"));
            addDisc(QStringLiteral("A"), 1990, QStringLiteral("genre, bestpic"),
                    QStringLiteral("'~Drama', 1"));
            m_b = addDisc(QStringLiteral("B"), 1991, QStringLiteral("genre, bestpic"),
                          QStringLiteral("'~Comedy ', 0"));
        } else {
            addDisc(QStringLiteral("A"), 1990, QStringLiteral("genre"),
                    QStringLiteral("'~Drama~Academy Award: Best Picture'"));
            m_b = addDisc(QStringLiteral("B"), 1991, QStringLiteral("genre"),
                          QStringLiteral("'~Comedy'"));
        }
        // Before layout 3 the cover is stored in the disc row itself; from layout 3 it goes
        // through setCover into its own table.
        if (layout < 3)
            runRaw(QStringLiteral("UPDATE dvd SET cover = X'FFD801' WHERE id = %1").arg(m_b));
        else
            setCover(m_b, QByteArray::fromHex("FFD801"));
        runRaw(QStringLiteral("PRAGMA user_version = %1").arg(recorded));
    }

    int recordedVersion() { return queryRaw(QStringLiteral("PRAGMA user_version")).toInt(); }

    // Everything a step may change, in one text.
    QString content() {
        return queryRaw(QStringLiteral("SELECT group_concat(genre, '|') FROM genre")) +
               QLatin1Char('\n') +
               queryRaw(QStringLiteral("SELECT group_concat(title || ':' || genre || ':' || "
                                       "coalesce(hex(cover), ''), '|') FROM dvd")) +
               QLatin1Char('\n') + layoutOf(m_path);
    }

    void expectUpToDate() {
        EXPECT_EQ(recordedVersion(), kCatalogueVersion);
        // Each award genre must appear exactly once, so a step that ran twice, or that added a
        // genre already there, would fail here.
        for (const QString& award : AwardGenres())
            EXPECT_EQ(
                queryRaw(
                    QStringLiteral("SELECT count(*) FROM genre WHERE genre = '%1'").arg(award)),
                QStringLiteral("1"))
                << qPrintable(award);
        EXPECT_EQ(queryRaw(QStringLiteral("SELECT group_concat(title || ':' || genre, '|') "
                                          "FROM dvd"))
                      .toStdString(),
                  "A:~Drama~Academy Award: Best Picture|B:~Comedy");
        EXPECT_EQ(coverHex(m_b).toStdString(), "FFD801");
        // The title and genre keys are the lowercase forms without the ~ marks, rebuilt for the
        // discs that existed before the upgrade.
        EXPECT_EQ(queryRaw(QStringLiteral("SELECT group_concat(titlekey || ':' || (SELECT "
                                          "group_concat(genrekey) FROM dvd_genre WHERE dvdid = "
                                          "dvd.id), '|') FROM dvd"))
                      .toStdString(),
                  "a:academy award: best picture,drama|b:comedy");
        // The same tables and columns as a catalogue made new.
        const QString fresh = tempPath(QStringLiteral("fresh.mdb"));
        QFile::remove(fresh);
        ASSERT_TRUE(CreateCatalogueFile(fresh, false).isOk());
        // The upgraded file must end with the same tables, columns, indexes and triggers as a new
        // one.
        EXPECT_EQ(layoutOf(m_path).toStdString(), layoutOf(fresh).toStdString());
    }

    qint64 m_b = 0;
};

TEST_F(SchemaTest, ANewCatalogueHasTheLatestVersion) {
    EXPECT_EQ(recordedVersion(), kCatalogueVersion);
    const QByteArray before = bytesOf(m_path);
    OpenCatalogue(m_catalogue);
    ASSERT_TRUE(m_catalogue.isAvailable());
    m_catalogue.close();
    // Opening a current catalogue must not write to it, so its bytes stay identical.
    EXPECT_EQ(bytesOf(m_path), before);
}

TEST_F(SchemaTest, FromEveryEarlierVersionOpeningRunsTheMissingStepsOnce) {
    const struct {
        int layout;
        int recorded;
    } cases[] = {
        {0, 0},  // from before the award genres
        {2, 0},  // upgraded by the award rules, covers still in the rows
        {3, 0},  // covers apart, but from before versions
        {1, 1}, {2, 2}, {3, 3}, {4, 4},
    };
    // Each case opens once to upgrade and checks for no messages and a current file; it then opens
    // again, and the unchanged content shows that no step runs a second time.
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "layout " << c.layout << ", recorded " << c.recorded);
        makeCatalogueAt(c.layout, c.recorded);
        OpenCatalogue(m_catalogue);
        ASSERT_TRUE(m_catalogue.isAvailable());
        EXPECT_TRUE(services().messages.empty());
        expectUpToDate();

        const QString upgraded = content();
        OpenCatalogue(m_catalogue);
        ASSERT_TRUE(m_catalogue.isAvailable());
        EXPECT_EQ(content().toStdString(), upgraded.toStdString());
    }
}

TEST_F(SchemaTest, AFailingStepLeavesTheVersionBeforeAndTheNextStartTriesAgain) {
    const struct {
        int version;
        const char* failure;  // when the step's change is refused
        bool opensMeanwhile;  // the old layout still works
    } cases[] = {
        {0, "BEFORE INSERT ON genre WHEN NEW.genre = 'Academy Award: Best Director'", false},
        {1, "BEFORE UPDATE OF genre ON dvd WHEN NEW.title = 'B'", false},
        {2, "BEFORE UPDATE OF cover ON dvd", true},
        {3, "BEFORE UPDATE ON dvd", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.version);
        makeCatalogueAt(c.version, c.version);
        // The refuse trigger aborts the statement on which the step for that version makes its
        // change, so the step fails partway through its work.
        runRaw(QStringLiteral("CREATE TRIGGER refuse %1 BEGIN SELECT RAISE(ABORT, 'refused'); END")
                   .arg(QLatin1StringView(c.failure)));
        const QString before = content();
        services().messages.clear();
        OpenCatalogue(m_catalogue);
        // A failed step at version 0 or 1 leaves the catalogue unavailable with one message, while
        // at 2 or 3 the old layout still opens without a message; in each case the recorded
        // version and the content stay as they were.
        EXPECT_EQ(m_catalogue.isAvailable(), c.opensMeanwhile);
        EXPECT_EQ(services().messages.size(), c.opensMeanwhile ? 0u : 1u);
        EXPECT_EQ(recordedVersion(), c.version);
        EXPECT_EQ(content().toStdString(),
                  before.toStdString());  // nothing of the failed step is left

        runRaw(QStringLiteral("DROP TRIGGER refuse"));
        OpenCatalogue(m_catalogue);
        ASSERT_TRUE(m_catalogue.isAvailable());
        expectUpToDate();
    }
}

TEST_F(SchemaTest, ACatalogueOfANewerProgramIsRefusedAndLeftUnchanged) {
    addDisc(QStringLiteral("Heat"), 1995);
    runRaw(QStringLiteral("PRAGMA user_version = %1").arg(kCatalogueVersion + 1));
    const QByteArray before = bytesOf(m_path);
    const QString description =
        QStringLiteral(
            "This catalogue was saved by a newer version of Shelvio (catalogue version %1; this "
            "version reads up to %2). It is left unchanged: open it with the newer version.")
            .arg(kCatalogueVersion + 1)
            .arg(kCatalogueVersion);

    // A recorded version one above kCatalogueVersion makes the catalogue unavailable with a single
    // critical message.
    OpenCatalogue(m_catalogue);
    EXPECT_FALSE(m_catalogue.isAvailable());
    ASSERT_EQ(services().messages.size(), 1u);
    EXPECT_EQ(services().messages[0].icon, MessageIcon::Critical);
    EXPECT_EQ(
        services().messages[0].text,
        QStringLiteral("Connection to DataBase could not be established.\r\rError Description:\r") +
            description);
    // The settings window refuses the file for the same reason.
    const Status checked = CheckCatalogueFile(m_path);
    ASSERT_FALSE(checked.isOk());
    EXPECT_EQ(checked.error().description, description);

    EXPECT_EQ(bytesOf(m_path), before);
    // The file's bytes are unchanged, and no -journal file is left beside it, so no write was
    // begun.
    EXPECT_FALSE(QFile::exists(m_path + QStringLiteral("-journal")));
}

}  // namespace
