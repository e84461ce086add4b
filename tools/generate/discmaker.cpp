/*
 * Builds the values of one generated disc from a seed and the disc's number, using fixed word
 * tables for titles, names, synopses, features, notes and loans. The constructor splits the genre
 * names into award and plain indexes once. Each make call then starts a fresh Rng derived from the
 * seed and the number, and draws every field in a fixed order, finishing with a seed for the
 * cover. GeneratedOwners builds its list once and shares it; make uses its first entry as the
 * usual owner.
 */
#include "discmaker.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

// Words are kept as UTF-8; several have letters beyond ASCII on purpose, as real titles
// and names do.
constexpr std::array kAdjectives = {
    "Last",    "Silent",    "Broken",    "Golden",    "Hidden",   "Lost",    "Dark",
    "Bright",  "Wild",      "Quiet",     "Crimson",   "Frozen",   "Burning", "Endless",
    "Distant", "Secret",    "Little",    "Great",     "Final",    "Lonely",  "Savage",
    "Gentle",  "Electric",  "Midnight",  "Forgotten", "Restless", "Sweet",   "Bitter",
    "Perfect", "Dangerous", "Invisible", "Eternal",   "Stolen",   "Crooked", "Wicked",
    "Brave",   "Hollow",    "Painted",   "Terrible",  "Terminal", "Naïve",   "Blasé",
    "Über",    "Señorial",  "Grand",     "Scarlet",   "Iron",     "Velvet",  "Paper",
    "Glass",   "Second",    "Northern",  "Southern",  "Red",      "Blue",    "Black",
    "White",   "Green",     "Lucky",     "Cold"};

// Picked uniformly, like every table here except the ratings. Some words, such as "Secret" and
// "Terminal", also appear among the adjectives.
constexpr std::array kNouns = {
    "Summer",     "Winter",    "River",   "Road",       "House",    "Garden",   "Promise",
    "Storm",      "Shadow",    "Heart",   "Island",     "Mountain", "Kingdom",  "Empire",
    "Harbour",    "Station",   "Journey", "Game",       "Dream",    "Witness",  "Stranger",
    "Hunter",     "Detective", "Widow",   "Soldier",    "Thief",    "Prophet",  "Bridge",
    "Tower",      "Window",    "Letter",  "Song",       "Dance",    "Voyage",   "Frontier",
    "Horizon",    "Night",     "Morning", "Mirror",     "Circle",   "Machine",  "Planet",
    "Ocean",      "Desert",    "Forest",  "City",       "Legacy",   "Secret",   "Affair",
    "Escape",     "Return",    "Revenge", "Reckoning",  "Paradise", "Terminal", "Territory",
    "Terror",     "Terrace",   "Café",    "Fiancée",    "Señorita", "Mañana",   "Noël",
    "Brücke",     "Niño",      "Déjà Vu", "Résumé",     "Piñata",   "Château",  "Façade",
    "Rendezvous", "Crossing",  "Outpost", "Lighthouse", "Carnival", "Circus",   "Orchard",
    "Valley",     "Canyon",    "Prairie", "Alibi",      "Verdict",  "Heist",    "Ransom",
    "Masquerade", "Labyrinth", "Lullaby"};

constexpr std::array kPlaces = {
    "Paris",    "Berlin",   "Chicago",   "Tokyo",     "Casablanca", "Vienna",    "Havana",
    "Cairo",    "Dublin",   "Memphis",   "Santa Fe",  "Rio",        "Lisbon",    "Manhattan",
    "Brooklyn", "Montana",  "Alaska",    "Texas",     "São Paulo",  "Zürich",    "Málaga",
    "Köln",     "Montréal", "Kraków",    "Reykjavík", "Bogotá",     "Besançon",  "Düsseldorf",
    "Göteborg", "Córdoba",  "Nîmes",     "Tromsø",    "Venice",     "Marrakesh", "Budapest",
    "Prague",   "Shanghai", "Hong Kong", "Sahara",    "Yukon"};

constexpr std::array kFirstNames = {
    "James",   "Mary",      "John",     "Patricia", "Robert",  "Jennifer", "Michael", "Linda",
    "William", "Elizabeth", "David",    "Barbara",  "Richard", "Susan",    "Thomas",  "Margaret",
    "Charles", "Karen",     "Daniel",   "Nancy",    "Matthew", "Lisa",     "Anthony", "Sandra",
    "Mark",    "Emily",     "Paul",     "Grace",    "Steven",  "Julia",    "Kevin",   "Laura",
    "Brian",   "Anna",      "George",   "Helen",    "Edward",  "Claire",   "José",    "Zoë",
    "Søren",   "Chloé",     "François", "Renée",    "Björn",   "Inés",     "Jürgen",  "Lucía",
    "Ángel",   "Måns",      "Noémie",   "Çağla",    "Ryan",    "Olivia",   "Henry",   "Audrey",
    "Samuel",  "Vivien",    "Bette",    "Cary"};

