#include "trailers/player/trailerplayerwindow.h"

#include "lookup/lookupsession.h"
#include "shell/services.h"
#include "shell/ui/windowplacement.h"
#include "skins/ui/dialogcontrols.h"
#include "skins/ui/linklabel.h"
#include "skins/ui/skinnedbutton.h"
#include "trailers/trailerrules.h"
#include "trailers/ui/trailerplayer.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QWebEngineDownloadRequest>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineView>

using trailers::TwipsSize;

namespace {

// The error a save meets while there is no finished page to save.
constexpr int kObjectNotSet = 91;
const QString kMustFinishLoading = QStringLiteral("Trailer page must finish loading first.");

constexpr int kFirstWidthTwips = 8000;
constexpr int kFirstHeightTwips = 6500;
constexpr QSize kButtonSize{90, 33};
// Below this many pixels of room beside and below the controls the window keeps its layout.
constexpr int kLeastRoomWide = 110;
constexpr int kLeastRoomHigh = 35;
// The most elements with an id the player search reads from a page.
constexpr int kMostElementsRead = 5000;

// Trailer pages come from outside sites: the page may show itself and its frames, and
// nothing more. It cannot open windows, leave the web, or use the user's devices.
class PlayerPage final : public QWebEnginePage {
public:
    PlayerPage(QWebEngineProfile* profile, QObject* parent) : QWebEnginePage(profile, parent) {
        connect(this, &QWebEnginePage::featurePermissionRequested, this,
                [this](const QUrl& origin, Feature feature) {
                    setFeaturePermission(origin, feature, PermissionDeniedByUser);
                });
    }

protected:
    QWebEnginePage* createWindow(WebWindowType) override { return nullptr; }

    bool acceptNavigationRequest(const QUrl& url, NavigationType, bool) override {
        const QString scheme = url.scheme().toLower();
        return scheme == QLatin1StringView("http") || scheme == QLatin1StringView("https") ||
               url == QUrl(QStringLiteral("about:blank"));
    }
};

// Runs in the program's own script world, out of the page's reach: keeps the page's elements
// that carry an id, in document order, and returns for each its id and rendered size.
const QString kReadElementsScript = QStringLiteral(R"((function () {
    var kept = [], sizes = [], all = document.querySelectorAll('*');
    for (var i = 0; i < all.length && kept.length < %1; ++i) {
        var id = all[i].getAttribute('id');
        if (!id || id.length > 64) continue;
        kept.push(all[i]);
        sizes.push([id, all[i].offsetWidth, all[i].offsetHeight]);
    }
    window.shelvioElements = kept;
    return sizes;
})())");
const QString kScrollIntoViewScript = QStringLiteral(
    "(function () { var e = (window.shelvioElements || [])[%1]; if (e) e.scrollIntoView(true); "
    "})()");

}  // namespace

TrailerPlayerWindow::TrailerPlayerWindow(const QUrl& address, TrailerDisc& disc,
                                         const TrailerSites& sites, QWidget* parent)
    : SkinnedDialog(parent, QStringLiteral("frmBrowse"), placement::TrailerPlayer,
                    Frame::CloseOnly),
      m_disc(disc),
      m_sites(sites) {
    resize(pixelsOf(kFirstWidthTwips, kFirstHeightTwips));
    createControls();
    applySkin();
    placeControls();

    m_defaultSaved = false;
    m_wb->stop();
    m_wb->hide();
    setWindowTitle(QStringLiteral("Loading Trailer..."));
    m_lTitle->setText(m_disc.title());
    m_activating = true;
    m_wb->load(address);
}

TrailerPlayerWindow::~TrailerPlayerWindow() {
    // The page goes before its profile, which it uses to the end.
    delete m_wb;
    delete m_page;
    delete m_profile;
}

void TrailerPlayerWindow::createControls() {
    // A profile without a storage name is off the record: no cookies or cache on disk.
    m_profile = new QWebEngineProfile(this);
    m_profile->setHttpCacheType(QWebEngineProfile::NoCache);
    connect(m_profile, &QWebEngineProfile::downloadRequested, this,
            [](QWebEngineDownloadRequest* download) { download->cancel(); });
    m_page = new PlayerPage(m_profile, this);

    m_wb = new QWebEngineView(this);
    m_wb->setObjectName(QStringLiteral("wb"));
    m_wb->setPage(m_page);
    connect(m_page, &QWebEnginePage::loadFinished, this, [this] { pageLoaded(); });
    connect(m_page, &QWebEnginePage::loadProgress, this, [this] {
        if (!m_closed) m_cmdCan->setFocus();
    });

    m_lTitle = MakeLabel(QStringLiteral("lTitle"), QString(), this);

    auto* setAsDefaultLink =
        new LinkLabel(QStringLiteral("cmdSet"), QStringLiteral("Set As Default"), this);
    // Enter stays the plain Cancel's: the link takes no focus.
    setAsDefaultLink->setFocusPolicy(Qt::NoFocus);
    setAsDefaultLink->setToolTip(
        QStringLiteral("Set the currently playing trailer as the default trailer for the "
                       "current DVD"));
    QFont linkFont = setAsDefaultLink->font();
    linkFont.setBold(true);
    setAsDefaultLink->setFont(linkFont);
    setAsDefaultLink->adjustSize();
    setAsDefaultLink->clicked = [this] { setAsDefault(); };
    m_cmdSet = setAsDefaultLink;

    // Enter cancels through the plain button, which the skinned one covers.
    m_cmdCan = new QPushButton(QStringLiteral("Cancel"), this);
    m_cmdCan->setObjectName(QStringLiteral("cmdCan"));
    m_cmdCan->setDefault(true);
    m_cmdCancel = MakeButton(QStringLiteral("cmdCancel"), QStringLiteral("&Cancel"), this);
    for (QPushButton* cancel : {m_cmdCan, static_cast<QPushButton*>(m_cmdCancel)}) {
        cancel->resize(kButtonSize);
        connect(cancel, &QAbstractButton::clicked, this, [this] { reject(); });
    }
    // Back to front: the browser, the plain button, the skinned one.
    m_cmdCan->raise();
    m_cmdCancel->raise();
    m_cmdSet->raise();
}

