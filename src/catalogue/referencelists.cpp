#include "catalogue/referencelists.h"

#include "store/catalogue.h"
#include "store/database.h"
#include "store/sqltext.h"
#include "store/textcompare.h"

#include <QByteArray>

#include <functional>
#include <string_view>
#include <utility>

namespace {

constexpr char kEntryMark = '~';

// The window's statements run through the work result set, closed first when it is open;
// the names they carry are bound.
Status runWork(Catalogue& catalogue, const QString& sql, const SqlParams& params = {}) {
    Recordset& work = catalogue.workRecordset();
    if (work.IsOpen()) work.Close();
    return work.Open(sql, params, catalogue.connection());
}

// Reads the rows of the open work result set into a list, and closes it.
Result<std::vector<ReferenceEntry>> readEntries(Recordset& rows, int idField, int nameField,
                                                bool trimNames) {
    std::vector<ReferenceEntry> entries;
    while (!rows.IsEOF()) {
        const QString name = rows.Text(nameField);
        entries.push_back({rows.Value(idField).toLongLong(), trimNames ? name.trimmed() : name});
        if (Status s = rows.MoveNext(); !s) {
            rows.Close();
            return s.error();
        }
    }
    rows.Close();
    return entries;
}

// Runs the steps as one transaction: a failure takes back every change they made.
Status inTransaction(Connection& connection, const std::function<Status()>& steps) {
    if (Status s = connection.BeginTrans(); !s) return s;
    Status status = steps();
    if (status) status = connection.CommitTrans();
    if (!status) connection.RollbackTrans().ignore();
    return status;
}

QString byId(qint64 id) {
    return QStringLiteral(" WHERE id = ") + QString::number(id);
}

// Writes the changed genre lists with one prepared statement.
Status writeGenreLists(Connection& connection,
                       const std::vector<std::pair<qint64, QString>>& lists) {
    if (lists.empty()) return {};
    Result<std::shared_ptr<Database>> db = connection.database();
    if (!db) return db.error();
    Result<Statement> update =
        (*db)->prepare(QStringLiteral("UPDATE dvd SET genre = ? WHERE id = ?"));
    if (!update) return update.error();
    Statement& statement = update.value();
    for (const auto& [id, list] : lists) {
        statement.bind(1, list);
        statement.bind(2, QVariant::fromValue<qlonglong>(id));
        if (Status s = (*db)->run(statement); !s) return s;
    }
    return {};
}

using GenreLists = std::vector<std::pair<qint64, QString>>;

// Adds the renamed list of each disc `discs` reads (id, genre list) that carries the name.
Status collectRenamed(Statement& discs, const QString& oldName, const QString& newName,
                      GenreLists& renamed) {
    for (;;) {
        const Result<Step> step = discs.nextRow();
        if (!step) return step.error();
        if (*step == Step::End) return {};
        if (std::optional<QString> list =
                RenamedGenreList(discs.value(1, ColumnKind::Text).toString(), oldName, newName))
            renamed.emplace_back(discs.value(0, ColumnKind::Integer).toLongLong(),
                                 std::move(*list));
    }
}

// Moves the carriers' entries in the table of genre entries to the new name at once, in one
// run of the table, so that writing each disc's list after finds its entries already right.
// An entry the disc already has under the new name stays where it is; the disc's own upkeep
// then drops the old one. A change of letter case alone moves nothing.
Status renameGenreEntries(Connection& connection, const QString& oldName, const QString& newName) {
    const QString oldKey = FoldedText(oldName), newKey = FoldedText(newName);
    Result<std::shared_ptr<Database>> db = connection.database();
    if (!db) return db.error();
    if (oldKey == newKey || !(*db)->table(QStringLiteral("dvd_genre"))) return {};
    Result<Statement> move = (*db)->prepare(
        QStringLiteral("UPDATE OR IGNORE dvd_genre SET genrekey = ? WHERE genrekey = ?"));
    if (!move) return move.error();
    Statement statement = std::move(move).value();
    statement.bind(1, newKey);
    statement.bind(2, oldKey);
    return (*db)->run(statement);
}

// The genre lists of the discs that carry oldName, renamed; read in full before any is
// written. The discs come from the table of genre entries, so that a rename reads only the
// discs it changes; a catalogue from before that table is read whole.
Result<GenreLists> renamedLists(Connection& connection, const QString& oldName,
                                const QString& newName) {
    Result<std::shared_ptr<Database>> db = connection.database();
    if (!db) return db.error();
    const bool indexed = (*db)->table(QStringLiteral("dvd_genre")) != nullptr;
    Result<Statement> prepared = (*db)->prepare(
        indexed ? QStringLiteral("SELECT d.id, d.genre FROM dvd_genre AS g JOIN dvd AS d "
                                 "ON d.id = g.dvdid WHERE g.genrekey = ?")
                : QStringLiteral("SELECT id, genre FROM dvd"));
    if (!prepared) return prepared.error();
    Statement discs = std::move(prepared).value();
    if (indexed) discs.bind(1, FoldedText(oldName));
    GenreLists renamed;
    if (Status s = collectRenamed(discs, oldName, newName, renamed); !s) return s.error();
    return renamed;
}

}  // namespace

