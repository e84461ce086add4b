#pragma once

#include "interchange/interchangedisc.h"

#include <QFile>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <ostream>

// Readable failures for the text the discs hold.
inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}
inline void PrintTo(const QStringList& list, std::ostream* out) {
    *out << '[' << list.join(QStringLiteral(" | ")).toStdString() << ']';
}

// A file of tests/data/interchange.
inline QString DataPath(const QString& name) {
    return QStringLiteral(SHELVIO_INTERCHANGE_DATA "/") + name;
}
inline QByteArray FileBytes(const QString& path) {
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    return file.readAll();
}
inline QByteArray DataBytes(const QString& name) {
    return FileBytes(DataPath(name));
}

// A test that writes the files it reads into a folder of its own.
class InterchangeFileTest : public ::testing::Test {
protected:
    QString write(const QString& name, const QByteArray& bytes) {
        const QString path = m_dir.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }
    QTemporaryDir m_dir;
};

// Every field of the two discs alike. Loans are compared only for the current one, which
// every format keeps; `withCover` for the formats that carry covers.
inline void ExpectSameDisc(const interchange::Disc& got, const interchange::Disc& want,
                           bool withCover) {
    SCOPED_TRACE(want.title.toStdString());
    EXPECT_EQ(got.title, want.title);
    EXPECT_EQ(got.year, want.year);
    EXPECT_EQ(got.rating, want.rating);
    EXPECT_EQ(got.runtime, want.runtime);
    EXPECT_EQ(got.ratio, want.ratio);
    EXPECT_EQ(got.cast, want.cast);
    EXPECT_EQ(got.directors, want.directors);
    EXPECT_EQ(got.synopsis, want.synopsis);
    EXPECT_EQ(got.genres, want.genres);
    EXPECT_EQ(got.owner, want.owner);
    EXPECT_EQ(got.purchased, want.purchased);
    EXPECT_EQ(got.price, want.price);
    EXPECT_EQ(got.features, want.features);
    EXPECT_EQ(got.notes, want.notes);
    EXPECT_EQ(got.libraryId, want.libraryId);
    if (withCover) {
        const Result<QByteArray> cover = interchange::CoverBytes(got);
        ASSERT_TRUE(cover) << cover.error().description.toStdString();
        EXPECT_TRUE(*cover == want.cover) << "the covers differ";
    }
    const interchange::Loan* gotLoan = got.currentLoan();
    const interchange::Loan* wantLoan = want.currentLoan();
    ASSERT_EQ(gotLoan != nullptr, wantLoan != nullptr);
    if (wantLoan) {
        EXPECT_EQ(gotLoan->borrower, wantLoan->borrower);
        EXPECT_EQ(gotLoan->out, wantLoan->out);
    }
}

// Two discs with every field filled, text that needs quoting or escaping, and a loan still
// out beside a returned one; and one disc with nothing but its title.
inline std::vector<interchange::Disc> FullDiscs(const QByteArray& cover) {
    using interchange::Disc;
    using interchange::Loan;
    Disc full;
    full.title = QStringLiteral("Le Fabuleux Destin d'Amélie \"Poulain\", <Director's Cut>");
    full.year = 2001;
    full.rating = QStringLiteral("R");
    full.runtime = QStringLiteral("122 min");
    full.ratio = QStringLiteral("2.35:1");
    full.cast = {QStringLiteral("Audrey Tautou"), QStringLiteral("Mathieu Kassovitz")};
    full.directors = {QStringLiteral("Jean-Pierre Jeunet")};
    full.synopsis = QStringLiteral("A waitress & her \"plans\",\nover two lines.");
    full.genres = {QStringLiteral("Comedy"), QStringLiteral("Romance")};
    full.owner = QStringLiteral("Zoë");
    full.purchased = QDate(2024, 5, 1);
    full.price = 12.99;
    full.features = {QStringLiteral("Commentary"), QStringLiteral("Deleted scenes")};
    full.notes = QStringLiteral("Shelf B3");
    full.libraryId = QStringLiteral("L-17");
    full.cover = cover;
    full.loans = {Loan{QStringLiteral("Ben"), QDate(2023, 1, 2), QDate(2023, 2, 3)},
                  Loan{QStringLiteral("Ada O'Neil"), QDate(2025, 11, 2), std::nullopt}};
    Disc bare;
    bare.title = QStringLiteral("Ящик");
    Disc second = full;
    second.title = QStringLiteral("Solaris");
    second.year = 1972;
    second.price = 1234.5;
    second.loans = {Loan{QStringLiteral("Ada O'Neil"), QDate(2025, 12, 1), std::nullopt}};
    return {full, bare, second};
}
