#pragma once

#include <QByteArray>
#include <QDate>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace interchange {

// A loan as another catalogue keeps it. A loan without a return date is the disc's current
// one: it is out with `borrower` since `out`.
struct Loan {
    QString borrower;
    QDate out;
    std::optional<QDate> returned;
};

// One disc as read from another catalogue's file, or to be written to one, in this
// catalogue's own fields and forms: run time as "N min", cast as names, genres as names
// (not yet matched to the catalogue's list), dates as dates, the cover as its file's bytes.
struct Disc {
    QString title;
    std::optional<int> year;
    QString rating;    // the certification as the file has it ("PG-13", "R", ...)
    QString runtime;   // "98 min", or empty
    QString ratio;     // "2.35:1", or empty
    QStringList cast;  // in billing order
    QStringList directors;
    QString synopsis;
    QStringList genres;
    QString owner;
    std::optional<QDate> purchased;
    std::optional<double> price;
    QStringList features;  // the disc's special features, one each
    QString notes;
    QString libraryId;
    QByteArray cover;         // the image file as found (JPEG, PNG ...), or empty
    QString coverName;        // its file name where the format names one, for messages
    std::vector<Loan> loans;  // returned loans, and at most one current loan

    // The current loan, if any.
    const Loan* currentLoan() const {
        for (const Loan& loan : loans)
            if (!loan.returned) return &loan;
        return nullptr;
    }
};

// The most a reader takes from one file: larger files are refused with a message before
// they are read whole.
inline constexpr qint64 kMostFileBytes = qint64(2) * 1024 * 1024 * 1024;
// The most discs one file may hold, and the most bytes one cover may have.
inline constexpr qsizetype kMostDiscs = 1'000'000;
inline constexpr qint64 kMostCoverBytes = 16 * 1024 * 1024;

}  // namespace interchange
