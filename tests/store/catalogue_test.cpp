/*
 * Tests for opening a catalogue file through the store: the default paths a first connection
 * records, quiet and loud failures, and the upgrades an opening applies to older files. Each test
 * starts from the fixture's fresh file and settings, changes the file directly with runRaw, opens
 * it with OpenCatalogue or ADOConnectionMgr, and checks the result with queryRaw and the messages
 * gathered by services(). OldCatalogueTest and CoverLayoutTest first rebuild the file into an
 * older layout, so each upgrade starts from a known state, and most of these tests open twice to
 * show an upgrade is applied once.
 */
#include "cataloguefixture.h"

#include "cataloguebuilder.h"
#include "shell/settingnames.h"
#include "shell/settings.h"
#include "store/adoconnectionmgr.h"

#include <QDir>
#include <QFile>

namespace {

using CatalogueTest = CatalogueFixture;

// The expected start of a connection error message, its lines joined by carriage returns, with the
// database's own description after it. Tests pass an empty description and check with startsWith,
// so any description matches.
QString connectionFailureText(const QString& description) {
    return QStringLiteral(
               "Connection to DataBase could not be established.\r\rError Description:\r") +
           description;
}

TEST_F(CatalogueTest, FirstConnectionStoresTheDefaultPathsAndOpensTheDefaultFile) {
    // The catalogue sits at the default place; nothing is stored yet.
    QFile::rename(m_path, DefaultCataloguePath());
    WriteSetting(setting::DBPath, QString());
    WriteSetting(setting::DBKPath, QString());
    std::unique_ptr<Connection> connection = ADOConnectionMgr().CreateConnection();
    EXPECT_TRUE(connection->IsOpen());
    // The first connection writes the defaults back into both settings.
    EXPECT_EQ(ReadSetting(setting::DBPath), DefaultCataloguePath());
    EXPECT_EQ(ReadSetting(setting::DBKPath), DefaultBackupPath());
    EXPECT_TRUE(DefaultCataloguePath().endsWith(QLatin1StringView("/home/Shelvio.mdb")));
    EXPECT_TRUE(DefaultBackupPath().endsWith(QLatin1StringView("/home/ShelvioBckUp.mdb")));
    // DataSourceOf pulls the file path out of the connection string, showing the opened file is
    // the default one and not a leftover setting.
    EXPECT_EQ(DataSourceOf(connection->ConnectionString()), DefaultCataloguePath());
}

TEST_F(CatalogueTest, AMissingFileGivesAnUnopenedConnectionWithoutAMessage) {
    // A path in the temporary folder that no test creates.
    WriteSetting(setting::DBPath, tempPath(QStringLiteral("nowhere.mdb")));
    std::unique_ptr<Connection> connection = ADOConnectionMgr().CreateConnection();
    EXPECT_FALSE(connection->IsOpen());
    EXPECT_TRUE(services().messages.empty());
    // The failed connection must not create the file either.
    EXPECT_FALSE(QFile::exists(tempPath(QStringLiteral("nowhere.mdb"))));
}

TEST_F(CatalogueTest, ACurrentCatalogueOpensUnchanged) {
    addDisc(QStringLiteral("Heat"), 1995, QStringLiteral("genre"), QStringLiteral("'~Crime'"));
    // The genre table and the dvd genres joined into one string serve as a fingerprint; an opening
    // that rewrote either would change it.
    const QString before = queryRaw(QStringLiteral("SELECT group_concat(genre, '|') FROM genre")) +
                           queryRaw(QStringLiteral("SELECT group_concat(genre, '|') FROM dvd"));
    OpenCatalogue(m_catalogue);
    EXPECT_TRUE(m_catalogue.isAvailable());
    EXPECT_TRUE(m_catalogue.connection().IsOpen());
    // Opening leaves both recordsets closed for callers to open.
    EXPECT_FALSE(m_catalogue.mainRecordset().IsOpen());
    EXPECT_FALSE(m_catalogue.workRecordset().IsOpen());
    EXPECT_TRUE(services().messages.empty());
    EXPECT_EQ(queryRaw(QStringLiteral("SELECT group_concat(genre, '|') FROM genre")) +
                  queryRaw(QStringLiteral("SELECT group_concat(genre, '|') FROM dvd")),
              before);
}

class OldCatalogueTest : public CatalogueFixture {
protected:
    // A catalogue from before the award genres, with or without the best-picture column.
    void makeOldCatalogue(bool withBestPicture,
                          const QString& bestPictureType = QStringLiteral("BOOLEAN")) {
        // The catalogue is closed before the file is removed and recreated, so the program holds
        // nothing of the old file.
        m_catalogue.close();
        QFile::remove(m_path);
        // CreateCatalogueFile with false builds the older layout; user_version 0 then marks the
        // file as unversioned so opening runs the upgrades.
        ASSERT_TRUE(CreateCatalogueFile(m_path, false).isOk());
        runRaw(QStringLiteral("PRAGMA user_version = 0"));  // from before versions
        runRaw(QStringLiteral("INSERT INTO genre (genre) VALUES ('Comedy'), ('Drama')"));
        if (withBestPicture)
            runRaw(QStringLiteral("ALTER TABLE dvd ADD COLUMN bestpic ") + bestPictureType);
    }
};

TEST_F(OldCatalogueTest, FoldsBestPictureIntoTheGenreListsAndDropsIt) {
    makeOldCatalogue(true);
    // a has the award flag set, b has it clear and a trailing space in its genre list, c has NULL
    // in both columns.
    const qint64 a = addDisc(QStringLiteral("A"), 2000, QStringLiteral("genre, bestpic"),
                             QStringLiteral("'~Drama', 1"));
    const qint64 b = addDisc(QStringLiteral("B"), 2001, QStringLiteral("genre, bestpic"),
                             QStringLiteral("'~Comedy ', 0"));
    const qint64 c = addDisc(QStringLiteral("C"), 2002, QStringLiteral("genre, bestpic"),
                             QStringLiteral("NULL, NULL"));
    OpenCatalogue(m_catalogue);
    ASSERT_TRUE(m_catalogue.isAvailable());
    EXPECT_TRUE(services().messages.empty());
    // A true flag appends the award genre to the disc's list.
    EXPECT_EQ(queryRaw(QStringLiteral("SELECT genre FROM dvd WHERE id = %1").arg(a)),
              QStringLiteral("~Drama~Academy Award: Best Picture"));
    // A clear flag adds nothing, and the trailing space is expected to be gone.
    EXPECT_EQ(queryRaw(QStringLiteral("SELECT genre FROM dvd WHERE id = %1").arg(b)),
              QStringLiteral("~Comedy"));
    // queryRaw gives an empty string for NULL, so c still has no genre list.
    EXPECT_EQ(queryRaw(QStringLiteral("SELECT genre FROM dvd WHERE id = %1").arg(c)), QString());
    for (const QString& award : AwardGenres())
        EXPECT_EQ(
            queryRaw(QStringLiteral("SELECT count(*) FROM genre WHERE genre = '%1'").arg(award)),
            QStringLiteral("1"));
    // After folding, the bestpic column is dropped.
    EXPECT_EQ(queryRaw(QStringLiteral(
                  "SELECT count(*) FROM pragma_table_info('dvd') WHERE name = 'bestpic'")),
              QStringLiteral("0"));
    // Opening again changes nothing more.
    OpenCatalogue(m_catalogue);
    EXPECT_EQ(queryRaw(QStringLiteral("SELECT genre FROM dvd WHERE id = %1").arg(a)),
              QStringLiteral("~Drama~Academy Award: Best Picture"));
    // The total pins the genre table, so a second opening that added genres again would raise it.
    EXPECT_EQ(queryRaw(QStringLiteral("SELECT count(*) FROM genre")), QStringLiteral("9"));
}

TEST_F(OldCatalogueTest, EveryTrueValueOfBestPictureKeepsTheAward) {
    // As the desktop database and the converters from it store a yes/no column.
    struct Case {
        const char* stored;
        bool award;
    };
    // True covers nonzero numbers and the texts '1', '-1', 'True' and 'Yes' in any case and with
    // spaces; false covers zero, '0', empty text, 'False', 'No', NULL and other text such as
    // 'maybe'.
    const Case cases[] = {
        {"1", true},        {"-1", true},       {"2", true},      {"0.5", true},
        {"'-1'", true},     {"'1'", true},      {"'True'", true}, {"' true '", true},
        {"'Yes'", true},    {"'YES'", true},    {"0", false},     {"'0'", false},
        {"''", false},      {"'False'", false}, {"'No'", false},  {"NULL", false},
        {"'maybe'", false}, {"0.0", false},
    };
    // The same cases run for each declared column type, the empty string giving a column with no
    // type; makeOldCatalogue starts each round from a fresh file.
    for (const char* type : {"BOOLEAN", "INTEGER", "YESNO", "TEXT", ""}) {
        makeOldCatalogue(true, QString::fromUtf8(type));
        std::vector<qint64> ids;
        for (const Case& c : cases)
            ids.push_back(addDisc(QStringLiteral("A"), 2000, QStringLiteral("genre, bestpic"),
                                  QStringLiteral("'~Drama', ") + QString::fromUtf8(c.stored)));
        OpenCatalogue(m_catalogue);
        ASSERT_TRUE(m_catalogue.isAvailable()) << type;
        // ids and cases share indices, so ids[i] is the disc written from cases[i]; a failure
        // names the type and the stored literal.
        for (size_t i = 0; i < ids.size(); ++i)
            EXPECT_EQ(queryRaw(QStringLiteral("SELECT genre FROM dvd WHERE id = %1").arg(ids[i]))
                          .toStdString(),
                      cases[i].award ? "~Drama~Academy Award: Best Picture" : "~Drama")
                << type << " " << cases[i].stored;
    }
    EXPECT_TRUE(services().messages.empty());
}

TEST_F(OldCatalogueTest, WithoutTheColumnTheFirstOpeningFailsAndTheNextSucceeds) {
    // Without bestpic there is nothing to fold or drop, and the first opening is expected to fail
    // on it.
    makeOldCatalogue(false);
    addDisc(QStringLiteral("A"), 2000, QStringLiteral("genre"), QStringLiteral("'~Drama'"));
    OpenCatalogue(m_catalogue);
    EXPECT_FALSE(m_catalogue.isAvailable());
    // Exactly one critical message, with the usual connection failure text and a description
    // naming bestpic.
    ASSERT_EQ(services().messages.size(), 1u);
    EXPECT_EQ(services().messages[0].icon, MessageIcon::Critical);
    EXPECT_EQ(services().messages[0].title, QStringLiteral("Shelvio Error"));
    EXPECT_TRUE(services().messages[0].text.startsWith(connectionFailureText(QString())));
    EXPECT_TRUE(services().messages[0].text.contains(QLatin1StringView("bestpic")));
    // The award genres are already in the genre table after the failed opening.
    EXPECT_EQ(
        queryRaw(QStringLiteral("SELECT count(*) FROM genre WHERE genre LIKE 'Academy Award:%'")),
        QStringLiteral("7"));

    // The second opening succeeds without a new message and leaves the disc's genres as they were.
    OpenCatalogue(m_catalogue);
    EXPECT_TRUE(m_catalogue.isAvailable());
    EXPECT_EQ(services().messages.size(), 1u);
    EXPECT_EQ(queryRaw(QStringLiteral("SELECT genre FROM dvd")), QStringLiteral("~Drama"));
}

class CoverLayoutTest : public CatalogueFixture {
protected:
    // A catalogue from before the table of covers: each cover in its disc's row.
    void makeCatalogueWithCoversInTheRows() {
        // The current layout's SQL is captured before it is dropped, so tests can check that
        // opening rebuilds it exactly.
        m_newLayout = tableOfCovers();
        runRaw(
            QStringLiteral("DROP TRIGGER dvd_delete_cover; DROP TABLE dvd_cover; "
                           "PRAGMA user_version = 0;"));
        // Heat has a cover in its row, Ran has NULL and Blank has an empty blob.
        m_heat = addDisc(QStringLiteral("Heat"), 1995, QStringLiteral("cover"),
                         QStringLiteral("X'FFD801'"));
        m_ran = addDisc(QStringLiteral("Ran"), 1985);
        m_blank =
            addDisc(QStringLiteral("Blank"), 2000, QStringLiteral("cover"), QStringLiteral("X''"));
    }
    // The table of covers and its trigger as the file declares them.
    QString tableOfCovers() {
        // Joins the stored SQL of the cover table and its trigger in name order, simplified so
        // whitespace does not matter; with neither present group_concat gives NULL and this
        // returns an empty string.
        return queryRaw(QStringLiteral("SELECT group_concat(sql, ' | ') FROM (SELECT sql FROM "
                                       "sqlite_master WHERE name IN ('dvd_cover', "
                                       "'dvd_delete_cover') ORDER BY name)"))
            .simplified();
    }
    // Reads a cover through the program's own main recordset rather than raw SQL, then closes it
    // so the next opening again starts with it closed.
    QByteArray coverReadByTheStore(qint64 id) {
        Recordset& main = m_catalogue.mainRecordset();
        EXPECT_TRUE(main.Open(QStringLiteral("SELECT * FROM dvd ORDER BY title"),
                              m_catalogue.connection(), CursorType::Keyset, LockType::Optimistic)
                        .isOk());
        EXPECT_TRUE(main.Find(QStringLiteral("id = %1").arg(id)).isOk());
        const QByteArray bytes = main.Bytes(QStringLiteral("cover"));
        main.Close();
        return bytes;
    }

