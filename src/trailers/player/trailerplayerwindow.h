#pragma once

#include "skins/ui/skinneddialog.h"
#include "trailers/trailersites.h"

#include "trailers/playersize.h"

#include <QUrl>

#include <optional>

class QLabel;
class QPushButton;
class QWebEnginePage;
class QWebEngineProfile;
class QWebEngineView;
class SkinnedButton;
class TrailerDisc;

// frmBrowse, the trailer player: a visible browser playing one trailer page, sized to its
// player, with Set As Default to keep the page and the window size as the disc's trailer.
// The browser's profile is off the record; pages cannot open windows, ask for the user's
// devices or download.
class TrailerPlayerWindow final : public SkinnedDialog {
    Q_OBJECT
public:
    TrailerPlayerWindow(const QUrl& address, TrailerDisc& disc, const TrailerSites& sites,
                        QWidget* parent);
    ~TrailerPlayerWindow() override;

    // Set As Default (the click of cmdSet). While the page is still loading this shows the
    // error "Trailer page must finish loading first." and saves nothing.
    void setAsDefault();
    bool defaultSaved() const { return m_defaultSaved; }
    // Whether the window is still preparing the player (loading, sizing).
    bool isActivating() const { return m_activating; }

Q_SIGNALS:
    // The page has loaded and the window is sized: the caption says "Now Playing...".
    void nowPlaying();

protected:
    void placeControls() override;
    void done(int result) override;

private:
    void createControls();
    void applySkin();
    // The opening load has finished: the page shows, and the window takes the player's size.
    void pageLoaded();
    // Finds the player element in the page, scrolls it into view and hands on its size.
    void findPlayer(std::optional<trailers::TwipsSize> size);
    void finishActivation(std::optional<trailers::TwipsSize> size);
    // Sizes in twips are the window's outer size, frame included.
    void resizeOuter(trailers::TwipsSize size);
    trailers::TwipsSize outerTwips() const;

    TrailerDisc& m_disc;
    const TrailerSites m_sites;
    QWebEngineProfile* m_profile = nullptr;  // off the record, the window's own
    QWebEnginePage* m_page = nullptr;
    QWebEngineView* m_wb = nullptr;
    QLabel* m_lTitle = nullptr;
    QLabel* m_cmdSet = nullptr;
    SkinnedButton* m_cmdCancel = nullptr;
    QPushButton* m_cmdCan = nullptr;
    bool m_defaultSaved = false;
    bool m_activating = true;
    bool m_closed = false;
};

// Shows the player modally over `owner` and returns once it has closed (see PlayTrailer).
void ShowTrailerPlayerWindow(const QUrl& address, TrailerDisc& disc, QWidget* owner);

// Puts the browser window in place as the trailer player of a program that links it.
void UseBrowserTrailerPlayer();
