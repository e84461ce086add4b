// Ctrl+T on the main window: the trailer search for the shown disc, and what a trailer saved
// as its default does to the disc and the selection. The index is a site on 127.0.0.1 and the
// player a stand-in that saves the page it was given.
#include "app/trailercommands.h"

#include "mainwindowfixture.h"
#include "shell/settingnames.h"
#include "trailers/ui/trailerlistwindow.h"
#include "trailers/ui/trailerplayer.h"
#include "trailers/ui/trailersearch.h"
#include "webfixture.h"

#include <QAbstractButton>
#include <QTreeWidget>

namespace {

class TrailerCommandsTest : public MainWindowFixture {
protected:
    void SetUp() override {
        MainWindowFixture::SetUp();
        ForgetTrailerSearch();
        setting::TrailerSite.write(m_site.siteUrl());
        m_site.answer(QStringLiteral("/Sections/Trailers/"),
                      {.body = "<form></form><form></form><form></form>"
                               "<form action=\"/find\"><input name=\"words\"></form>"});
        m_site.answerPrefix(QStringLiteral("/find?"),
                            {.body = "<a href=\"/title/tt1/Trailers?a\">Trailers</a>"});
        m_site.answer(QStringLiteral("/title/tt1/Trailers?a"),
                      {.body = "<a href=\"/v/qt-one.mov\">One</a>"});
        // Every list goes to its first row.
        m_previousList = SetTrailerListRunner([](TrailerListWindow& window) {
            auto* list = window.findChild<QTreeWidget*>(QStringLiteral("lstTitles"));
            ASSERT_TRUE(list && list->topLevelItemCount() > 0);
            list->setCurrentItem(list->topLevelItem(0));
            window.findChild<QAbstractButton*>(QStringLiteral("cmdInsert"))->click();
        });
        // The player saves what it plays, at a size of its own, and closes.
        m_previousPlayer =
            SetTrailerPlayerRunner([this](const QUrl& address, TrailerDisc& disc, QWidget*) {
                m_playedFor << disc.title();
                const Status saved =
                    disc.saveDefault(address.toString().remove(QStringLiteral("http://")),
                                     QStringLiteral("5000;6000;0;0"));
                EXPECT_TRUE(saved.isOk());
                disc.playerClosed(true);
            });
        m_alpha = addDisc(QStringLiteral("Alpha"), 2001);
        addDisc(QStringLiteral("Bravo"), 2002);
        addDisc(QStringLiteral("Charlie"), 2003);
    }
    void TearDown() override {
        SetTrailerListRunner(m_previousList);
        SetTrailerPlayerRunner(m_previousPlayer);
        MainWindowFixture::TearDown();
    }

    QString savedPage() const {
        return m_site.url("/v/qt-one.mov").toString().remove(QStringLiteral("http://"));
    }

    WebFixture m_site;
    QStringList m_playedFor;
    qint64 m_alpha = 0;
    TrailerListRunner m_previousList;
    TrailerPlayerRunner m_previousPlayer;
};

TEST_F(TrailerCommandsTest, ASavedTrailerIsStoredAndShownOnTheDisc) {
    ASSERT_NO_FATAL_FAILURE(showMainWindow());
    FindTrailersForShownDisc(*m_main, m_catalogue);

    EXPECT_EQ(m_playedFor, QStringList{QStringLiteral("Alpha")});
    const QString id = QString::number(m_alpha);
    EXPECT_EQ(queryRaw(QStringLiteral("SELECT trailer FROM dvd WHERE id = ") + id), savedPage());
    EXPECT_EQ(queryRaw(QStringLiteral("SELECT trailerHW FROM dvd WHERE id = ") + id),
              QStringLiteral("5000;6000;0;0"));
    // The complete list stays on the disc, which now shows its trailer.
    EXPECT_EQ(m_main->shownTitle(), QStringLiteral("Alpha"));
    EXPECT_EQ(m_main->shownTrailer(), savedPage());
    EXPECT_EQ(m_main->shownTrailerSize(), QStringLiteral("5000;6000"));
}

TEST_F(TrailerCommandsTest, ADiscGivenATrailerLeavesTheSelectionWithoutTrailers) {
    ASSERT_NO_FATAL_FAILURE(showMainWindow());
    m_main->ShowDVD(Selection(QStringLiteral("Shelvio:   DVDs without Trailers"),
                              {QStringLiteral("(trailer is null or trailer = '')"), {}},
                              {SortKey::Title}));
    ASSERT_EQ(m_main->shownTitle(), QStringLiteral("Alpha"));

    FindTrailersForShownDisc(*m_main, m_catalogue);

    // On to the next disc, and the selection read again without the one just saved.
    EXPECT_EQ(m_main->shownTitle(), QStringLiteral("Bravo"));
    EXPECT_TRUE(m_main->windowTitle().endsWith(QStringLiteral("(2)")))
        << m_main->windowTitle().toStdString();
}

TEST_F(TrailerCommandsTest, WithNoDiscShownNothingIsSearched) {
    ASSERT_NO_FATAL_FAILURE(showMainWindow());
    m_main->ShowDVD(
        Selection(QStringLiteral("Shelvio:   Nothing"), {QStringLiteral("year = 1850"), {}}, {}));
    FindTrailersForShownDisc(*m_main, m_catalogue);
    EXPECT_TRUE(m_site.requests().isEmpty());
    EXPECT_TRUE(m_playedFor.isEmpty());
    EXPECT_TRUE(services().messages.empty());
}

}  // namespace
