/*
 * Fills a catalogue file with three discs: one with short values, one with every text overlong and
 * in several scripts, and one out on loan, each with a drawn cover. It also adds their lending
 * history and one more owner. Each disc is built in memory as a FixtureDisc, then writeDisc stores
 * it in dvd and dvd_cover, and writeLoan adds its rows to history. FillFixtureCatalogue returns
 * the ids the database gave the three discs. The first statement that fails stops the fill and its
 * error is returned; rows written before it stay in the file.
 */
#include "fixturecatalogue.h"

#include "coverart.h"
#include "store/database.h"

#include <QStringList>
#include <QVariant>

#include <memory>

namespace {

// Holds one dvd row, in the order writeDisc binds its columns. Only special, notes, out and outTo
// are turned into NULL when empty; the other fields are bound as they are. The numbers default to
// 0.
struct FixtureDisc {
    QString title;
    int year = 0;
    QString rating, runtime, ratio, stars;
    int star5 = 0;
    QString director, synopsis, libid, genre, owner, purchased;
    double price = 0;
    QString special, notes, out, outTo;
};

// Appends piece until the text is at least length long, then cuts it to exactly length UTF-16
// units, so the last copy may end mid-word. For example, "ab" with length 5 gives "ababa". piece
// must not be empty, or the loop never ends.
QString repeatedTo(const QString& piece, qsizetype length) {
    QString text;
    while (text.size() < length) text += piece;
    return text.left(length);
}

FixtureDisc shortDisc() {
    FixtureDisc disc;
    disc.title = QStringLiteral("Alien");
    disc.year = 1979;
    disc.rating = QStringLiteral("R");
    disc.runtime = QStringLiteral("117 min");
    disc.ratio = QStringLiteral("Widescreen");
    disc.stars = QStringLiteral("Sigourney Weaver, Tom Skerritt");
    disc.star5 = 4;
    disc.director = QStringLiteral("Ridley Scott");
    disc.synopsis = QStringLiteral("A crew answers a distress call.");
    disc.libid = QStringLiteral("1");
    // Genres are written as names, each preceded by a tilde; all three discs use this form.
    disc.genre = QStringLiteral("~Horror~Science Fiction");
    disc.owner = QStringLiteral("Family");
    disc.purchased = QStringLiteral("2004-05-01");
    disc.price = 9.99;
    return disc;
}

// Each text at the length that overfills its place, with Japanese, Greek and Arabic in it.
FixtureDisc longDisc() {
    FixtureDisc disc;
    // The piece is repeated and cut at 300 units, so Latin, Japanese, Greek and Arabic text all
    // fall inside the title field.
    disc.title = repeatedTo(
        QStringLiteral("The Extraordinarily Long Title of a Director's Cut 七人の侍 Ο Θίασος "
                       "الرسالة Extended Edition "),
        300);
    disc.year = 1954;
    disc.rating = QStringLiteral("Not Rated");
    // leftJustified pads to 20 characters with dots. "207 min (extended)" is 18 characters, so it
    // gets two dots.
    disc.runtime = QStringLiteral("207 min (extended)").leftJustified(20, QLatin1Char('.'));
    disc.ratio = QStringLiteral("Widescreen 2.35:1");
    QStringList cast;
    for (const char* name :
         {"Toshirō Mifune", "Takashi Shimura", "三船敏郎", "志村喬", "Κώστας Καζάκος",
          "Εύα Κοταμανίδου", "عبد الله غيث", "Yoshio Inaba", "Seiji Miyaguchi", "Minoru Chiaki",
          "Daisuke Katō", "Isao Kimura", "Keiko Tsushima", "Yukiko Shimazaki", "Kamatari Fujiwara",
          "Yoshio Kosugi", "Bokuzen Hidari", "Yoshio Tsuchiya"})
        cast << QString::fromUtf8(name);
    disc.stars = cast.join(QStringLiteral(", "));
    disc.star5 = 5;
    disc.director = QStringLiteral(
        "Akira Kurosawa (黒澤明), Theo Angelopoulos (Θόδωρος "
        "Αγγελόπουλος), Moustapha Akkad (مصطفى العقاد)");
    // The piece ends with "\r\n", so the 2400-unit synopsis has a Windows-style line break between
    // its copies.
    disc.synopsis = repeatedTo(
        QStringLiteral("A village of farmers hires seven masterless samurai to defend it against "
                       "bandits who will return when the barley is harvested. 百姓は侍を雇う。 "
                       "Οι ηθοποιοί περιοδεύουν στην Ελλάδα. الرسالة تروي القصة.\r\n"),
        2400);
    disc.libid = QStringLiteral("LIB-00000000000000002");
    disc.genre = QStringLiteral("~Action~Adventure~Drama~Foreign");
    disc.owner = QStringLiteral("Family");
    disc.purchased = QStringLiteral("2010-11-23");
    disc.price = 1234.56;
    // special and notes are set only on this disc, so it is the only one whose optional columns
    // are not NULL.
    disc.special = repeatedTo(QStringLiteral("Commentary by the director's assistant; "), 600);
    disc.notes = repeatedTo(QStringLiteral("Second disc in the box set; 日本語字幕; "), 400);
    return disc;
}

FixtureDisc lentDisc() {
    FixtureDisc disc;
    disc.title = QStringLiteral("Casablanca");
    disc.year = 1942;
    disc.rating = QStringLiteral("PG");
    disc.runtime = QStringLiteral("102 min");
    disc.ratio = QStringLiteral("Full Screen");
    disc.stars = QStringLiteral("Humphrey Bogart, Ingrid Bergman, Paul Henreid, Claude Rains");
    disc.star5 = 5;
    disc.director = QStringLiteral("Michael Curtiz");
    disc.synopsis = QStringLiteral("A cafe owner in wartime Casablanca meets the woman he loved.");
    disc.libid = QStringLiteral("3");
    disc.genre = QStringLiteral(
        "~Drama~Romance~Academy Award: Best Picture~Academy Award: Best "
        "Director~Academy Award: Best Supporting Actor");
    disc.owner = QStringLiteral("Family");
    disc.purchased = QStringLiteral("2001-02-14");
    disc.price = 14.98;
    // The same out date and borrower are used again for the open loan in history, so the disc row
    // and its history agree.
    disc.out = QStringLiteral("2026-11-28");
    disc.outTo = QStringLiteral("Konstantina Papadopoulou-Yamamoto");
    return disc;
}

// Runs two inserts in order: the disc row, then its cover keyed by lastInsertId. The cover must
// come second, because the id read right after the first run is the new disc's id. The cover is
// drawn from the first 40 characters of the title, the year and coverSeed. On failure the error is
// returned, and a disc row already inserted stays.
Result<qint64> writeDisc(Database& db, const FixtureDisc& disc, std::uint64_t coverSeed) {
    Result<Statement> insert = db.prepare(QStringLiteral(
        "INSERT INTO dvd (title, year, rating, runtime, ratio, stars, star5, director, synop, "
        "libid, genre, owner, purch, price, special, notes, out, outto) "
        "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    if (!insert) return insert.error();
    // Empty text becomes a null QVariant, so these optional columns get NULL instead of ''.
    const auto orNull = [](const QString& text) { return text.isEmpty() ? QVariant() : text; };
    // The values must stay in the order of the column list above, because the 18 placeholders are
    // bound by position.
    const QVariant values[] = {disc.title,         disc.year,        disc.rating,
                               disc.runtime,       disc.ratio,       disc.stars,
                               disc.star5,         disc.director,    disc.synopsis,
                               disc.libid,         disc.genre,       disc.owner,
                               disc.purchased,     disc.price,       orNull(disc.special),
                               orNull(disc.notes), orNull(disc.out), orNull(disc.outTo)};
    Statement& statement = insert.value();
    // Statement positions start at 1, hence i + 1.
    for (int i = 0; i < static_cast<int>(std::size(values)); ++i) statement.bind(i + 1, values[i]);
    if (Status s = db.run(statement); !s) return s.error();
    const qint64 id = db.lastInsertId();

    Result<Statement> cover =
        db.prepare(QStringLiteral("INSERT INTO dvd_cover (id, cover) VALUES (?, ?)"));
    if (!cover) return cover.error();
    cover.value().bind(1, QVariant::fromValue(id));
    cover.value().bind(2, RenderCover(disc.title.left(40), disc.year, coverSeed));
    if (Status s = db.run(cover.value()); !s) return s.error();
    return id;
}

// Adds one history row. Its title is the disc's title followed by its year in parentheses, for
// example "Alien (1979)". An empty `in` is bound as NULL, which is how the open loan is stored
// with no return date.
Status writeLoan(Database& db, const FixtureDisc& disc, qint64 id, const QString& name,
                 const QString& out, const QString& in) {
    Result<Statement> insert = db.prepare(QStringLiteral(
        "INSERT INTO history (title, chkname, chkout, chkin, dvdid) VALUES (?, ?, ?, ?, ?)"));
    if (!insert) return insert.error();
    Statement& statement = insert.value();
    statement.bind(
        1, disc.title + QStringLiteral(" (") + QString::number(disc.year) + QLatin1Char(')'));
    statement.bind(2, name);
    statement.bind(3, out);
    statement.bind(4, in.isEmpty() ? QVariant() : QVariant(in));
    statement.bind(5, QVariant::fromValue(id));
    return db.run(statement);
}

}  // namespace

// Writes the three discs with cover seeds 1, 2 and 3. It then adds four loans for the lent disc,
// one for the short disc, and the extra owner. It returns at the first error.
Result<FixtureDiscIds> FillFixtureCatalogue(const QString& path) {
    Result<std::shared_ptr<Database>> opened = Database::open(path);
    if (!opened) return opened.error();
    Database& db = *opened.value();
    FixtureDiscIds ids;
    // The discs are kept after they are written because the loans reuse their titles and years,
    // and the lent disc's out date and borrower.
    const FixtureDisc shortOne = shortDisc(), longOne = longDisc(), lentOne = lentDisc();
    Result<qint64> id = writeDisc(db, shortOne, 1);
    if (!id) return id.error();
    ids.shortDisc = *id;
    id = writeDisc(db, longOne, 2);
    if (!id) return id.error();
    ids.longDisc = *id;
    id = writeDisc(db, lentOne, 3);
    if (!id) return id.error();
    ids.lentDisc = *id;

    // The first three loans are returned ones. The last one is open: it takes its borrower and out
    // date from lentOne and has no return date, matching the disc row.
    const struct {
        QString name, out, in;
    } loans[] = {
        {QStringLiteral("Ann"), QStringLiteral("2025-12-13"), QStringLiteral("2026-01-09")},
        {QStringLiteral("Bartholomew Featherstonehaugh-Cholmondeley"), QStringLiteral("2026-03-01"),
         QStringLiteral("2026-04-17")},
        {QStringLiteral("Δημήτρης Παπαδόπουλος"), QStringLiteral("2026-06-05"),
         QStringLiteral("2026-06-30")},
        {lentOne.outTo, lentOne.out, {}},
    };
    for (const auto& loan : loans)
        if (Status s = writeLoan(db, lentOne, ids.lentDisc, loan.name, loan.out, loan.in); !s)
            return s.error();
    if (Status s = writeLoan(db, shortOne, ids.shortDisc, QStringLiteral("Cy"),
                             QStringLiteral("2025-06-01"), QStringLiteral("2025-06-09"));
        !s)
        return s.error();
    // A name of the longest kind in the owner list, beside the seeded one.
    if (Status s = db.exec(QStringLiteral(
            "INSERT INTO owner (owner) VALUES ('The Papadopoulos-Yamamoto Household Library')"));
        !s)
        return s.error();
    return ids;
}
