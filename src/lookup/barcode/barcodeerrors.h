#pragma once

// Error numbers of the barcode lookup. A timeout, a cancel or an answer too large keep the web
// getter's numbers (web/webaccess.h).
namespace barcode {
inline constexpr int kBarcodeRefusedError =
    35870;                                         // not a UPC-A or EAN-13 with a right check digit
inline constexpr int kUpcDailyLimitError = 35871;  // the free plan's lookups of the day are used up
inline constexpr int kUpcTooFastError = 35872;     // the site asks for a pause between lookups
inline constexpr int kUpcUnreadableError = 35873;  // the answer is no lookup answer
inline constexpr int kUpcFailedError = 35874;      // unreachable, or an error status
}  // namespace barcode
