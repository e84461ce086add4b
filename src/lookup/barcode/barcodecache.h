#pragma once

#include "lookup/barcode/shoplisting.h"

#include <QDateTime>
#include <QHash>
#include <QString>

#include <optional>

// Barcodes already looked up, kept in a JSON file so that none is asked of the site twice:
// the day's free lookups are few, and a scanner held on a disc sends its code again and again.
namespace barcode {

inline constexpr int kBarcodeCacheCapacity = 5000;
// A barcode the site knew nothing of is asked again after this long.
inline constexpr qint64 kMissKeptSeconds = 24 * 3600;

struct CachedBarcode {
    std::optional<ShopListing> listing;  // none: the site listed no product for it
    qint64 tmdbId = 0;                   // the film chosen for it on TMDb; 0 while none was

    friend bool operator==(const CachedBarcode&, const CachedBarcode&) = default;
};

class BarcodeCache {
public:
    // The cache kept in `filePath`; a missing, unreadable or damaged file is an empty cache,
    // written anew at the next change. At most `capacity` barcodes: the oldest stored go.
    explicit BarcodeCache(QString filePath, int capacity = kBarcodeCacheCapacity);

    // The file in the user's cache folder.
    static QString DefaultFilePath();

    // What is known of the digits (a UPC-A and its EAN-13 form are one code). A miss stored
    // more than kMissKeptSeconds before `now` is forgotten, unless a film was chosen for it.
    std::optional<CachedBarcode> find(const QString& digits,
                                      const QDateTime& now = QDateTime::currentDateTimeUtc()) const;
    void storeFound(const QString& digits, const ShopListing& listing,
                    const QDateTime& now = QDateTime::currentDateTimeUtc());
    void storeMiss(const QString& digits, const QDateTime& now = QDateTime::currentDateTimeUtc());
    // The film chosen for the digits, kept with what the site listed (or with nothing, when
    // the site knew none: the choice is then kept for good).
    void setTmdbId(const QString& digits, qint64 tmdbId,
                   const QDateTime& now = QDateTime::currentDateTimeUtc());
    qsizetype size() const { return m_entries.size(); }

private:
    struct Entry {
        CachedBarcode known;
        QDateTime stored;
    };

    void store(const QString& key, Entry entry);
    void dropOldest();
    void load();
    void save() const;

    QString m_path;
    int m_capacity;
    QHash<QString, Entry> m_entries;  // by the EAN-13 form
};

}  // namespace barcode
