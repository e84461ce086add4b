/*
 * Keeps barcode lookups in a hash keyed by the EAN-13 form of each accepted barcode, and mirrors
 * the whole hash to a JSON file. The constructor loads the file, skipping entries with an unusable
 * code or date, and trims to capacity. Every store then inserts, drops the oldest entries by
 * stored time and rewrites the file. Lookups, stores and film ids all go through the same Key
 * step, so a UPC-A and its EAN-13 form share one entry. A miss is an entry without a listing, and
 * find hides it once it is older than kMissKeptSeconds, unless a film id is set.
 */
#include "lookup/barcode/barcodecache.h"

#include "lookup/barcode/barcodenumber.h"
#include "shell/programfolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

#include <algorithm>

namespace barcode {

namespace {

// A full cache is well under this; a larger file is not this cache's.
constexpr qint64 kFileSizeLimit = 4 * 1024 * 1024;
// Titles read back from the file are cut to this many characters.
constexpr qsizetype kTitleLimit = 500;
// A file of any other version is ignored as a whole and replaced at the next save.
constexpr int kFileVersion = 1;

const QLatin1StringView kBarcodes("barcodes");
const QLatin1StringView kEan("ean");
const QLatin1StringView kTitle("title");
const QLatin1StringView kYear("year");
const QLatin1StringView kMedia("media");
const QLatin1StringView kTmdbId("tmdbId");
const QLatin1StringView kMiss("miss");
const QLatin1StringView kStored("stored");

// Digits that fail NormalizedBarcode give no key, so find, every store and load ignore them.
std::optional<QString> Key(const QString& digits) {
    const std::optional<QString> accepted = NormalizedBarcode(digits);
    if (!accepted) return std::nullopt;
    return Ean13Form(*accepted);
}

}  // namespace

BarcodeCache::BarcodeCache(QString filePath, int capacity)
    : m_path(std::move(filePath)), m_capacity(std::max(capacity, 1)) {
    load();
}

QString BarcodeCache::DefaultFilePath() {
    return ScratchFile(QStringLiteral("barcodes.json"));
}

std::optional<CachedBarcode> BarcodeCache::find(const QString& digits, const QDateTime& now) const {
    const std::optional<QString> key = Key(digits);
    if (!key) return std::nullopt;
    const auto found = m_entries.constFind(*key);
    if (found == m_entries.cend()) return std::nullopt;
    // For example, a miss stored at 10:00 and read at 10:00 the next day is 86400 seconds old, not
    // more than kMissKeptSeconds, so it still counts; one second later it is forgotten.
    const bool missForgotten = !found->known.listing && found->known.tmdbId == 0 &&
                               found->stored.secsTo(now) > kMissKeptSeconds;
    if (missForgotten) return std::nullopt;
    return found->known;
}

void BarcodeCache::storeFound(const QString& digits, const ShopListing& listing,
                              const QDateTime& now) {
    if (const std::optional<QString> key = Key(digits))
        store(*key, {{listing, m_entries.value(*key).known.tmdbId}, now});
}

void BarcodeCache::storeMiss(const QString& digits, const QDateTime& now) {
    // A miss replaces whatever the entry held, film id included.
    if (const std::optional<QString> key = Key(digits)) store(*key, {{std::nullopt, 0}, now});
}

void BarcodeCache::setTmdbId(const QString& digits, qint64 tmdbId, const QDateTime& now) {
    const std::optional<QString> key = Key(digits);
    if (!key) return;
    // For a code not yet cached, value gives an entry with no listing, so the film id is kept with
    // a miss.
    Entry entry = m_entries.value(*key);
    entry.known.tmdbId = tmdbId;
    // The stored time is refreshed, so the entry becomes the newest and the last to be dropped.
    entry.stored = now;
    store(*key, entry);
}

void BarcodeCache::store(const QString& key, Entry entry) {
    m_entries.insert(key, std::move(entry));
    // Trimmed before saving, so the file never holds more than capacity entries.
    dropOldest();
    save();
}

void BarcodeCache::dropOldest() {
    // Each pass scans every entry for the smallest stored time, so trimming costs one full scan
    // per entry removed.
    while (m_entries.size() > m_capacity) {
        const auto oldest =
            std::min_element(m_entries.begin(), m_entries.end(),
                             [](const Entry& a, const Entry& b) { return a.stored < b.stored; });
        m_entries.erase(oldest);
    }
}

void BarcodeCache::load() {
    QFile file(m_path);
    // A file over the limit is not opened, and reading at most kFileSizeLimit also bounds a file
    // that grows between the check and the read.
    if (QFileInfo(m_path).size() > kFileSizeLimit || !file.open(QIODevice::ReadOnly)) return;
    const QJsonDocument document = QJsonDocument::fromJson(file.read(kFileSizeLimit));
    if (!document.isObject()) return;
    const QJsonObject root = document.object();
    // A missing version reads as 0 and is rejected like any other wrong version.
    if (root.value(QLatin1StringView("version")).toInt() != kFileVersion) return;
    for (const QJsonValue& value : root.value(kBarcodes).toArray()) {
        const QJsonObject saved = value.toObject();
        const std::optional<QString> key = Key(saved.value(kEan).toString());
        const QDateTime stored =
            QDateTime::fromString(saved.value(kStored).toString(), Qt::ISODate);
        // An entry whose code is not a valid barcode, or whose stored time does not parse, is
        // skipped; the others still load.
        if (!key || !stored.isValid()) continue;
        // A missing tmdbId reads as 0, the same as no film chosen.
        Entry entry{{std::nullopt, saved.value(kTmdbId).toInteger()}, stored};
        if (!saved.value(kMiss).toBool()) {
            ShopListing listing{.title = saved.value(kTitle).toString().left(kTitleLimit),
                                .year = std::nullopt,
                                .media = MediaOfEntry(saved.value(kMedia).toString())};
            // Only a positive year is kept; 0 or a missing year stays none.
            if (const int year = saved.value(kYear).toInt(); year > 0) listing.year = year;
            entry.known.listing = listing;
        }
        // Two saved forms of one code map to one key, and the later one in the array wins.
        m_entries.insert(*key, entry);
    }
    // A file holding more entries than the capacity, or saved under a larger capacity, is trimmed
    // at load.
    dropOldest();
}

void BarcodeCache::save() const {
    QJsonArray barcodes;
    for (auto entry = m_entries.cbegin(); entry != m_entries.cend(); ++entry) {
        QJsonObject saved{{kEan, entry.key()},
                          {kStored, entry->stored.toUTC().toString(Qt::ISODate)}};
        if (entry->known.tmdbId != 0) saved.insert(kTmdbId, entry->known.tmdbId);
        if (const std::optional<ShopListing>& listing = entry->known.listing) {
            saved.insert(kTitle, listing->title);
            if (listing->year) saved.insert(kYear, *listing->year);
            saved.insert(kMedia, MediaEntry(listing->media));
        } else {
            // A miss is written as a flag, so load leaves the listing empty even if other fields
            // are present.
            saved.insert(kMiss, true);
        }
        barcodes.append(saved);
    }
    const QJsonObject root{{QLatin1StringView("version"), kFileVersion}, {kBarcodes, barcodes}};
    QDir().mkpath(QFileInfo(m_path).absolutePath());
    // QSaveFile writes to a temporary file and replaces the old one only on commit, so a failed
    // write leaves the previous cache in place.
    QSaveFile file(m_path);
    // A cache that cannot be written only costs a lookup later.
    if (!file.open(QIODevice::WriteOnly)) return;
    file.write(QJsonDocument(root).toJson(QJsonDocument::Compact));
    file.commit();
}

}  // namespace barcode
