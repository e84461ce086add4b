#pragma once

#include "store/connection.h"
#include "store/recordset.h"

#include <memory>

// The one catalogue connection and the two shared result sets: MainRecordset holds the
// main window's selection, WorkRecordset serves everything else (each user closes and
// reopens it).
class Catalogue {
public:
    Catalogue();
    ~Catalogue();

    Connection& connection() { return *m_connection; }
    Recordset& mainRecordset() { return *m_main; }
    Recordset& workRecordset() { return *m_work; }

    void setConnection(std::unique_ptr<Connection> connection);
    // Fresh, unopened result sets.
    void renewMainRecordset();
    // Makes `rows`, already open, the main result set.
    void adoptMainRecordset(std::unique_ptr<Recordset> rows);
    void renewWorkRecordset();
    // False once opening failed: the connection string is then empty.
    bool isAvailable() const { return !m_connection->ConnectionString().isEmpty(); }
    // Closes the result sets, then the connection, each only if open.
    void close();

private:
    std::unique_ptr<Connection> m_connection;
    std::unique_ptr<Recordset> m_main;
    std::unique_ptr<Recordset> m_work;
};

// The program's catalogue.
Catalogue& TheCatalogue();
inline Connection& CatalogueConnection() {
    return TheCatalogue().connection();
}
inline Recordset& MainRecordset() {
    return TheCatalogue().mainRecordset();
}
inline Recordset& WorkRecordset() {
    return TheCatalogue().workRecordset();
}

// The seven award genres, in the order the upgrade adds them.
const QStringList& AwardGenres();

// Whether the file at `path` opens as a catalogue (one made by a newer program does not),
// tried on a connection of its own so the open catalogue is left as it is; the failure says
// why not.
Status CheckCatalogueFile(const QString& path);

// Opens the catalogue on DBPath and brings an older one up to date, step by step (see
// store/schema.h); one made by a newer program is refused and left unchanged. On failure
// the error box is shown and the connection string is left empty.
void OpenCatalogue(Catalogue& catalogue = TheCatalogue());
// What OpenCatalogue does without a window: connects to the catalogue DBPath names, refuses
// one of a newer program, and upgrades it; the failure is returned, not shown.
Status OpenAndUpgradeCatalogue(Catalogue& catalogue);
