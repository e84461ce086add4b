/*
 * Answers barcode lookups from the cache when it can and asks UpcItemDb otherwise, storing a found
 * listing or a miss but never a failure. Film ids chosen for a code are stored and read back
 * through the same cache, and the wait notice and cancel go straight to the site.
 */
#include "lookup/barcode/barcodelookup.h"

namespace barcode {

BarcodeLookup::BarcodeLookup(const QString& cacheFile) : m_cache(cacheFile) {}

Result<std::optional<ShopListing>> BarcodeLookup::lookUp(const QString& digits) {
    // A cached miss returns an empty listing without asking the site.
    if (const std::optional<CachedBarcode> known = m_cache.find(digits)) return known->listing;
    Result<std::optional<UpcItem>> asked = m_site.lookUp(digits);
    if (!asked) return asked.error();
    if (!asked->has_value()) {
        m_cache.storeMiss(digits);
        return std::optional<ShopListing>();
    }
    const ShopListing listing = asked.value()->listing;
    m_cache.storeFound(digits, listing);
    return std::optional(listing);
}

void BarcodeLookup::remember(const QString& digits, qint64 tmdbId) {
    m_cache.setTmdbId(digits, tmdbId);
}

qint64 BarcodeLookup::tmdbIdOf(const QString& digits) const {
    const std::optional<CachedBarcode> known = m_cache.find(digits);
    return known ? known->tmdbId : 0;
}

void BarcodeLookup::setWaitNotice(std::function<void(int seconds)> notice) {
    m_site.setWaitNotice(std::move(notice));
}

}  // namespace barcode
