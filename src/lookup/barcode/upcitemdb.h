#pragma once

#include "lookup/barcode/shoplisting.h"
#include "shell/result.h"
#include "web/fetcher.h"

#include <QEventLoop>
#include <QPointer>
#include <QString>

#include <chrono>
#include <functional>
#include <optional>

// UPCitemdb's free lookup (GET /prod/trial/lookup?upc=<digits>, 100 a day, no key), on the
// site of setting::UpcSite.
namespace barcode {

// The most a lookup answer may bring, and the longest it may take.
inline constexpr qint64 kUpcAnswerSizeLimit = 256 * 1024;
inline constexpr std::chrono::milliseconds kUpcTimeLimit{15000};
// A "too fast" answer is waited out once when it asks for at most this long.
inline constexpr std::chrono::seconds kUpcLongestWait{10};

// A product the site knows under a barcode.
struct UpcItem {
    ShopListing listing;  // read from the title and category
    QString title;        // the listing's title as the site sent it
    QString brand;
    QString category;
};

// The sentence to show while a lookup waits out a "too fast" answer.
QString WaitText(int seconds);

class UpcItemDb {
public:
    // The product the site lists first for the digits (a UPC-A or EAN-13 that
    // NormalizedBarcode accepts); none when the site knows none. Fails with a sentence for the
    // user: the day's lookups used up, a pause asked for that is longer than
    // kUpcLongestWait or asked again, an answer that is no lookup answer, the site unreachable.
    // Keeps the user interface alive while it waits.
    Result<std::optional<UpcItem>> lookUp(const QString& digits);

    // Told the seconds before a pause the site asked for is waited out.
    void setWaitNotice(std::function<void(int seconds)> notice) {
        m_waitNotice = std::move(notice);
    }
    // Ends a running lookup, or its wait, as cancelled.
    void cancel();

private:
    bool wait(std::chrono::seconds pause);

    Fetcher m_fetcher;
    std::function<void(int)> m_waitNotice;
    QPointer<QEventLoop> m_waiting;
    bool m_cancelled = false;
};

}  // namespace barcode
