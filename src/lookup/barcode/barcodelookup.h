#pragma once

#include "lookup/barcode/barcodecache.h"
#include "lookup/barcode/upcitemdb.h"
#include "shell/result.h"

#include <QString>

#include <functional>
#include <optional>

// A disc's barcode looked up: in the cache first, on UPCitemdb only for a barcode not yet
// resolved, and the answer (a miss too) kept in the cache.
namespace barcode {

class BarcodeLookup {
public:
    explicit BarcodeLookup(const QString& cacheFile = BarcodeCache::DefaultFilePath());

    // The listing for the digits (as NormalizedBarcode gives them); none when the site knows
    // no product for them, or knew none within the last day. Fails as UpcItemDb::lookUp does;
    // a failure is not cached.
    Result<std::optional<ShopListing>> lookUp(const QString& digits);
    // The TMDb film chosen for the digits, kept for the next time they are scanned.
    void remember(const QString& digits, qint64 tmdbId);
    // The TMDb film chosen for the digits before; 0 when none was.
    qint64 tmdbIdOf(const QString& digits) const;

    void setWaitNotice(std::function<void(int seconds)> notice);
    void cancel() { m_site.cancel(); }

private:
    BarcodeCache m_cache;
    UpcItemDb m_site;
};

}  // namespace barcode