constexpr std::array kSurnames = {
    "Smith",    "Johnson",    "Williams", "Brown",    "Jones",  "Miller",   "Davis",    "Wilson",
    "Anderson", "Taylor",     "Thomas",   "Moore",    "Martin", "Jackson",  "Thompson", "White",
    "Harris",   "Clark",      "Lewis",    "Walker",   "Hall",   "Allen",    "Young",    "King",
    "Wright",   "Scott",      "Green",    "Baker",    "Adams",  "Nelson",   "Hill",     "Campbell",
    "Mitchell", "Roberts",    "Carter",   "Phillips", "Evans",  "Turner",   "Parker",   "Collins",
    "O'Brien",  "O'Hara",     "Müller",   "Núñez",    "Gómez",  "Dubois",   "Lefèvre",  "Schröder",
    "Åkerman",  "Østergaard", "Kowalski", "Novák",    "Pérez",  "Fontaine", "Hepburn",  "Bergman",
    "Kurosawa", "Fellini",    "Truffaut", "Wilder"};

// Borrower names are taken whole for each loan and are not built from the first names and
// surnames.
constexpr std::array kBorrowers = {"Anna Schmidt", "Ben Carter",   "Chloé Martin",  "Dan Rivera",
                                   "Eva Novák",    "Frank Osei",   "Gina O'Neill",  "Hugo Lefèvre",
                                   "Iris Chen",    "Jonas Müller", "Kate Brown",    "Liam Walsh",
                                   "Maya Patel",   "Nils Åberg",   "Olga Petrova",  "Pablo Núñez",
                                   "Rosa Díaz",    "Sam Taylor",   "Tom & Jerry's", "Uncle Bob"};

constexpr std::array kOwners = {"Family", "Dad", "Mum", "Lena", "Jörg", "Chris"};

constexpr std::array kRatios = {"1.33:1", "1.37:1", "1.66:1", "1.78:1", "1.85:1", "2.20:1",
                                "2.35:1", "2.39:1", "2.40:1", "16:9",   "4:3"};

// The rating weights add up to 100 and are matched against a draw from 1 to 100 in make.
struct Weighted {
    const char* value;
    int weight;
};
constexpr std::array kRatings = {Weighted{"G", 8},      Weighted{"PG", 18},   Weighted{"PG-13", 28},
                                 Weighted{"R", 30},     Weighted{"NC-17", 2}, Weighted{"NR", 8},
                                 Weighted{"Unrated", 6}};

constexpr std::array kSubjects = {"A retired detective",
                                  "An estranged sister",
                                  "A young schoolteacher",
                                  "A washed-up boxer",
                                  "An ambitious reporter",
                                  "A small-town sheriff",
                                  "A circle of old friends",
                                  "A brilliant but troubled scientist",
                                  "A lonely lighthouse keeper",
                                  "A family of farmers",
                                  "An undercover agent",
                                  "A jazz pianist",
                                  "A runaway bride",
                                  "A grieving widower",
                                  "A band of misfits",
                                  "A stubborn old captain",
                                  "A gifted young chef",
                                  "A rival magician"};

constexpr std::array kActions = {
    "must confront",        "sets out to uncover",  "stumbles upon",
    "tries to escape",      "is forced to protect", "falls in love with",
    "plans to steal",       "races to stop",        "slowly comes to terms with",
    "returns home to face", "is haunted by",        "fights to save"};

constexpr std::array kObjects = {"a secret that could change everything",
                                 "the ghosts of a painful past",
                                 "a conspiracy reaching the highest offices",
                                 "a priceless diamond",
                                 "the woman who got away",
                                 "a deadly storm",
                                 "an unexpected inheritance",
                                 "a mysterious stranger from the north",
                                 "the last train out of the city",
                                 "a family feud that has lasted fifty years",
                                 "a stolen painting",
                                 "the truth about the night of the fire"};

constexpr std::array kClosers = {"Based on the best-selling novel.",
                                 "Filmed entirely on location.",
                                 "A story of courage, friendship & loyalty.",
                                 "Nothing will ever be the same.",
                                 "Winner of several festival prizes.",
                                 "The critics called it \"unforgettable\".",
                                 "Newly restored from the original negative.",
                                 "A classic of its kind.",
                                 "Told with warmth, wit and a touch of madness.",
                                 "Some secrets are better left buried."};

