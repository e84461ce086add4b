#pragma once

#include "shell/result.h"

#include <QByteArray>
#include <QDate>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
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

// Where the covers of a file are read from when each disc is written, for a file whose covers
// together are too large to hold at once (a Tellico archive's images). It keeps the file open
// while a disc refers to it.
class CoverSource {
public:
    virtual ~CoverSource() = default;
    // The bytes of the cover the file names `name`, or the problem alone ("images/1.jpeg in
    // the ZIP archive is damaged: ..."), for the caller to place.
    virtual Result<QByteArray> read(const QString& name) const = 0;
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
    QByteArray cover;   // the image file as found (JPEG, PNG ...), or empty
    QString coverName;  // its file name where the format names one, for messages
    // Where the cover is read from, by its name, when the disc is written; `cover` is empty
    // then. CoverBytes gives the cover either way.
    std::shared_ptr<const CoverSource> coverSource;
    std::vector<Loan> loans;  // returned loans, and at most one current loan

    bool hasCover() const { return !cover.isEmpty() || coverSource; }

    // The current loan, if any.
    const Loan* currentLoan() const {
        for (const Loan& loan : loans)
            if (!loan.returned) return &loan;
        return nullptr;
    }
};

// The disc's cover: the bytes it holds, or those its source reads now (empty without a cover).
inline Result<QByteArray> CoverBytes(const Disc& disc) {
    if (!disc.cover.isEmpty() || !disc.coverSource) return disc.cover;
    return disc.coverSource->read(disc.coverName);
}

// Takes one disc of a list being written, or says why the writing stops.
using DiscSink = std::function<Status(const Disc&)>;
// Hands every disc of a list to the sink in order, ending at the first failure.
using DiscFeed = std::function<Status(const DiscSink&)>;

// The most a reader takes from one file: larger files are refused with a message before
// they are read whole.
inline constexpr qint64 kMostFileBytes = qint64(2) * 1024 * 1024 * 1024;
// The most discs one file may hold, and the most bytes one cover may have.
inline constexpr qsizetype kMostDiscs = 1'000'000;
inline constexpr qint64 kMostCoverBytes = 16 * 1024 * 1024;

}  // namespace interchange
