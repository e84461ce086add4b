/*
 * Builds the fresh catalogue file and settings every test starts from, and gives tests raw access
 * to the file through the database engine, apart from the program's own connection. runRaw and
 * queryRaw open the file anew on every call; addDisc, setCover and coverHex are built on them.
 */
#include "cataloguefixture.h"

#include "cataloguebuilder.h"
#include "shell/settingnames.h"
#include "shell/settings.h"
#include "store/database.h"

void CatalogueFixture::SetUp() {
    TestEnvironment::SetUp();
    // The file sits in a home folder below the temporary path, beside the backup path set below.
    m_path = tempPath(QStringLiteral("home/Shelvio.mdb"));
    ASSERT_TRUE(CreateCatalogueFile(m_path).isOk());
    CreateSettingsKey();
    WriteSetting(setting::DBPath, m_path);
    WriteSetting(setting::DBKPath, tempPath(QStringLiteral("home/ShelvioBckUp.mdb")));
}

void CatalogueFixture::TearDown() {
    // The catalogue is closed before the environment is torn down.
    m_catalogue.close();
    TestEnvironment::TearDown();
}

void CatalogueFixture::runRaw(const QString& sql) {
    Result<std::shared_ptr<Database>> db = Database::open(m_path);
    ASSERT_TRUE(db.isOk());
    const Status status = (*db)->exec(sql);
    // On failure the assertion ends only this helper; the engine's description explains why.
    ASSERT_TRUE(status.isOk()) << qPrintable(status.error().description);
}

QString CatalogueFixture::queryRaw(const QString& sql) {
    Result<std::shared_ptr<Database>> db = Database::open(m_path);
    // Failures come back as marker text instead of assertions, so the result can go straight into
    // EXPECT_EQ.
    if (!db) return QStringLiteral("<no file>");
    Result<Statement> statement = (*db)->prepare(sql);
    if (!statement) return QStringLiteral("<error> ") + statement.error().description;
    const Result<Step> step = statement.value().nextRow();
    if (!step) return QStringLiteral("<error> ") + step.error().description;
    if (*step == Step::End) return QStringLiteral("<no row>");
    // Only the first column of the first row is read, as text.
    return statement->value(0, ColumnKind::Text).toString();
}

qint64 CatalogueFixture::addDisc(const QString& title, int year, const QString& extraColumns,
                                 const QString& extraValues) {
    QString quoted = title;
    // Quotes are doubled so a title with an apostrophe stays one SQL string.
    quoted.replace(QLatin1Char('\''), QStringLiteral("''"));
    runRaw(QStringLiteral("INSERT INTO dvd (title, year%1) VALUES ('%2', %3%4)")
               .arg(extraColumns.isEmpty() ? QString() : QStringLiteral(", ") + extraColumns,
                    quoted, QString::number(year),
                    extraValues.isEmpty() ? QString() : QStringLiteral(", ") + extraValues));
    // The new id is taken as the largest id in dvd.
    return queryRaw(QStringLiteral("SELECT max(id) FROM dvd")).toLongLong();
}

void CatalogueFixture::setCover(qint64 id, const QByteArray& bytes) {
    const QString key = QString::number(id);
    // Deleting first makes this a replace; empty bytes stop after the delete.
    QString sql = QStringLiteral("DELETE FROM dvd_cover WHERE id = %1;").arg(key);
    if (!bytes.isEmpty())
        sql += QStringLiteral("INSERT INTO dvd_cover (id, cover) VALUES (%1, X'%2');")
                   .arg(key, QString::fromLatin1(bytes.toHex()));
    runRaw(sql);
}

QString CatalogueFixture::coverHex(qint64 id) {
    const QString key = QString::number(id);
    // A non-NULL cover in the disc's own row is reported before the table is read; a missing disc
    // gives "<no row>" here and falls through to an empty result.
    if (queryRaw(QStringLiteral("SELECT cover IS NULL FROM dvd WHERE id = %1").arg(key)) ==
        QLatin1StringView("0"))
        return QStringLiteral("<in the row>");
    return queryRaw(
        QStringLiteral("SELECT coalesce((SELECT hex(cover) FROM dvd_cover WHERE id = %1), '')")
            .arg(key));
}
