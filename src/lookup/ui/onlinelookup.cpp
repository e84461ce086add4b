/*
 * Runs the entry form's online lookups: a TMDb title search, and a barcode lookup that can lead
 * into one. StartTmdbLookup and AddByBarcode each hold a OneLookup, so a second call while one is
 * under way returns at once; AddByBarcodePicture reads the digits from a picture and hands on to
 * AddByBarcode. A TMDb search goes through searchAndFill, then pickFilm (picked directly or by the
 * results window), then fillFromFilm and takePoster, all writing through the OnlineLookupTarget. A
 * WaitNotice lives across each network step, showing a site's requested pause in the form's
 * caption and putting the caption back when it is destroyed.
 */
#include "lookup/ui/onlinelookup.h"

#include "editor/coverintake.h"
#include "editor/entryrules.h"
#include "lookup/barcode/barcodelookup.h"
#include "lookup/barcode/barcodenumber.h"
#include "lookup/barcode/barcodepicture.h"
#include "lookup/barcode/upcitemdb.h"
#include "lookup/titlesearch.h"
#include "lookup/tmdb/tmdbclient.h"
#include "lookup/ui/tmdbresultswindow.h"
#include "shell/secrets/secretstore.h"
#include "shell/services.h"
#include "shell/settingnames.h"
#include "shell/settings.h"

#include <QPointer>
#include <QSaveFile>
#include <QWidget>

