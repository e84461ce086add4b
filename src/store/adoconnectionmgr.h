#pragma once

#include "store/connection.h"

#include <memory>

// Makes the catalogue connection from the stored database path.
class ADOConnectionMgr {
public:
    // A new connection on DBPath, open or not: a catalogue that cannot be opened is noticed
    // by the first query. On the first use (DBPath empty) the default paths in the program
    // folder are stored. Nothing here fails towards the caller.
    std::unique_ptr<Connection> CreateConnection() const;
    void CloseConection(Connection& connection) const;
};

// The default catalogue and backup paths in the program folder.
QString DefaultCataloguePath();
QString DefaultBackupPath();
