#pragma once

#include "rng.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>
#include <vector>

// One loan of a disc; checkedIn is invalid while the disc is still out.
struct Loan {
    QString borrower;
    QDate checkedOut;
    QDate checkedIn;
};

// The values of one generated disc, as the dvd table stores them.
struct DiscRecord {
    QString title;
    int year = 0;
    QString rating;
    QString runtime;
    QString ratio;
    QString stars;
    std::optional<int> star5;
    QString director;
    QString synopsis;
    QString libid;
    QString trailer;
    QString trailerHW;
    QString genre;
    QString owner;
    std::optional<QDate> purchased;
    std::optional<double> price;
    std::optional<QString> special;
    std::optional<QString> notes;
    std::vector<Loan> loans;  // oldest first; when the disc is lent out the last one is open
    std::uint64_t coverSeed = 0;
    QByteArray cover;

    bool isLentOut() const { return !loans.empty() && !loans.back().checkedIn.isValid(); }
};

// The owners a generated catalogue uses, besides those the new catalogue offers.
const QStringList& GeneratedOwners();

// Makes the discs of a generated catalogue. Every disc depends only on the seed and its
// number, so a catalogue can be made in any order, or in parts, with the same result.
class DiscMaker {
public:
    // genreList: the genre table's names in the order the entry form lists them.
    DiscMaker(std::uint64_t seed, QStringList genreList);

    // The last day any generated date can fall on.
    static QDate latestDate() { return QDate(2026, 6, 30); }

    DiscRecord make(qint64 number, bool lentOut, bool lentBefore) const;

private:
    QString title(Rng& rng) const;
    QString genreList(Rng& rng) const;

    std::uint64_t m_seed;
    QStringList m_genres;
    std::vector<int> m_plainGenres;  // indexes into m_genres
    std::vector<int> m_awardGenres;
};
