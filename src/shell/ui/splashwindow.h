#pragma once

#include <QString>
#include <QWidget>

class QLabel;
class QFrame;

// The line that says what the program is, on the splash and in the About box.
inline constexpr char16_t kProgramDescription[] =
    u"Your DVD, HD DVD and Blu-ray collection, one disc at a time";

// The borderless window start-up runs in. It shows the logo, a line about the program,
// the version, the status of the step under way and a progress bar on a white track.
// Controls: stat, lblVersion, Line1 (the track), Line2 (the bar), iLogo, lblDescription.
class SplashWindow : public QWidget {
    Q_OBJECT

public:
    // versionText goes after "Version:  "; the logo is shown only when the file exists.
    explicit SplashWindow(const QString& versionText, const QString& logoPath = defaultLogoPath(),
                          QWidget* parent = nullptr);

    static QString defaultLogoPath();  // splash.png in the installation's data folder

    void setStatus(const QString& text);
    // Moves the bar's right end; it starts at the track's left end, 120 twips.
    void setProgress(int x2Twips);
    int progress() const { return m_x2Twips; }
    // Paints at once, so the new status shows before the next step runs.
    void refresh();

    // The track, in twips of the window's client area.
    static constexpr int kTrackLeft = 120;
    static constexpr int kTrackRight = 5160;
    static constexpr int kTrackY = 2280;

protected:
    void showEvent(QShowEvent* event) override;

private:
    int px(int twips, bool horizontal = true) const;
    void placeBar();
    void centreOnScreen();

    QLabel* m_status = nullptr;
    QFrame* m_track = nullptr;
    QFrame* m_bar = nullptr;
    int m_x2Twips = kTrackLeft;
};