namespace {

using Field = TitleLookupTarget::Field;

// This file's own flag, shared by every OneLookup here; as a function-local static it is false
// before first use. The title lookup keeps a separate flag of its own.
bool& lookupRunning() {
    static bool running = false;
    return running;
}

// A site that asks for a pause (HTTP 429) is waited for, and the form's title bar says so
// meanwhile; the caption comes back when the lookup ends.
class WaitNotice {
public:
    // The caption is taken at construction, so each say() appends to that caption and not to an
    // earlier notice. The callback captures this, so the notice must stay alive while the client
    // can call it; callers keep it as a local across the lookup.
    WaitNotice(OnlineLookupTarget& target, tmdb::Client& client)
        : m_window(target.lookupWindow()), m_caption(m_window->windowTitle()) {
        client.waiting = [this](int seconds) {
            say(QStringLiteral("TMDb asks for a pause; looking up again in %1 s...").arg(seconds));
        };
    }
    WaitNotice(OnlineLookupTarget& target, barcode::BarcodeLookup& lookup)
        : m_window(target.lookupWindow()), m_caption(m_window->windowTitle()) {
        lookup.setWaitNotice([this](int seconds) { say(barcode::WaitText(seconds)); });
    }
    // QPointer turns null if the window was destroyed meanwhile, so the caption is only restored
    // on a window still alive.
    ~WaitNotice() {
        if (m_window) m_window->setWindowTitle(m_caption);
    }
    WaitNotice(const WaitNotice&) = delete;
    WaitNotice& operator=(const WaitNotice&) = delete;

private:
    // With the caption "Form" and a 5-second wait from the client, the title bar reads "Form -
    // TMDb asks for a pause; looking up again in 5 s...".
    void say(const QString& text) {
        if (m_window) m_window->setWindowTitle(m_caption + QStringLiteral(" - ") + text);
    }
    QPointer<QWidget> m_window;
    QString m_caption;
};

// One lookup at a time: Enter held on a scanner, or the button pressed again while the first
// answer is awaited, does nothing.
class OneLookup {
public:
    // Only the object made while the flag was clear owns it: it sets the flag and clears it when
    // destroyed. A second one made meanwhile sees the flag set, reports isFirst false, and leaves
    // the flag alone in its destructor, so the first lookup keeps it set.
    OneLookup() : m_first(!lookupRunning()) { lookupRunning() = true; }
    ~OneLookup() {
        if (m_first) lookupRunning() = false;
    }
    bool isFirst() const { return m_first; }

private:
    bool m_first;
};

// Only a whole number from 1880 to 2200, after trimming, counts: " 1999 " gives 1999, while "99"
// or "19x9" give none, and the search then runs without a year.
std::optional<int> yearOf(const QString& text) {
    bool isNumber = false;
    const int year = text.trimmed().toInt(&isNumber);
    if (!isNumber || year < 1880 || year > 2200) return std::nullopt;
    return year;
}

void showFailure(const Error& error) {
    ShowError(error.number, error.description);
}

// The poster, through the cover rules, as the pending cover.
void takePoster(OnlineLookupTarget& target, tmdb::Client& client, const QString& posterPath) {
    // A film without a poster leaves the cover as it was.
    if (posterPath.isEmpty()) return;
    const Result<QByteArray> bytes = client.poster(posterPath);
    // A failed download is only information; the fields already filled from the film stay.
    if (!bytes) return ShowInfo(bytes.error().description);
    // An empty JPEG from the cover rules is treated below as a failure to keep the poster.
    const QByteArray jpeg = cover::CoverJpeg(*bytes, QSize(360, 510));
    const QString path = cover::TempCoverJpgPath();
    // QSaveFile replaces the file only on commit, so a failed write leaves the cover already
    // pending intact.
    QSaveFile file(path);
    if (jpeg.isEmpty() || !file.open(QIODevice::WriteOnly) || file.write(jpeg) != jpeg.size() ||
        !file.commit())
        return ShowInfo(QStringLiteral("TMDb's poster could not be kept as the cover."));
    target.showCoverFile(path);
    // The new cover's path is stored in the PicDir setting, as the catalogue-site cover download
    // also does.
    setting::PicDir.write(path);
}

// Fills the form from one film; false (after the message) when its details cannot be had.
bool fillFromFilm(OnlineLookupTarget& target, tmdb::Client& client, qint64 id) {
    // The busy pointer stays for the whole fill, the poster download included.
    BusyPointer busy;
    const Result<tmdb::Film> film = client.details(id);
    if (!film) {
        showFailure(film.error());
        return false;
    }
    // Clearing first stops fields the film lacks from keeping the previous values; Ratio and
    // Features are never set from TMDb, so they stay empty.
    target.clearForTitlePage();
    target.setTitleText(entry::ApplyArticleRule(film->title));
    // A film without a year empties the year box, which clearForTitlePage does not touch.
    target.setField(Field::Year, film->year ? QString::number(*film->year) : QString());
    target.setField(Field::Rating, film->rating);
    target.setField(Field::RunTime, film->runTime);
    target.setField(Field::Cast, film->cast.join(QStringLiteral(", ")));
    target.setField(Field::Directors, film->directors.join(QStringLiteral(", ")));
    target.setField(Field::Synopsis, film->synopsis);
    // Genres with no entry in the form's list go to a note line so they are not lost.
    const tmdb::GenreMatch genres = tmdb::MatchGenres(film->genres, target.genreEntries());
    target.checkGenres(genres.entries);
    if (!genres.unmatched.isEmpty())
        target.addNoteLine(QStringLiteral("TMDb genres not in the list: ") +
                           genres.unmatched.join(QStringLiteral(", ")));
    target.setReferences(film->id, film->imdbId);
    takePoster(target, client, film->posterPath);
    return true;
}

// The film a search gave, picked by the user unless one is plainly it; 0 when none was.
qint64 pickFilm(OnlineLookupTarget& target, tmdb::Client& client,
                const QList<tmdb::SearchHit>& hits, const QString& title, std::optional<int> year) {
    // Callers check for an empty list first; this return keeps 0 as the answer anyway.
    if (hits.isEmpty()) return 0;
    const tmdb::SearchHit& first = hits.first();
    // Picked directly when there is one hit, or when the first hit's title equals the searched one
    // ignoring case, a year was given and matches, and the second hit differs in title or year.
    // Searching "Alien" 1979 with hits "Alien" 1979 and "Aliens" 1986 picks the first; two "Alien"
    // 1979 hits open the window. Without a year, two or more hits always open it.
    const bool plainlyIt =
        hits.size() == 1 ||
        (first.title.compare(title, Qt::CaseInsensitive) == 0 && year && first.year == year &&
         (hits.size() < 2 || hits[1].title.compare(title, Qt::CaseInsensitive) != 0 ||
          hits[1].year != year));
    if (plainlyIt) return first.id;
    // The window is run modally; a cancelled window has no chosen id, giving 0.
    TmdbResultsWindow window(hits, client, target.lookupWindow());
    RunTmdbResultsWindow(window);
    return window.chosenId().value_or(0);
}

// The user's TMDb key; none, after saying where to enter one, without a key.
std::optional<QString> tmdbKey() {
    const QString key = secrets::TmdbKey();
    if (!key.isEmpty()) return key;
    ShowInfo(
        QStringLiteral("Enter your TMDb key in the settings window to look titles up "
                       "on TMDb."));
    return std::nullopt;
}

// Searches TMDb for the title and fills the form from the film picked; the film's id, or 0.
qint64 searchAndFill(OnlineLookupTarget& target, tmdb::Client& client, const QString& title,
                     std::optional<int> year) {
    // The busy pointer is scoped inside the lambda so it ends before any results window opens.
    const Result<QList<tmdb::SearchHit>> hits = [&] {
        BusyPointer busy;
        return client.search(title, year);
    }();
    if (!hits) {
        showFailure(hits.error());
        return 0;
    }
    // A search that succeeded with no hits is shown as information, not as an error.
    if (hits->isEmpty()) {
        ShowInfo(QStringLiteral("DVD Title could not be found."));
        return 0;
    }
    const qint64 id = pickFilm(target, client, *hits, title, year);
    // The id is returned only when the form was actually filled; AddByBarcode remembers the
    // barcode only then.
    return id != 0 && fillFromFilm(target, client, id) ? id : 0;
}

}  // namespace

