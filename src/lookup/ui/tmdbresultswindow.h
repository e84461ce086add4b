#pragma once

#include "lookup/tmdb/tmdbfilm.h"
#include "lookup/ui/resultlistwindow.h"

#include <functional>

namespace tmdb {
class Client;
}

// frmFndTmdb: the films a TMDb search found, each with its title, year and a small poster,
// so that the right one of a remake's editions is easy to pick. The posters arrive one by one
// once the window shows; the list can be used meanwhile.
class TmdbResultsWindow final : public ResultListWindow {
    Q_OBJECT
public:
    TmdbResultsWindow(const QList<tmdb::SearchHit>& hits, tmdb::Client& client, QWidget* parent);
    ~TmdbResultsWindow() override;

    // The film picked; none when the window was cancelled.
    std::optional<qint64> chosenId() const;
    // Fetches the posters not yet shown, in list order (the window does it once shown).
    void loadPosters();

    void done(int result) override;

protected:
    void placeControls() override;
    void showEvent(QShowEvent* event) override;

private:
    QList<tmdb::SearchHit> m_hits;
    tmdb::Client& m_client;
    bool m_postersStarted = false;
    bool m_closing = false;
};

// "Alien (1979)"; "Alien" without a year.
QString TmdbResultText(const tmdb::SearchHit& hit);

// Shows the window modally and returns once it has closed; tests put a runner of their own in
// place, as for the title search's window.
using TmdbResultsRunner = std::function<void(TmdbResultsWindow&)>;
void RunTmdbResultsWindow(TmdbResultsWindow& window);
TmdbResultsRunner SetTmdbResultsRunner(TmdbResultsRunner runner);