    QString m_newLayout;
    qint64 m_heat = 0, m_ran = 0, m_blank = 0;
};

TEST_F(CoverLayoutTest, OpeningMovesTheCoversIntoTheirTable) {
    makeCatalogueWithCoversInTheRows();
    OpenCatalogue(m_catalogue);
    ASSERT_TRUE(m_catalogue.isAvailable());
    EXPECT_TRUE(services().messages.empty());
    // Opening recreated the table and trigger as the current file declares them.
    EXPECT_EQ(tableOfCovers(), m_newLayout);
    EXPECT_EQ(coverHex(m_heat), QStringLiteral("FFD801"));
    EXPECT_EQ(coverHex(m_ran), QString());
    EXPECT_EQ(coverHex(m_blank), QString());  // an empty picture is none
    // Only Heat's cover got a row in dvd_cover.
    EXPECT_EQ(queryRaw(QStringLiteral("SELECT count(*) FROM dvd_cover")), QStringLiteral("1"));
    EXPECT_EQ(coverReadByTheStore(m_heat), QByteArray::fromHex("FFD801"));

    // Opening again changes nothing more; deleting a disc now takes its cover along.
    OpenCatalogue(m_catalogue);
    EXPECT_EQ(coverHex(m_heat), QStringLiteral("FFD801"));
    // Deleting through the connection fires the recreated trigger, so the cover row goes too.
    ASSERT_TRUE(m_catalogue.connection()
                    .Execute(QStringLiteral("DELETE * FROM dvd WHERE id = %1").arg(m_heat))
                    .isOk());
    EXPECT_EQ(queryRaw(QStringLiteral("SELECT count(*) FROM dvd_cover")), QStringLiteral("0"));
}

TEST_F(CoverLayoutTest, AFailedMoveLeavesTheCoversInTheRowsUntilTheNextStart) {
    makeCatalogueWithCoversInTheRows();
    // The last step of the move fails.
    runRaw(
        QStringLiteral("CREATE TRIGGER frozen BEFORE UPDATE OF cover ON dvd "
                       "BEGIN SELECT RAISE(ABORT, 'frozen'); END"));
    OpenCatalogue(m_catalogue);
    ASSERT_TRUE(m_catalogue.isAvailable());
    EXPECT_TRUE(services().messages.empty());
    // The whole move is undone: no cover table or trigger remains, Heat's cover is still in its
    // row, and no message is shown.
    EXPECT_EQ(tableOfCovers(), QString());
    EXPECT_EQ(queryRaw(QStringLiteral("SELECT hex(cover) FROM dvd WHERE id = %1").arg(m_heat)),
              QStringLiteral("FFD801"));
    // The old layout still reads and writes as it always did.
    EXPECT_EQ(coverReadByTheStore(m_heat), QByteArray::fromHex("FFD801"));

    // With the trigger gone, the next opening completes the move.
    runRaw(QStringLiteral("DROP TRIGGER frozen"));
    OpenCatalogue(m_catalogue);
    ASSERT_TRUE(m_catalogue.isAvailable());
    EXPECT_EQ(tableOfCovers(), m_newLayout);
    EXPECT_EQ(coverHex(m_heat), QStringLiteral("FFD801"));
    EXPECT_EQ(coverReadByTheStore(m_heat), QByteArray::fromHex("FFD801"));
}

TEST_F(CatalogueTest, AnUnusablePathIsReportedMarkedAndNothingIsCreated) {
    QFile text(tempPath(QStringLiteral("notes.mdb")));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("This is a shopping list, not a catalogue.\n");
    text.close();
    QFile empty(tempPath(QStringLiteral("empty.mdb")));
    ASSERT_TRUE(empty.open(QIODevice::WriteOnly));
    empty.close();
    QDir().mkpath(tempPath(QStringLiteral("folder.mdb")));

    // Each path fails in its own way: missing, not a database, empty, a folder, a missing parent
    // folder, and a folder that cannot be written.
    const QString paths[] = {
        tempPath(QStringLiteral("missing.mdb")),
        tempPath(QStringLiteral("notes.mdb")),
        tempPath(QStringLiteral("empty.mdb")),
        tempPath(QStringLiteral("folder.mdb")),
        tempPath(QStringLiteral("no/such/folder/Shelvio.mdb")),
        QStringLiteral("/proc/Shelvio.mdb"),  // a folder nobody can write to, not even root
    };
    for (const QString& path : paths) {
        services().messages.clear();
        WriteSetting(setting::DBPath, path);
        // The file's bytes, or the marker "absent" when the path is not a file, so the checks
        // below can tell whether opening touched it.
        const QByteArray before = QFileInfo(path).isFile() ? [&] {
            QFile f(path);
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        }() : QByteArray("absent");
        OpenCatalogue(m_catalogue);
        EXPECT_FALSE(m_catalogue.isAvailable()) << qPrintable(path);
        EXPECT_FALSE(m_catalogue.connection().IsOpen()) << qPrintable(path);
        // Each path gives exactly one message, longer than the prefix, so it carries a
        // description.
        ASSERT_EQ(services().messages.size(), 1u) << qPrintable(path);
        EXPECT_TRUE(services().messages[0].text.startsWith(connectionFailureText(QString())))
            << qPrintable(path);
        EXPECT_GT(services().messages[0].text.size(), connectionFailureText(QString()).size())
            << qPrintable(path);
        // A path that was not a file must still not be one, and an existing file must keep its
        // bytes.
        if (before == "absent") {
            EXPECT_FALSE(QFileInfo(path).isFile()) << qPrintable(path);
        } else {
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            EXPECT_EQ(f.readAll(), before) << qPrintable(path);
        }
        // No journal may be left beside the path either.
        EXPECT_FALSE(QFile::exists(path + QStringLiteral("-journal"))) << qPrintable(path);
    }
}

}  // namespace
