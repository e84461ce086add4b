/*
 * Keeps the program's one catalogue, a connection and two result sets owned through unique_ptr,
 * and opens it. OpenCatalogue first clears an interrupted backup's files, then
 * OpenAndUpgradeCatalogue installs a new connection, refuses a newer file, probes it and upgrades
 * it. Afterwards both result sets are fresh and unopened whatever happened. On failure the error
 * is shown and the connection string is emptied, the mark isAvailable reads. CheckCatalogueFile
 * repeats the refusal and probe on a connection of its own.
 */
#include "store/catalogue.h"

#include "shell/services.h"
#include "shell/settingnames.h"
#include "shell/settings.h"
#include "store/adoconnectionmgr.h"
#include "store/backup.h"
#include "store/database.h"
#include "store/schema.h"

// All three objects exist from construction, so the accessors, which dereference without a check,
// have something to reach before the catalogue is ever opened.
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
void Catalogue::adoptMainRecordset(std::unique_ptr<Recordset> rows) {
    m_main = std::move(rows);
}

void Catalogue::renewWorkRecordset() {
    m_work = std::make_unique<Recordset>();
}

// Result sets are closed before the connection they read through.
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

// The first query shows whether a file is really open as a catalogue.
Status probeCatalogue(Recordset& probe, const Connection& connection) {
    return probe.Open(QStringLiteral("SELECT TOP 1 id FROM dvd"), connection);
}

}  // namespace

// Each step returns at its first failure and leaves the new connection in place; the refusal runs
// before the probe and the upgrade, so a newer file is never upgraded.
Status OpenAndUpgradeCatalogue(Catalogue& catalogue) {
    catalogue.setConnection(ADOConnectionMgr().CreateConnection());
    Connection& connection = catalogue.connection();
    if (Status s = RefuseNewerCatalogue(connection); !s) return s;

    catalogue.renewMainRecordset();
    if (Status s = probeCatalogue(catalogue.mainRecordset(), connection); !s) return s;
    return UpgradeCatalogue(catalogue);
}

// The probe result set is destroyed at the end of its block, before the connection closes; a
// failed Open returns at once without a Close.
Status CheckCatalogueFile(const QString& path) {
    Connection connection;
    connection.SetConnectionString(ConnectionStringFor(path));
    if (Status s = connection.Open(); !s) return s;
    Status probed = RefuseNewerCatalogue(connection);
    if (probed) {
        Recordset probe;
        probed = probeCatalogue(probe, connection);
    }
    connection.Close();
    return probed;
}

void OpenCatalogue(Catalogue& catalogue) {
    // A backup killed part-way leaves its work files; no backup runs while the catalogue opens.
    RemoveBackupLeftovers(setting::DBPath.read(), setting::DBKPath.read());
    const Status status = OpenAndUpgradeCatalogue(catalogue);
    // Renewing whether or not opening worked drops the probe's result set, so every user starts
    // from closed result sets.
    catalogue.renewMainRecordset();
    catalogue.renewWorkRecordset();
    if (status) return;
    ShowCritical(
        QStringLiteral("Connection to DataBase could not be established.\r\rError Description:\r") +
        status.error().description);
    catalogue.connection().Close();
    catalogue.connection().SetConnectionString(QString());
}
