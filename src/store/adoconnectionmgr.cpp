/*
 * Builds catalogue connections from the stored database path. The first time no path is stored, it
 * fills in the default catalogue and backup paths in the program folder.
 */
#include "store/adoconnectionmgr.h"

#include "shell/programfolder.h"
#include "shell/settingnames.h"
#include "shell/settings.h"

QString DefaultCataloguePath() {
    return ProgramFile(QString::fromUtf16(kCatalogueFileName));
}
QString DefaultBackupPath() {
    return ProgramFile(QString::fromUtf16(kBackupFileName));
}

std::unique_ptr<Connection> ADOConnectionMgr::CreateConnection() const {
    auto connection = std::make_unique<Connection>();
    connection->SetCursorLocation(CursorLocation::Server);
    // An empty DBPath also overwrites DBKPath with the default, so on first use the two stored
    // paths start out as a pair.
    if (setting::DBPath.read().isEmpty()) {
        setting::DBPath.write(DefaultCataloguePath());
        setting::DBKPath.write(DefaultBackupPath());
    }
    QString path = setting::DBPath.read();
    // Without a settings key nothing was stored; the default file is still the one to open.
    if (path.isEmpty()) path = DefaultCataloguePath();
    connection->SetConnectionString(ConnectionStringFor(path));
    connection->Open().ignore();
    return connection;
}

void ADOConnectionMgr::CloseConection(Connection& connection) const {
    if (connection.State() == ObjectState::Open) connection.Close();
}
