#include "lookup/ui/tmdbresultswindow.h"

#include "lookup/tmdb/tmdbclient.h"
#include "lookup/ui/titleresultswindow.h"
#include "shell/placement.h"
#include "skins/ui/skinnedbutton.h"

#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QPointer>
#include <QTimer>
#include <QTreeWidget>

namespace {

// The posters in the list: TMDb's smallest size, shown at a third of its width.
constexpr QSize kPosterIcon(34, 51);
// The list's column that shows the titles (the first holds the film's id, out of sight).
constexpr int kTitleColumn = 1;

TmdbResultsRunner& currentRunner() {
    static TmdbResultsRunner runner;
    return runner;
}

QList<ResultEntry> entriesOf(const QList<tmdb::SearchHit>& hits) {
    QList<ResultEntry> entries;
    for (const tmdb::SearchHit& hit : hits)
        entries << ResultEntry{QString::number(hit.id), TmdbResultText(hit)};
    return entries;
}

}  // namespace

QString TmdbResultText(const tmdb::SearchHit& hit) {
    return hit.year ? hit.title + QStringLiteral(" (%1)").arg(*hit.year) : hit.title;
}

TmdbResultsWindow::TmdbResultsWindow(const QList<tmdb::SearchHit>& hits, tmdb::Client& client,
                                     QWidget* parent)
    : ResultListWindow(parent, QStringLiteral("frmFndTmdb"), placement::TmdbResults,
                       {QStringLiteral("TMDb Search"), QStringLiteral("Select Film:"),
                        QStringLiteral("&Insert")}),
      m_hits(hits),
      m_client(client) {
    list()->setIconSize(kPosterIcon);
    // Taller than the title search's window: a row holds a poster.
    resize(pixelsOf(titleresults::kFirstWidthTwips * 4 / 3, titleresults::kFirstHeightTwips * 2));
    skinAndLoad(entriesOf(hits), 24);
    // A film without a poster keeps its title in line with the others.
    QPixmap none(kPosterIcon);
    none.fill(Qt::transparent);
    for (int row = 0; row < list()->topLevelItemCount(); ++row)
        list()->topLevelItem(row)->setIcon(kTitleColumn, none);
}

TmdbResultsWindow::~TmdbResultsWindow() = default;

std::optional<qint64> TmdbResultsWindow::chosenId() const {
    if (!chosen()) return std::nullopt;
    return chosen()->address.toLongLong();
}

void TmdbResultsWindow::placeControls() {
    if (const std::optional<titleresults::Layout> layout =
            titleresults::LayOut(contentsRect().size()))
        placeAt(*layout);
}

void TmdbResultsWindow::showEvent(QShowEvent* event) {
    ResultListWindow::showEvent(event);
    if (m_postersStarted) return;
    m_postersStarted = true;
    QTimer::singleShot(0, this, [this] { loadPosters(); });
}

void TmdbResultsWindow::loadPosters() {
    const QPointer<TmdbResultsWindow> alive(this);
    for (int row = 0; row < m_hits.size() && row < list()->topLevelItemCount(); ++row) {
        const QString path = m_hits[row].posterPath;
        if (path.isEmpty()) continue;
        const Result<QByteArray> bytes = m_client.thumbnail(path);
        // The window may have closed while the poster came.
        if (!alive || m_closing) return;
        if (!bytes) continue;
        const QImage picture = QImage::fromData(*bytes);
        if (picture.isNull()) continue;
        list()->topLevelItem(row)->setIcon(
            kTitleColumn, QPixmap::fromImage(picture.scaled(kPosterIcon, Qt::KeepAspectRatio,
                                                            Qt::SmoothTransformation)));
    }
}

void TmdbResultsWindow::done(int result) {
    // A poster on its way is not waited for.
    m_closing = true;
    m_client.cancel();
    ResultListWindow::done(result);
}

void RunTmdbResultsWindow(TmdbResultsWindow& window) {
    if (currentRunner()) return currentRunner()(window);
    window.exec();
}

TmdbResultsRunner SetTmdbResultsRunner(TmdbResultsRunner runner) {
    return std::exchange(currentRunner(), std::move(runner));
}
