#include "store/catalogue.h"

#include "shell/services.h"
#include "shell/settingnames.h"
#include "shell/settings.h"
#include "store/adoconnectionmgr.h"
#include "store/backup.h"
#include "store/database.h"

Catalogue::Catalogue()
    : m_connection(std::make_unique<Connection>()),
      m_main(std::make_unique<Recordset>()),
      m_work(std::make_unique<Recordset>()) {}

Catalogue::~Catalogue() = default;

void Catalogue::setConnection(std::unique_ptr<Connection> connection) {
    m_connection = std::move(connection);
}

void Catalogue::renewMainRecordset() {
    m_main = std::make_unique<Recordset>();
}
void Catalogue::renewWorkRecordset() {
    m_work = std::make_unique<Recordset>();
}

void Catalogue::close() {
    if (m_main->IsOpen()) m_main->Close();
    if (m_work->IsOpen()) m_work->Close();
    if (m_connection->IsOpen()) m_connection->Close();
}

Catalogue& TheCatalogue() {
    static Catalogue catalogue;
    return catalogue;
}

const QStringList& AwardGenres() {
    static const QStringList genres = {QStringLiteral("Academy Award: Best Picture"),
                                       QStringLiteral("Academy Award: Best Actor"),
                                       QStringLiteral("Academy Award: Best Actress"),
                                       QStringLiteral("Academy Award: Best Supporting Actor"),
                                       QStringLiteral("Academy Award: Best Supporting Actress"),
                                       QStringLiteral("Academy Award: Best Director"),
                                       QStringLiteral("Academy Award: Best Animated Picture")};
    return genres;
}

namespace {

// A yes/no value as the desktop database, and the programs converting from it, store one:
// a number (true is -1 there, 1 elsewhere: any number but 0), a number written as text, or
// a word ("True", "Yes", letter case aside).
bool IsYes(const QVariant& value) {
    if (value.isNull()) return false;
    if (value.typeId() == QMetaType::Bool) return value.toBool();
    const QString text = value.toString().trimmed();
    if (text.compare(QLatin1StringView("True"), Qt::CaseInsensitive) == 0 ||
        text.compare(QLatin1StringView("Yes"), Qt::CaseInsensitive) == 0)
        return true;
    bool isNumber = false;
    const double number = text.toDouble(&isNumber);
    return isNumber && number != 0;
}

// Folds the best-picture flag of every disc into its genre list. The walk is one
// transaction, so a failure part-way leaves no disc half done.
Status foldBestPicture(Catalogue& catalogue) {
    Recordset& walk = catalogue.mainRecordset();
    if (Status s = walk.Open(QStringLiteral("SELECT bestpic, genre FROM dvd"),
                             catalogue.connection(), CursorType::Dynamic, LockType::Optimistic);
        !s)
        return s;
    if (Status s = catalogue.connection().BeginTrans(); !s) return s;
    while (!walk.IsEOF()) {
        QString genres = walk.Text(QStringLiteral("genre")).trimmed();
        if (IsYes(walk.Value(QStringLiteral("bestpic"))))
            genres += QStringLiteral("~Academy Award: Best Picture");
        Status s = walk.SetValue(QStringLiteral("genre"), genres);
        if (s) s = walk.Update();
        if (s) s = walk.MoveNext();
        if (!s) {
            catalogue.connection().RollbackTrans().ignore();
            return s;
        }
    }
    return catalogue.connection().CommitTrans();
}

// Catalogues from before the table of covers keep each cover in its disc's row. The move
// is one transaction: a failure leaves the old layout, which the store still reads and
// writes as it always did, and the next start tries again.
Status moveCoversApart(Connection& connection) {
    Result<std::shared_ptr<Database>> opened = connection.database();
    if (!opened) return opened.error();
    Database& db = **opened;
    const TableInfo* discs = db.table(QStringLiteral("dvd"));
    if (!discs || discs->find(QStringLiteral("cover")) < 0 || db.table(QStringLiteral("dvd_cover")))
        return {};
    const Status moved = db.exec(QStringLiteral(
        "BEGIN;\n"
        "CREATE TABLE dvd_cover (\n"
        "    id INTEGER PRIMARY KEY,\n"
        "    cover BLOB\n"
        ");\n"
        "CREATE TRIGGER dvd_delete_cover AFTER DELETE ON dvd\n"
        "BEGIN\n"
        "    DELETE FROM dvd_cover WHERE id = OLD.id;\n"
        "END;\n"
        "INSERT INTO dvd_cover (id, cover) SELECT id, cover FROM dvd WHERE length(cover) > 0;\n"
        "UPDATE dvd SET cover = NULL WHERE cover IS NOT NULL;\n"
        "COMMIT;"));
    if (!moved) db.exec(QStringLiteral("ROLLBACK")).ignore();
    db.forgetSchema();
    return moved;
}

// The first query shows whether a file is really open as a catalogue.
Status probeCatalogue(Recordset& probe, const Connection& connection) {
    return probe.Open(QStringLiteral("SELECT TOP 1 id FROM dvd"), connection);
}

Status openAndUpgrade(Catalogue& catalogue) {
    catalogue.setConnection(ADOConnectionMgr().CreateConnection());
    Connection& connection = catalogue.connection();

    catalogue.renewMainRecordset();
    if (Status s = probeCatalogue(catalogue.mainRecordset(), connection); !s) return s;
    catalogue.renewMainRecordset();
    moveCoversApart(connection).ignore();  // the old layout works until the move succeeds

    Recordset& probe = catalogue.mainRecordset();
    if (Status s = probe.Open(
            QStringLiteral("SELECT genre FROM genre WHERE genre='Academy Award: Best Actor'"),
            connection, CursorType::ForwardOnly, LockType::ReadOnly);
        !s)
        return s;
    if (!probe.IsEOF()) return {};  // up to date

    catalogue.renewMainRecordset();
    for (const QString& genre : AwardGenres()) {
        const QString insert = QStringLiteral("INSERT INTO genre (genre) VALUES ('%1')").arg(genre);
        if (Status s = catalogue.mainRecordset().Open(insert, connection); !s) return s;
    }
    if (Status s = foldBestPicture(catalogue); !s) return s;

    // The column may already be gone; that is no failure.
    catalogue.renewMainRecordset();
    catalogue.mainRecordset()
        .Open(QStringLiteral("ALTER TABLE dvd DROP CONSTRAINT bestpic"), connection)
        .ignore();
    catalogue.mainRecordset()
        .Open(QStringLiteral("ALTER TABLE dvd DROP COLUMN bestpic"), connection)
        .ignore();
    return {};
}

}  // namespace

Status CheckCatalogueFile(const QString& path) {
    Connection connection;
    connection.SetConnectionString(ConnectionStringFor(path));
    if (Status s = connection.Open(); !s) return s;
    Status probed;
    {
        Recordset probe;
        probed = probeCatalogue(probe, connection);
    }
    connection.Close();
    return probed;
}

void OpenCatalogue(Catalogue& catalogue) {
    // A backup killed part-way leaves its work files; no backup runs while the catalogue opens.
    RemoveBackupLeftovers(ReadSetting(setting::DBPath), ReadSetting(setting::DBKPath));
    const Status status = openAndUpgrade(catalogue);
    catalogue.renewMainRecordset();
    catalogue.renewWorkRecordset();
    if (status) return;
    ShowCritical(
        QStringLiteral("Connection to DataBase could not be established.\r\rError Description:\r") +
        status.error().description);
    catalogue.connection().Close();
    catalogue.connection().SetConnectionString(QString());
}
