#pragma once

#include <memory>

class Connection;
class Database;

// One read transaction over many small reads of a connection, for as long as it lives: the
// engine then locks and checks the file once instead of once per row, and every row read
// comes from the same state of the catalogue. Does nothing when the connection is closed or
// already inside a transaction. Nothing may be written through the connection meanwhile by
// anyone expecting its own commit.
class ReadSnapshot {
public:
    explicit ReadSnapshot(const Connection& connection);
    ~ReadSnapshot();
    ReadSnapshot(const ReadSnapshot&) = delete;
    ReadSnapshot& operator=(const ReadSnapshot&) = delete;

private:
    std::shared_ptr<Database> m_database;  // set while the snapshot's transaction is open
};