void StartTmdbLookup(OnlineLookupTarget& target) {
    const OneLookup one;
    if (!one.isFirst()) return;
    // The article rule is applied to the title box first; WithoutMovedArticles then gives the form
    // the search uses.
    target.applyTitleArticleRule();
    const QString title = titlesearch::WithoutMovedArticles(target.titleText()).trimmed();
    if (title.isEmpty()) {
        ShowInfo(QStringLiteral("Please enter a Title to search for."));
        target.focusTitle();
        return;
    }
    const std::optional<QString> key = tmdbKey();
    if (!key) return;
    tmdb::Client client(tmdb::Connection{*key});
    const WaitNotice notice(target, client);
    // A year box that yearOf rejects searches without a year.
    searchAndFill(target, client, title, yearOf(target.yearText()));
    target.focusTitle();
}

void AddByBarcode(OnlineLookupTarget& target) {
    const OneLookup one;
    if (!one.isFirst()) return;
    const QString typed = target.barcodeText();
    // Enter in an empty box asks nothing.
    if (typed.trimmed().isEmpty()) return;
    // The problem check comes first because the normalized barcode is dereferenced unchecked
    // below.
    if (const std::optional<barcode::BarcodeProblem> problem = barcode::ProblemOf(typed))
        return ShowInfo(barcode::ProblemText(typed, *problem));
    const QString digits = *barcode::NormalizedBarcode(typed);
    // The box shows the normalized digits, and those are what is looked up and remembered.
    target.setBarcodeText(digits);

    barcode::BarcodeLookup lookup;
    // A barcode whose film was picked before goes straight to it.
    if (const qint64 known = lookup.tmdbIdOf(digits); known != 0) {
        if (const QString key = secrets::TmdbKey(); !key.isEmpty()) {
            tmdb::Client client(tmdb::Connection{key});
            const WaitNotice notice(target, client);
            fillFromFilm(target, client, known);
            return;
        }
    }
    const WaitNotice notice(target, lookup);
    const Result<std::optional<barcode::ShopListing>> listing = [&] {
        BusyPointer busy;
        return lookup.lookUp(digits);
    }();
    if (!listing) return showFailure(listing.error());
    // No listing and a listing without a title are both treated as unknown; the barcode stays in
    // the box.
    if (!*listing || (*listing)->title.isEmpty()) {
        ShowInfo(QStringLiteral("No shop lists the barcode %1: type the title and look it up.")
                     .arg(digits));
        target.focusTitle();
        return;
    }
    const barcode::ShopListing& found = **listing;
    // An unknown media type leaves the media box as it was.
    if (found.media != barcode::MediaType::Unknown)
        target.setMediaText(barcode::MediaEntry(found.media));
    target.setTitleText(entry::ApplyArticleRule(found.title));
    // The year box is set only when the listing has a year.
    if (found.year) target.setField(Field::Year, QString::number(*found.year));
    // Without a key the title stays for the catalogue site's lookup.
    const QString key = secrets::TmdbKey();
    if (key.isEmpty()) return target.focusTitle();
    tmdb::Client client(tmdb::Connection{key});
    // Made while the shop notice still lives; the notices are destroyed in reverse order, so the
    // shop notice restores the caption last, with the value it saw first.
    const WaitNotice tmdbNotice(target, client);
    // The search uses the listing's own title and year, not the title after the article rule.
    if (const qint64 id = searchAndFill(target, client, found.title, found.year); id != 0)
        lookup.remember(digits, id);
    target.focusTitle();
}

void AddByBarcodePicture(OnlineLookupTarget& target, const QImage& picture) {
    const std::optional<QString> digits = barcode::DecodeBarcodePicture(picture);
    if (!digits) return ShowInfo(QStringLiteral("No barcode could be read in the picture."));
    // The digits go into the box and AddByBarcode reads them back, so a picture's barcode passes
    // the same checks as a typed one.
    target.setBarcodeText(*digits);
    AddByBarcode(target);
}