constexpr std::array kFeatures = {"Audio commentary with the director",
                                  "Deleted scenes",
                                  "Theatrical trailer",
                                  "Making-of featurette",
                                  "Behind the scenes",
                                  "Cast & crew interviews",
                                  "Photo gallery",
                                  "Storyboard comparisons",
                                  "Original soundtrack (isolated score)",
                                  "Blooper reel",
                                  "Alternate ending",
                                  "Scene selection",
                                  "Subtitles: English, Français, Español",
                                  "Dolby Digital 5.1 surround",
                                  "DTS 6.1 ES",
                                  "Widescreen & full-screen versions",
                                  "Interactive menus",
                                  "Director's cut (14 minutes longer)"};

constexpr std::array kNotes = {"Bought at the Boxing Day sale.",
                               "Disc 2 has a small scratch; plays fine.",
                               "Region 2 import.",
                               "Gift from Grandma.",
                               "Replace the case: hinge broken.",
                               "Watch with subtitles — the dub is poor.",
                               "Signed by the director!",
                               "Second copy in the holiday house.",
                               "Lent to the neighbours once; came back with a new case.",
                               "Collector's edition with booklet.",
                               "\"Best movie ever\" — Lena"};

// The tables hold UTF-8 byte strings, so they must be decoded as UTF-8 for accented letters to
// come out correctly.
QString text(const char* utf8) {
    return QString::fromUtf8(utf8);
}

template <typename List>
QString pickText(Rng& rng, const List& list) {
    // Each entry has an equal chance: the index is drawn below the table's size.
    return text(list[rng.below(list.size())]);
}

QString personName(Rng& rng) {
    return pickText(rng, kFirstNames) + QLatin1Char(' ') + pickText(rng, kSurnames);
}

// About a quarter of sentences are stock closers. The rest are built as subject, action and
// object, and 30% of those add " in " and a place.
QString sentence(Rng& rng) {
    if (rng.chance(0.25)) return pickText(rng, kClosers);
    return pickText(rng, kSubjects) + QLatin1Char(' ') + pickText(rng, kActions) +
           QLatin1Char(' ') + pickText(rng, kObjects) +
           (rng.chance(0.3) ? QStringLiteral(" in ") + pickText(rng, kPlaces) : QString()) +
           QLatin1Char('.');
}

// Draws count entries but keeps only the first copy of each, so the result can have fewer lines
// than count; for example, three draws that hit the same feature twice give two lines. Lines are
// joined with CRLF.
QString lines(Rng& rng, int count, const auto& list) {
    QStringList chosen;
    for (int i = 0; i < count; ++i) {
        const QString line = pickText(rng, list);
        if (!chosen.contains(line)) chosen << line;
    }
    return chosen.join(QStringLiteral("\r\n"));
}

QDate randomDay(Rng& rng, QDate first, QDate last) {
    // An empty or reversed range gives first, so callers can pass bounds that cross without any
    // check.
    if (last <= first) return first;
    // The draw is taken below the day count plus one, so the returned day can be last itself.
    return first.addDays(
        static_cast<qint64>(rng.below(static_cast<std::uint64_t>(first.daysTo(last)) + 1)));
}

}  // namespace

const QStringList& GeneratedOwners() {
    // The list is built on the first call and reused afterwards; C++ makes initialising a
    // function-local static safe across threads.
    static const QStringList owners = [] {
        QStringList list;
        for (const char* owner : kOwners) list << text(owner);
        return list;
    }();
    return owners;
}

DiscMaker::DiscMaker(std::uint64_t seed, QStringList genreList)
    : m_seed(seed), m_genres(std::move(genreList)) {
    // Names containing "Academy Award: " go to the award indexes and all others to the plain
    // indexes. Both keep the order of the list, which genreList relies on when it sorts.
    for (int i = 0; i < m_genres.size(); ++i) {
        if (m_genres.at(i).contains(QLatin1StringView("Academy Award: ")))
            m_awardGenres.push_back(i);
        else
            m_plainGenres.push_back(i);
    }
}