void TrailerPlayerWindow::applySkin() {
    const SkinColors colors = skin({m_cmdCancel});
    SetPaletteRole(this, QPalette::Window, Qt::black);
    SetPaletteRole(m_lTitle, QPalette::WindowText, colors.heading);
    SetPaletteRole(m_cmdSet, QPalette::WindowText, colors.heading);
}

void TrailerPlayerWindow::placeControls() {
    const QRect inner = contentsRect();
    const int width = inner.width();
    const int height = inner.height();
    if (width - kLeastRoomWide <= 1 || height - kLeastRoomHigh <= 1) return;
    const QPoint origin = inner.topLeft();
    m_lTitle->setGeometry(
        QRect(8, 5, width - 120, m_lTitle->sizeHint().height()).translated(origin));
    m_wb->setGeometry(QRect(7, 24, width - 15, height - 30).translated(origin));
    const QPoint buttons(width - 94, height - 41);
    m_cmdCan->move(buttons + origin);
    m_cmdCancel->move(buttons + origin);
    m_cmdSet->move(QPoint(width - 8 - m_cmdSet->width(), 5) + origin);
}

void TrailerPlayerWindow::pageLoaded() {
    // Later pages the user opens inside the player keep the window as it is.
    if (!m_activating || m_closed) return;
    m_wb->show();
    setWindowTitle(QStringLiteral("Now Playing..."));
    std::optional<TwipsSize> size = trailers::SavedPlayerSize(m_disc.savedSize());
    if (!size) size = trailers::SitePlayerSize(m_page->url().toString(QUrl::FullyEncoded), m_sites);
    findPlayer(size);
}

void TrailerPlayerWindow::findPlayer(std::optional<TwipsSize> size) {
    const QPointer<TrailerPlayerWindow> window(this);
    m_page->runJavaScript(
        kReadElementsScript.arg(kMostElementsRead), QWebEngineScript::ApplicationWorld,
        [window, size](const QVariant& found) {
            if (!window || window->m_closed) return;
            std::optional<TwipsSize> windowSize = size;
            const QVariantList elements = found.toList();
            for (qsizetype index = 0; index < elements.size(); ++index) {
                const QVariantList element = elements[index].toList();
                if (element.size() != 3) continue;
                const QSize pixels(element[1].toInt(), element[2].toInt());
                if (!trailers::IsPlayerElement(element[0].toString(), pixels)) continue;
                if (!windowSize)
                    windowSize = trailers::PlayerElementWindowSize(
                        pixels, 1440.0 / window->logicalDpiX(), 1440.0 / window->logicalDpiY());
                window->m_page->runJavaScript(kScrollIntoViewScript.arg(index),
                                              QWebEngineScript::ApplicationWorld);
                break;
            }
            window->finishActivation(windowSize);
        });
}

void TrailerPlayerWindow::finishActivation(std::optional<TwipsSize> size) {
    // A page without a player keeps the window's size.
    if (size) resizeOuter(*size);
    m_activating = false;
    Q_EMIT nowPlaying();
}

void TrailerPlayerWindow::resizeOuter(TwipsSize size) {
    const QSize frame = frameGeometry().size() - this->size();
    resize(pixelsOf(size.width, size.height) - frame);
}

TwipsSize TrailerPlayerWindow::outerTwips() const {
    const QSize outer = frameGeometry().size();
    return {PixelsToTwips(outer.height(), logicalDpiY()),
            PixelsToTwips(outer.width(), logicalDpiX())};
}

void TrailerPlayerWindow::setAsDefault() {
    if (m_activating) {
        ShowError(kObjectNotSet, kMustFinishLoading);
        return;
    }
    m_defaultSaved = true;
    m_wb->stop();
    // The stored address goes without "http://", as the trailer column keeps it.
    const QString address =
        trailers::StoredTrailerAddress(m_page->url().toString(QUrl::FullyEncoded));
    const Status saved = m_disc.saveDefault(address, trailers::TrailerHWText(outerTwips()));
    if (!saved) {
        ShowError(saved.error().number, kMustFinishLoading);
        return;
    }
    ShowInfoTitled(QStringLiteral(" Trailer Save"),
                   QStringLiteral("Trailer Page & Size have been saved successfully!"));
}

void TrailerPlayerWindow::done(int result) {
    if (m_closed) return;
    m_closed = true;
    m_wb->stop();
    SkinnedDialog::done(result);  // keeps the window's place
    TheLookupSession().cancelLoad();
    m_disc.playerClosed(m_defaultSaved);
}

void ShowTrailerPlayerWindow(const QUrl& address, TrailerDisc& disc, QWidget* owner) {
    TrailerPlayerWindow window(address, disc, TrailerSites::FromSettings(), owner);
    window.exec();
}

void UseBrowserTrailerPlayer() {
    SetTrailerPlayerRunner(ShowTrailerPlayerWindow);
}
