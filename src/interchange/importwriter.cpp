/*
 * Writes a planned import into the catalogue inside one transaction. ApplyImport begins it, and
 * writeAll prepares the four statements through a Writer, reads the genre and owner lists and
 * creates the plan's new names. It then adds each new disc and, when updating, updates each
 * matched one, reporting progress after each write. A failure, a cancel or a failed COMMIT rolls
 * everything back. Writer binds a disc's fields in the statements' column order, spells genres and
 * owners as the catalogue's lists do, and after each disc row writes its cover and its dated
 * loans.
 */
#include "interchange/importwriter.h"

#include "editor/coverintake.h"
#include "editor/entryrules.h"
#include "store/database.h"
#include "store/textcompare.h"

#include <QHash>
#include <QLocale>

namespace interchange {

namespace {

// The disc's columns an import fills, in the order of the statements below.
const QString kInsertDisc = QStringLiteral(
    "INSERT INTO dvd (title, year, rating, runtime, ratio, stars, director, synop, genre, "
    "owner, purch, price, special, notes, libid, out, outto) "
    "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
// An update keeps what the file leaves empty (NULL).
const QString kUpdateDisc = QStringLiteral(
    "UPDATE dvd SET title = coalesce(?1, title), year = coalesce(?2, year), "
    "rating = coalesce(?3, rating), runtime = coalesce(?4, runtime), "
    "ratio = coalesce(?5, ratio), stars = coalesce(?6, stars), "
    "director = coalesce(?7, director), synop = coalesce(?8, synop), "
    "genre = coalesce(?9, genre), owner = coalesce(?10, owner), purch = coalesce(?11, purch), "
    "price = coalesce(?12, price), special = coalesce(?13, special), "
    "notes = coalesce(?14, notes), libid = coalesce(?15, libid), out = coalesce(?16, out), "
    "outto = coalesce(?17, outto) WHERE id = ?18");
// With OR REPLACE, a row that clashes with an existing one on a unique key replaces it instead of
// failing the import.
const QString kWriteCover =
    QStringLiteral("INSERT OR REPLACE INTO dvd_cover (id, cover) VALUES (?, ?)");
// One row per dated loan, returned or still open: title with year, borrower, out date, return date
// and the disc's id.
const QString kAddHistory = QStringLiteral(
    "INSERT INTO history (title, chkname, chkout, chkin, dvdid) VALUES (?, ?, ?, ?, ?)");

// Blank or spaces-only text becomes NULL, which the update's coalesce turns into keeping the
// catalogue's value.
QVariant textOrNull(const QString& text) {
    const QString trimmed = text.trimmed();
    return trimmed.isEmpty() ? QVariant() : QVariant(trimmed);
}

// A missing or invalid date becomes NULL; a valid one becomes ISO text such as "2024-05-01".
QVariant dateOrNull(const std::optional<QDate>& date) {
    return date && date->isValid() ? QVariant(date->toString(Qt::ISODate)) : QVariant();
}

// Names as the catalogue spells them: its own lists' spellings, then the created ones'.
class CatalogueNames {
public:
    // The first spelling met for a folded name stays. The catalogue's lists are read before any
    // name is created, so their spellings win.
    void add(const QString& name) {
        const QString folded = FoldedText(name.trimmed());
        if (!m_byFolded.contains(folded)) m_byFolded.insert(folded, name.trimmed());
    }
    QString spelling(const QString& name) const {
        // A name no list knows comes back trimmed but otherwise as given.
        return m_byFolded.value(FoldedText(name.trimmed()), name.trimmed());
    }

private:
    QHash<QString, QString> m_byFolded;
};

class Writer {
public:
    Writer(Database& db, QStringList& warnings) : m_db(db), m_warnings(warnings) {}

    // Each statement is prepared once and rebound for every disc. The genre list is read here, and
    // the owner list by readOwners.
    Status prepare() {
        for (auto [sql, statement] :
             {std::pair{&kInsertDisc, &m_insert}, std::pair{&kUpdateDisc, &m_update},
              std::pair{&kWriteCover, &m_cover}, std::pair{&kAddHistory, &m_history}}) {
            Result<Statement> prepared = m_db.prepare(*sql);
            if (!prepared) return prepared.error();
            statement->emplace(std::move(prepared).value());
        }
        return readNames(QStringLiteral("SELECT genre FROM genre"), m_genres);
    }

    Status readOwners() { return readNames(QStringLiteral("SELECT owner FROM owner"), m_owners); }

    // Each created name is also recorded in `known`, so discs written afterwards use the spelling
    // just inserted.
    Status createNames(const QStringList& names, const QString& sql, CatalogueNames& known) {
        Result<Statement> prepared = m_db.prepare(sql);
        if (!prepared) return prepared.error();
        Statement statement = std::move(prepared).value();
        for (const QString& name : names) {
            statement.bind(1, name);
            if (Status s = m_db.run(statement); !s) return s;
            known.add(name);
        }
        return {};
    }
    CatalogueNames& genres() { return m_genres; }
    CatalogueNames& owners() { return m_owners; }

    Status add(const Disc& disc) {
        bindFields(*m_insert, disc);
        if (Status s = m_db.run(*m_insert); !s) return s;
        // lastInsertId is read before addRest, since the cover and history inserts there would
        // change it.
        return addRest(disc, m_db.lastInsertId(), entry::ApplyArticleRule(disc.title));
    }

    Status update(const Disc& disc, qint64 id) {
        bindFields(*m_update, disc);
        // ?18 is the id, after the seventeen fields that bindFields binds.
        m_update->bind(18, QVariant::fromValue<qlonglong>(id));
        if (Status s = m_db.run(*m_update); !s) return s;
        return addRest(disc, id, entry::ApplyArticleRule(disc.title));
    }

private:
    Status readNames(const QString& sql, CatalogueNames& names) {
        Result<Statement> prepared = m_db.prepare(sql);
        if (!prepared) return prepared.error();
        Statement statement = std::move(prepared).value();
        for (;;) {
            const Result<Step> step = statement.nextRow();
            if (!step) return step.error();
            if (*step == Step::End) return {};
            names.add(statement.value(0, ColumnKind::Text).toString());
        }
    }

    void bindFields(Statement& statement, const Disc& disc) {
        QStringList genres;
        for (const QString& genre : disc.genres)
            if (!genre.trimmed().isEmpty()) genres << m_genres.spelling(genre);
        const Loan* loan = disc.currentLoan();
        // A current loan without a valid out date is not written into the disc's out and outto
        // columns.
        if (loan && !loan->out.isValid()) loan = nullptr;
        // Values follow the columns of both statements, ?1 to ?17, so the insert and update share
        // one binding.
        const QVariant values[] = {
            textOrNull(entry::ApplyArticleRule(disc.title)),
            disc.year ? QVariant(*disc.year) : QVariant(),
            textOrNull(disc.rating),
            textOrNull(disc.runtime),
            textOrNull(entry::CutRatio(disc.ratio)),
            textOrNull(disc.cast.join(QStringLiteral(", "))),
            textOrNull(disc.directors.join(QStringLiteral(", "))),
            textOrNull(disc.synopsis),
            textOrNull(entry::GenreListFrom(genres)),
            textOrNull(disc.owner.trimmed().isEmpty() ? QString() : m_owners.spelling(disc.owner)),
            dateOrNull(disc.purchased),
            disc.price ? QVariant(*disc.price) : QVariant(),
            textOrNull(disc.features.join(QLatin1Char('\n'))),
            textOrNull(disc.notes),
            textOrNull(disc.libraryId),
            loan ? dateOrNull(loan->out) : QVariant(),
            loan ? textOrNull(loan->borrower) : QVariant(),
        };
        // Placeholders count from 1.
        for (int i = 0; i < int(std::size(values)); ++i) statement.bind(i + 1, values[i]);
    }

    // The cover and the loans of a disc written.
    Status addRest(const Disc& disc, qint64 id, const QString& title) {
        // An empty result from coverOf has already been warned of, and no cover row is written.
        if (disc.hasCover()) {
            const QByteArray jpeg = coverOf(disc);
            if (!jpeg.isEmpty()) {
                m_cover->bind(1, QVariant::fromValue<qlonglong>(id));
                m_cover->bind(2, jpeg);
                if (Status s = m_db.run(*m_cover); !s) return s;
            }
        }
        // The history keeps the title as it was at the loan, with its year.
        const QString loanTitle =
            disc.year ? title + QStringLiteral(" (%1)").arg(*disc.year) : title;
        // Every loan with a start date gets a history row, whether returned or still open.
        for (const Loan& loan : disc.loans) {
            // The history and the disc's out date need the day the loan began.
            if (!loan.out.isValid()) {
                m_warnings << QStringLiteral("The loan of “%1” to %2 has no date and was left out.")
                                  .arg(disc.title.trimmed(), loan.borrower.trimmed());
                continue;
            }
            m_history->bind(1, loanTitle);
            m_history->bind(2, textOrNull(loan.borrower));
            m_history->bind(3, dateOrNull(loan.out));
            m_history->bind(4, dateOrNull(loan.returned));
            m_history->bind(5, QVariant::fromValue<qlonglong>(id));
            if (Status s = m_db.run(*m_history); !s) return s;
        }
        return {};
    }

    // A JPEG is kept as it is, as the entry form keeps a chosen JPEG; a picture of another
    // format becomes the cover JPEG; what is no picture, or can no longer be read from the
    // file, is left out, and said.
    QByteArray coverOf(const Disc& disc) {
        const Result<QByteArray> bytes = CoverBytes(disc);
        if (!bytes) {
            m_warnings << QStringLiteral("The cover %1 of \"%2\" was left out: %3")
                              .arg(disc.coverName, disc.title.trimmed(), bytes.error().description);
            return {};
        }
        // Bytes beginning with the JPEG start marker are kept unchanged.
        if (bytes->startsWith("\xFF\xD8\xFF")) return *bytes;
        // Other bytes are made into a cover JPEG at the cover size; an empty result means they
        // could not be read as a picture.
        QByteArray jpeg = cover::CoverJpeg(*bytes, QSize(cover::kCoverWidth, cover::kCoverHeight));
        if (jpeg.isEmpty())
            m_warnings << QStringLiteral("The cover of “%1” is no picture and was left out.")
                              .arg(disc.title.trimmed());
        return jpeg;
    }

    Database& m_db;
    QStringList& m_warnings;
    // Empty until prepare runs; add and update need prepare to have succeeded first.
    std::optional<Statement> m_insert, m_update, m_cover, m_history;
    CatalogueNames m_genres, m_owners;
};

Status writeAll(const std::vector<Disc>& discs, const ImportPlan& plan, DuplicatePolicy policy,
                Database& db, const ImportProgress& progress, ImportSummary& summary) {
    Writer writer(db, summary.warnings);
    if (Status s = writer.prepare(); !s) return s;
    if (Status s = writer.readOwners(); !s) return s;
    // Names are created before any disc is written, so bindFields finds them under their created
    // spellings.
    const QStringList genres = plan.genresToCreate(policy);
    const QStringList owners = plan.ownersToCreate(policy);
    if (Status s = writer.createNames(
            genres, QStringLiteral("INSERT INTO genre (genre) VALUES (?)"), writer.genres());
        !s)
        return s;
    if (Status s = writer.createNames(
            owners, QStringLiteral("INSERT INTO owner (owner) VALUES (?)"), writer.owners());
        !s)
        return s;
    // These are the counts of names passed in; reaching here means each insert succeeded.
    summary.genresCreated = genres.size();
    summary.ownersCreated = owners.size();

    const bool updating = policy == DuplicatePolicy::Update;
    const qsizetype total =
        qsizetype(plan.added.size()) + (updating ? qsizetype(plan.matches.size()) : 0);
    qsizetype done = 0;
    const auto cancelled = [&] { return progress && !progress(done, total); };
    // Checked before the first write, so a cancel at 0 of total writes nothing.
    if (cancelled()) return Error{kImportCancelled, QString()};
    for (const size_t index : plan.added) {
        if (Status s = writer.add(discs.at(index)); !s) return s;
        ++summary.added;
        ++done;
        if (cancelled()) return Error{kImportCancelled, QString()};
    }
    for (const ImportPlan::Match& match : plan.matches) {
        // A skipped match is counted but does not advance `done`.
        if (!updating) {
            ++summary.skipped;
            continue;
        }
        if (Status s = writer.update(discs.at(match.incoming), match.existing); !s) return s;
        ++summary.updated;
        ++done;
        if (cancelled()) return Error{kImportCancelled, QString()};
    }
    return {};
}

}  // namespace

// "Added" is always shown, even at 0; other parts only when nonzero, for example "Imported 3
// discs, skipped 1 duplicate".
QString SummaryLine(const ImportSummary& summary) {
    const QLocale numbers(QLocale::English, QLocale::UnitedStates);
    const auto count = [&](qsizetype n, const char* one, const char* many) {
        return numbers.toString(n) + QLatin1Char(' ') + QLatin1String(n == 1 ? one : many);
    };
    QStringList parts{QStringLiteral("Imported ") + count(summary.added, "disc", "discs")};
    if (summary.updated > 0)
        parts << QStringLiteral("updated ") + count(summary.updated, "disc", "discs");
    if (summary.skipped > 0)
        parts << QStringLiteral("skipped ") + count(summary.skipped, "duplicate", "duplicates");
    if (summary.genresCreated > 0)
        parts << QStringLiteral("created ") + count(summary.genresCreated, "genre", "genres");
    if (summary.ownersCreated > 0)
        parts << QStringLiteral("created ") + count(summary.ownersCreated, "owner", "owners");
    return parts.join(QStringLiteral(", "));
}

Result<ImportSummary> ApplyImport(const std::vector<Disc>& discs, const ImportPlan& plan,
                                  DuplicatePolicy policy, Database& db,
                                  const ImportProgress& progress) {
    // A failed BEGIN returns before anything is written.
    if (Status s = db.exec(QStringLiteral("BEGIN")); !s) return s.error();
    ImportSummary summary;
    Status written = writeAll(discs, plan, policy, db, progress, summary);
    // COMMIT runs only after every write has succeeded; if it fails, the rollback below still
    // runs.
    if (written) written = db.exec(QStringLiteral("COMMIT"));
    if (!written) {
        // The rollback's own result is ignored so that the error returned is the one that stopped
        // the import.
        db.exec(QStringLiteral("ROLLBACK")).ignore();
        // The cancel error from writeAll has empty text; the message is given here.
        if (written.error().number == kImportCancelled)
            return Error{kImportCancelled,
                         QStringLiteral("The import was cancelled: nothing was written.")};
        return written.error();
    }
    return summary;
}

}  // namespace interchange
