#pragma once

#include "lookup/titlesearch.h"
#include "lookup/webdocument.h"
#include "shell/result.h"
#include "trailers/trailersites.h"

#include <QList>
#include <QString>
#include <QUrl>

#include <functional>
#include <optional>

// The trailer search's rules that need no window and no network: the query, what a stored
// trailer is, the links read from the index's result page and from a trailer page, and the
// address the player may open.
namespace trailers {

// The numbers of the errors these rules give, in the error box's own numbering.
inline constexpr int kTrailerFileNotFoundError = 53;   // the stored trailer file is missing
inline constexpr int kTrailerFileRefusedError = 75;    // a folder or a program, not a video
inline constexpr int kNoTrailerSearchFormError = 91;   // the index page has no search form
inline constexpr int kTrailerAddressRefusedError = 5;  // not an http or https address

// "Fast & Furious, The" -> "Fast and Furious": every ", The" and every ", A" removed, every
// "&" made "and", every "," removed (case-sensitive).
QString TrailerQuery(const QString& title);

// What a disc's stored trailer is. Blank (once trimmed): none. A text that, upper-cased,
// contains ".COM" or begins with "WWW" or "HTT" is a web address; anything else a file.
enum class StoredTrailerKind { None, WebAddress, File };
StoredTrailerKind ClassifyStoredTrailer(const QString& stored);

// The stored trailer is user- and site-supplied text, so the desktop may open it only when it
// names an existing regular file (a link is followed to its target) that nobody may run (a
// video). Otherwise an error whose description is the message the user sees.
Status CheckTrailerFile(const QString& path);

// The index page's search: its fourth form (index 3) with the field "words" set to the query.
// An error when the page has fewer forms (the index has changed or did not load).
Result<WebForm> TrailerSearchForm(const WebDocument& index, const QString& query);

// Whether a result page says the search did not run: its body markup holds
// "Search aborted." or "Cannot find server".
bool IsAbortedSearchPage(const WebDocument& page);

// The first level: every link of the result page whose address holds "Trailers?"
// (case-sensitive), in document order, as (address, link text).
QList<ResultEntry> TrailerPageLinks(const WebDocument& page);

// The second level: the player links of a trailer page, in document order, with their
// addresses made direct player addresses and their display texts ("WinMedia - …",
// "Real - …", "QuickTime - …", the Video Detective, Total eClips and index player forms).
// A Video Detective link without its "PublishedID=" or a Total eClips link without its clip
// id keeps its own address. The entries hold the links found only: no blank first entry.
QList<ResultEntry> PlayerEntries(const WebDocument& page, const TrailerSites& sites);

// Whether a second-level address is on the further trailer host (its domain in the address).
bool IsTrailerHostAddress(const QString& address, const TrailerSites& sites);
// The further trailer host's page: the first link whose address holds both "trailers/" and
// "bb.asx", with every "http://" removed; none when there is no such link.
std::optional<QString> TrailerHostPlayer(const WebDocument& page);

// What a saved default keeps: the address with every "http://" removed.
QString StoredTrailerAddress(const QString& address);

// The address the player opens for a stored or chosen trailer address. Only http and https
// addresses are played: one with another scheme ("file:", "javascript:", "data:", …) is an
// error whose description is the message the user sees. An address without a scheme
// ("www.site.com/t", "127.0.0.1:8080/t") gets the scheme of the configured site whose host it
// names, otherwise "https://" when answersOnHttps(host) says the host answers on https, else
// "http://". The probe is asked at most once, with the host as the address names it (its port
// kept: "127.0.0.1:8080").
using HttpsProbe = std::function<bool(const QString& host)>;
Result<QUrl> PlayerUrl(const QString& address, const TrailerSites& sites,
                       const HttpsProbe& answersOnHttps);

}  // namespace trailers