Result<std::vector<ReferenceEntry>> ReadOwners(Catalogue& catalogue) {
    if (Status s = runWork(catalogue, QStringLiteral("SELECT * FROM owner")); !s) return s.error();
    // The owner's id is the row's first column, its name the second.
    return readEntries(catalogue.workRecordset(), 0, 1, false);
}

Result<std::vector<ReferenceEntry>> ReadGenres(Catalogue& catalogue) {
    if (Status s = runWork(catalogue, QStringLiteral("SELECT * FROM genre order by genre")); !s)
        return s.error();
    Recordset& rows = catalogue.workRecordset();
    return readEntries(rows, rows.FieldIndex(QStringLiteral("id")),
                       rows.FieldIndex(QStringLiteral("genre")), true);
}

Status AddOwner(Catalogue& catalogue, const QString& name) {
    return runWork(catalogue, QStringLiteral("INSERT INTO owner (owner) VALUES (?)"), {name});
}

Status RenameOwner(Catalogue& catalogue, qint64 id, const QString& newName,
                   const QString& oldName) {
    return inTransaction(catalogue.connection(), [&]() -> Status {
        if (Status s = runWork(catalogue, QStringLiteral("UPDATE owner SET owner = ?") + byId(id),
                               {newName});
            !s)
            return s;
        return runWork(catalogue, QStringLiteral("UPDATE dvd SET owner = ? WHERE owner = ?"),
                       {newName, oldName});
    });
}

Status DeleteOwner(Catalogue& catalogue, qint64 id) {
    return runWork(catalogue, QStringLiteral("DELETE * FROM owner") + byId(id));
}

Status AddGenre(Catalogue& catalogue, const QString& name) {
    return runWork(catalogue, QStringLiteral("INSERT INTO genre (genre) VALUES (?)"), {name});
}

Status RenameGenre(Catalogue& catalogue, qint64 id, const QString& newName,
                   const QString& oldName) {
    Connection& connection = catalogue.connection();
    return inTransaction(connection, [&]() -> Status {
        if (Status s = runWork(catalogue, QStringLiteral("UPDATE genre SET genre = ?") + byId(id),
                               {newName});
            !s)
            return s;

        Result<std::vector<std::pair<qint64, QString>>> renamed =
            renamedLists(connection, oldName, newName);
        if (!renamed) return renamed.error();
        if (Status s = renameGenreEntries(connection, oldName, newName); !s) return s;
        return writeGenreLists(connection, *renamed);
    });
}

Status DeleteGenre(Catalogue& catalogue, qint64 id) {
    return runWork(catalogue, QStringLiteral("DELETE * FROM genre") + byId(id));
}

std::optional<QString> OwnerNameRefusal(const QString& name) {
    if (name.trimmed().isEmpty()) return QStringLiteral("Please enter a name.");
    return std::nullopt;
}

std::optional<QString> GenreNameRefusal(const QString& name) {
    if (std::optional<QString> refusal = OwnerNameRefusal(name)) return refusal;
    if (name.contains(QLatin1Char(kEntryMark)))
        return QStringLiteral("A genre name cannot contain \"~\".");
    return std::nullopt;
}

std::optional<QString> RenamedGenreList(const QString& list, const QString& oldName,
                                        const QString& newName) {
    const QByteArray text = list.toUtf8();
    const QByteArray old = oldName.toUtf8();
    const std::string_view whole(text.constData(), static_cast<size_t>(text.size()));
    const std::string_view wanted(old.constData(), static_cast<size_t>(old.size()));
    // "~" is a single byte in UTF-8 and never part of another character.
    size_t mark = whole.find(kEntryMark);
    while (mark != std::string_view::npos) {
        const size_t start = mark + 1;
        const size_t next = whole.find(kEntryMark, start);
        const size_t end = next == std::string_view::npos ? whole.size() : next;
        if (CompareCatalogueText(whole.substr(start, end - start), wanted) == 0) {
            return QString::fromUtf8(text.constData(), static_cast<qsizetype>(start)) + newName +
                   QString::fromUtf8(text.constData() + end,
                                     static_cast<qsizetype>(whole.size() - end));
        }
        mark = next;
    }
    return std::nullopt;
}