QString DiscMaker::title(Rng& rng) const {
    const auto adjective = [&] { return pickText(rng, kAdjectives); };
    const auto noun = [&] { return pickText(rng, kNouns); };
    QString title;
    // Twelve outcomes: cases 0–1 and 3–4 share a pattern, so those patterns are twice as likely as
    // the others, and default stands for case 11.
    switch (rng.below(12)) {
        case 0:
        case 1:
            title = QStringLiteral("The ") + adjective() + QLatin1Char(' ') + noun();
            break;
        case 2:
            title = QStringLiteral("The ") + noun();
            break;
        case 3:
        case 4:
            title = adjective() + QLatin1Char(' ') + noun();
            break;
        case 5:
            title = noun() + QStringLiteral(" of the ") + noun();
            break;
        case 6:
            title = noun() + QStringLiteral(" of ") + pickText(rng, kPlaces);
            break;
        case 7:
            title = pickText(rng, kFirstNames) + QStringLiteral("'s ") + noun();
            break;
        case 8:
            title = noun() + QStringLiteral(" & ") + noun();
            break;
        case 9:
            title = QLatin1Char('"') + adjective() + QLatin1Char(' ') + noun() + QLatin1Char('"');
            break;
        case 10:
            title =
                pickText(rng, kPlaces) + (rng.chance(0.5) ? QLatin1Char(' ') + noun() : QString());
            break;
        default:
            title = adjective() + QLatin1Char(' ') + noun() + QStringLiteral(": ") +
                    (rng.chance(0.5) ? QStringLiteral("The ") : QString()) + noun() +
                    QStringLiteral(" of ") + pickText(rng, kPlaces);
            break;
    }
    // About 6% of titles get a sequel suffix, whatever their pattern.
    if (rng.chance(0.06)) {
        static constexpr std::array kSequels = {" 2",   " 3",         " II",
                                                " III", ": Part Two", " Returns"};
        title += text(kSequels[rng.below(kSequels.size())]);
    }
    return title;
}

// Draws one to four plain genres, dropping repeats. In about 4% of discs it also adds an award
// genre, and 30% of those try for a second one. Each name is prefixed with '~', so two genres give
// "~A~B". If both index lists are empty the result is an empty string.
QString DiscMaker::genreList(Rng& rng) const {
    std::vector<int> chosen;
    const auto add = [&](const std::vector<int>& from) {
        if (from.empty()) return;
        const int genre = from[rng.below(from.size())];
        if (std::find(chosen.begin(), chosen.end(), genre) == chosen.end()) chosen.push_back(genre);
    };
    const int count = rng.range(1, 4);
    for (int i = 0; i < count; ++i) add(m_plainGenres);
    if (rng.chance(0.04)) {
        add(m_awardGenres);
        if (rng.chance(0.3)) add(m_awardGenres);
    }
    // Written in the order of the genre list, as the entry form writes it.
    std::sort(chosen.begin(), chosen.end());
    QString list;
    for (int genre : chosen) list += QLatin1Char('~') + m_genres.at(genre);
    return list;
}

