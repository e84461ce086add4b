#pragma once

#include <QString>
#include <QStringList>

#include <chrono>

class QWidget;

// What the title lookup reads from and writes into: the entry form.
class TitleLookupTarget {
public:
    virtual ~TitleLookupTarget() = default;

    // The window the result window opens over.
    virtual QWidget* lookupWindow() = 0;
    virtual QString titleText() const = 0;
    virtual void setTitleText(const QString& title) = 0;
    // The title's article moved to the end, as when the title box loses the focus.
    virtual void applyTitleArticleRule() = 0;
    virtual QString mediaText() const = 0;
    virtual void focusTitle() = 0;

    // The fields an item page fills.
    enum class Field { Year, Rating, RunTime, Cast, Directors, Ratio, Features, Synopsis };
    virtual void setField(Field field, const QString& value) = 0;
    // Empties ratio, run time, cast, directors, synopsis and features, and unchecks every
    // genre.
    virtual void clearForTitlePage() = 0;
    // The genre list's entries, in list order, and checking some of them.
    virtual QStringList genreEntries() const = 0;
    virtual void checkGenres(const QStringList& entries) = 0;
    // Shows the picture in `path` as the cover preview (the lookup records it as the
    // pending cover).
    virtual void showCoverFile(const QString& path) = 0;
};

// The entry form's find button (and Enter in its title box): searches the catalogue site
// for the typed title in the chosen media's section, lets the user pick a result, and fills
// the form from the chosen item's page. A lookup already running makes this do nothing.
void StartTitleLookup(TitleLookupTarget& target);

// The steps on their own, for the button above and for tests.
// Searches (or takes the cached results of the same query) and shows the result window;
// returns when it has closed.
void SearchTitle(TitleLookupTarget& target, const QString& title, const QString& media);
// Loads an item page and fills the form from it, the cover included.
void FillFromTitlePage(TitleLookupTarget& target, const QString& address);
// Fetches the item's cover into "TempCover.jpg"; false (after the cover message) when it
// cannot be had.
bool DownloadCover(TitleLookupTarget& target, const QString& address);

// Forgets the last search's results: the entry form calls it when it opens, when it is
// cancelled and when another media is picked.
void ForgetTitleSearch();

// How long the cover download may take (the getter's own limit unless set); returns the
// limit that was in place. Tests shorten it.
std::chrono::milliseconds SetCoverTimeLimit(std::chrono::milliseconds limit);
