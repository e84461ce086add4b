// Writes discs to a catalogue one by one, for ever, saying after each committed write
// what it wrote. The crash test kills it at some moment and checks the file.
#include "store/connection.h"
#include "store/recordset.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc != 2) return 2;
    Connection connection;
    connection.SetConnectionString(ConnectionStringFor(QString::fromLocal8Bit(argv[1])));
    if (!connection.Open()) return 1;
    Recordset discs;
    if (!discs.Open(QStringLiteral("SELECT * FROM dvd ORDER BY title"), connection,
                    CursorType::Keyset, LockType::Optimistic))
        return 1;
    const QByteArray cover(30000, 'c');
    for (int n = 1;; ++n) {
        if (!discs.AddNew() ||
            !discs.SetValue(QStringLiteral("title"), QStringLiteral("crash-%1").arg(n)) ||
            !discs.SetValue(QStringLiteral("notes"), QString::number(n)) ||
            !discs.AppendChunk(QStringLiteral("cover"), cover) || !discs.Update())
            return 1;
        std::printf("disc %lld %d\n", discs.Value(QStringLiteral("id")).toLongLong(), n);
        std::fflush(stdout);
        if (!connection.Execute(
                QStringLiteral("UPDATE owner SET owner = '%1' WHERE id = 1").arg(n)))
            return 1;
        std::printf("owner %d\n", n);
        std::fflush(stdout);
    }
}