DiscRecord DiscMaker::make(qint64 number, bool lentOut, bool lentBefore) const {
    // The stream depends only on the seed, a fixed constant and the number, so no disc's values
    // depend on which discs were made before it.
    Rng rng(Rng::derive({m_seed, 0x0D15C, static_cast<std::uint64_t>(number)}));
    DiscRecord disc;
    disc.title = title(rng);
    // Most of a collection is recent; the oldest films are from the thirties.
    disc.year = 2026 - static_cast<int>(std::floor(97 * std::pow(rng.unit(), 1.8)));

    int weight = rng.range(1, 100);
    for (const Weighted& rating : kRatings) {
        weight -= rating.weight;
        // Subtracting weights in order picks a rating. For example, a draw of 30 leaves 22, then
        // 4, then −24, which gives "PG-13". The check on the last entry guarantees that some
        // rating is always chosen.
        if (weight <= 0 || &rating == &kRatings.back()) {
            disc.rating = text(rating.value);
            break;
        }
    }
    // The sum of two draws gives roughly 70 to 150 minutes, and about 10% of discs get 20 to 90
    // minutes more.
    disc.runtime = QStringLiteral("%1 min").arg(rng.range(40, 80) + rng.range(30, 70) +
                                                (rng.chance(0.1) ? rng.range(20, 90) : 0));
    disc.ratio = pickText(rng, kRatios);

    QStringList cast;
    const int castSize = rng.range(3, 8);
    // Names are drawn until castSize distinct ones are found; with 60 first names and 60 surnames
    // a repeat is rare.
    while (cast.size() < castSize) {
        const QString name = personName(rng);
        if (!cast.contains(name)) cast << name;
    }
    disc.stars = cast.join(QStringLiteral(", "));
    // About 10% of discs are left without a star value.
    if (!rng.chance(0.1)) disc.star5 = rng.range(0, 5);
    disc.director = personName(rng);
    if (rng.chance(0.08)) disc.director += QStringLiteral(", ") + personName(rng);

    const int sentences = rng.range(2, 5);
    for (int i = 0; i < sentences; ++i) {
        // Sentences are usually joined by a space; about a quarter start on a new line with CRLF.
        if (i > 0) disc.synopsis += rng.chance(0.25) ? QStringLiteral("\r\n") : QStringLiteral(" ");
        disc.synopsis += sentence(rng);
    }

    // Mostly the running number the owner wrote on the case; some shelves use a letter.
    const qint64 shelfNumber = number + 1;
    // Numbers start at 0, so the shelf number adds one. Number 1234566 gives shelf 1234567,
    // written as "234567", or with a letter as, say, "K34567".
    if (rng.chance(0.85))
        disc.libid = QString::number(shelfNumber % 1000000);
    else
        disc.libid = QChar(QLatin1Char(static_cast<char>('A' + rng.below(26)))) +
                     QString::number(shelfNumber % 100000);
    if (rng.chance(0.12)) {
        disc.trailer = QStringLiteral("www.example-trailers.test/watch/%1-%2")
                           .arg(rng.range(1000, 999999))
                           .arg(disc.year);
    }
    disc.genre = genreList(rng);
    // About 60% of discs take the first owner. The rest pick from the whole list, which can also
    // be the first owner.
    disc.owner = rng.chance(0.6) ? GeneratedOwners().constFirst() : rng.pick(GeneratedOwners());

    if (!rng.chance(0.05)) {
        // Purchases start no earlier than 1997, and not before the film's year: a 1950 film is
        // bought on or after 1 January 1997.
        disc.purchased = randomDay(rng, QDate(std::max(disc.year, 1997), 1, 1), latestDate());
    }
    if (!rng.chance(0.15)) {
        const int dollars = rng.range(4, 49);
        // 99 appears three times, so most prices end in .99; a $4 disc always costs $4.99. For
        // example, 12 and 95 give 12.95.
        static constexpr std::array kCents = {99, 99, 99, 98, 95, 49};
        const int cents = dollars == 4 ? 99 : kCents[rng.below(kCents.size())];
        disc.price = dollars + cents / 100.0;
    }
    // Here, and for the notes below, an absent value and an empty string are distinct results:
    // about 10% of discs get no special features at all, and a tenth of the rest get an empty
    // string.
    if (!rng.chance(0.1))
        disc.special = rng.chance(0.1) ? QString() : lines(rng, rng.range(1, 6), kFeatures);
    if (!rng.chance(0.45))
        disc.notes = rng.chance(0.35) ? QString() : lines(rng, rng.range(1, 3), kNotes);

    // Loans follow one another after the purchase. A disc still out went out lately; the
    // earlier loans lasted days or weeks and ended before the next one began.
    const QDate first = disc.purchased.value_or(QDate(2000, 1, 1));
    QDate openLoan;
    // An open loan began in the last 150 days before latestDate, but never before the purchase.
    if (lentOut)
        openLoan = randomDay(rng, std::max(first, latestDate().addDays(-150)), latestDate());
    const QDate lastReturn = lentOut ? openLoan : latestDate();
    std::vector<QDate> checkOuts;
    const int pastLoans = lentBefore ? rng.range(1, 3) : 0;
    // Past check-outs fall between the purchase and either the open loan or latestDate, so none of
    // them can come after the open loan.
    for (int i = 0; i < pastLoans; ++i) checkOuts.push_back(randomDay(rng, first, lastReturn));
    std::sort(checkOuts.begin(), checkOuts.end());
    for (size_t i = 0; i < checkOuts.size(); ++i) {
        const QDate limit = i + 1 < checkOuts.size() ? checkOuts[i + 1] : lastReturn;
        // Each return comes 1 to 45 days after the check-out, capped at the next check-out or at
        // lastReturn. Past loans can therefore touch but never overlap.
        const QDate back = std::min(checkOuts[i].addDays(rng.range(1, 45)), limit);
        disc.loans.push_back({pickText(rng, kBorrowers), checkOuts[i], back});
    }
    // The open loan is added last with an invalid check-in date, which is what isLentOut looks
    // for.
    if (lentOut) disc.loans.push_back({pickText(rng, kBorrowers), openLoan, QDate()});
    // Drawn last, so it depends on every earlier draw for this disc.
    disc.coverSeed = rng.next();
    return disc;
}
