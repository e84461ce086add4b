#include "mainwindowfixture.h"

#include <QApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QScreen>
#include <QScrollBar>

#include <vector>

namespace {

// The one-disc view of a disc whose every value is too long for its place, on the two
// screens of data/screens.json (1920 x 1080 and 1280 x 1024), the window maximised.
class OneDiscLayoutTest : public MainWindowFixture {
protected:
    void SetUp() override {
        if (!HasTheTwoTestScreens())
            GTEST_SKIP() << "needs the two screens that the test run gives the offscreen platform";
        CatalogueFixture::SetUp();
        QString title;
        while (title.size() < 300) title += QStringLiteral("Everything Everywhere Long Title ");
        title.truncate(300);
        QStringList cast;
        for (int i = 0; i < 30; ++i) cast << QStringLiteral("Gregory Peggy Yardley %1").arg(i);
        QString synopsis;
        for (int i = 0; i < 80; ++i) synopsis += QStringLiteral("A sentence that goes on. ");
        addDisc(title, 1971,
                QStringLiteral("rating, runtime, ratio, stars, director, synop, genre, libid, "
                               "out, outto"),
                QStringLiteral("'PG-13 (Parental Guidance)', '12345678901234567890', "
                               "'Widescreen 2.35:1 Anamorphic', '%1', "
                               "'Jean-Pierre Jeunet-Alexandrovich Konstantinopoulos Yardley', "
                               "'%2', '~Drama~Academy Award: Best Picture~Academy Award: Best "
                               "Director~Academy Award: Best Supporting Actress', 'LIB-000123', "
                               "'2026-11-28', 'Konstantina Papadopoulou-Yamamoto of Thessaloniki'")
                    .arg(cast.join(QStringLiteral(", ")), synopsis));
    }

    void showOn(QScreen* screen) {
        m_main.reset();
        OpenCatalogue(m_catalogue);
        ASSERT_TRUE(m_catalogue.isAvailable());
        m_main = std::make_unique<MainWindow>(m_catalogue);
        m_main->setDialogs(StandInDialogs());
        m_main->setScreen(screen);
        m_main->setGeometry(screen->availableGeometry());
        m_main->Initialise();
        m_main->show();
        QApplication::processEvents();
        ASSERT_EQ(m_main->screen(), screen);
        ASSERT_GE(m_main->centralWidget()->width(), screen->size().width() - 20);
    }
    QWidget* child(const char* name) {
        auto* found = m_main->findChild<QWidget*>(QString::fromLatin1(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    // A label shows its whole text, or a shortened one with the full text as its tool tip.
    static bool fitsOrIsElided(const QLabel& label) {
        if (label.toolTip() == label.text()) return true;
        const QRect area = label.contentsRect();
        const QFontMetrics metrics = label.fontMetrics();
        if (!label.wordWrap())
            return metrics.horizontalAdvance(label.text()) <= area.width() &&
                   metrics.height() <= area.height();
        return metrics
                   .boundingRect(QRect(0, 0, area.width(), 100000), Qt::TextWordWrap, label.text())
                   .height() <= area.height();
    }
};

const char* const ValueRow[] = {"lYear", "tYear", "lRating", "tRating",
                                "lRun",  "tRun",  "lRatio",  "tRatio"};
const char* const TextAreas[] = {"title", "lYear",  "tYear",  "lRating", "tRating", "lRun",
                                 "tRun",  "lRatio", "tRatio", "lStar",   "tStar2",  "lDir",
                                 "tDir",  "lSynop", "tSynop", "tLib"};
const char* const Pictures[] = {"cover",   "oscar",   "tOscar",  "cmdPrev",
                                "cmdMenu", "cmdNext", "cmdInfo", "cmdTrail"};

TEST_F(OneDiscLayoutTest, LongValuesStayInTheirOwnAreasOnBothScreens) {
    for (QScreen* screen : QGuiApplication::screens()) {
        SCOPED_TRACE(screen->name().toStdString());
        ASSERT_NO_FATAL_FAILURE(showOn(screen));
        const QRect client = m_main->centralWidget()->rect();

        // No text area overlaps another, a picture or a button.
        std::vector<const char*> all(std::begin(TextAreas), std::end(TextAreas));
        all.insert(all.end(), std::begin(Pictures), std::end(Pictures));
        for (std::size_t i = 0; i < std::size(TextAreas); ++i) {
            for (std::size_t j = i + 1; j < all.size(); ++j) {
                const QWidget* a = child(all[i]);
                const QWidget* b = child(all[j]);
                if (!a->isVisible() || !b->isVisible()) continue;
                EXPECT_FALSE(a->geometry().intersects(b->geometry()))
                    << all[i] << " overlaps " << all[j];
            }
        }
        // Every label's text fits or is shortened with the whole text as its tool tip; a
        // line is never cut at the bottom.
        for (const char* name : {"title", "tYear", "tRating", "tRun", "tRatio", "tDir", "lYear",
                                 "lRating", "lRun", "lRatio", "lStar", "lDir", "lSynop"}) {
            const auto* label = qobject_cast<const QLabel*>(child(name));
            ASSERT_NE(label, nullptr) << name;
            EXPECT_TRUE(fitsOrIsElided(*label)) << name;
            EXPECT_GE(label->height(), label->fontMetrics().height()) << name;
        }
        // The check-out notice holds all its lines; the award list ends clear of the
        // window's bottom edge.
        const auto* banner = qobject_cast<const QLabel*>(child("out"));
        ASSERT_TRUE(banner->isVisible());
        const QRect inside = banner->contentsRect();
        EXPECT_LE(
            banner->fontMetrics()
                .boundingRect(QRect(0, 0, inside.width(), 100000), Qt::TextWordWrap, banner->text())
                .height(),
            inside.height());
        EXPECT_LE(child("tOscar")->geometry().bottom(), client.bottom() - 4);
        EXPECT_EQ(qobject_cast<QLabel*>(child("tRun"))->toolTip(),
                  QStringLiteral("12345678901234567890"));
        // Labels and values of the first line stand apart and share one baseline.
        for (std::size_t i = 0; i + 1 < std::size(ValueRow); ++i) {
            const QRect left = child(ValueRow[i])->geometry();
            const QRect right = child(ValueRow[i + 1])->geometry();
            EXPECT_GE(right.left() - left.right(), 4) << ValueRow[i] << " " << ValueRow[i + 1];
            EXPECT_EQ(left.top(), right.top()) << ValueRow[i] << " " << ValueRow[i + 1];
        }
        // The cast and the synopsis show whole lines and scroll for the rest; both end inside
        // the window.
        for (const char* name : {"tStar2", "tSynop"}) {
            const auto* box = qobject_cast<const QPlainTextEdit*>(child(name));
            ASSERT_NE(box, nullptr) << name;
            EXPECT_TRUE(client.contains(box->geometry())) << name;
            EXPECT_GT(box->verticalScrollBar()->maximum(), 0) << name;
            EXPECT_GE(box->viewport()->height(),
                      box->fontMetrics().height() + 2 * box->document()->documentMargin())
                << name;
        }
        // The picture buttons lie inside the window with a margin to its edges.
        for (const char* name : {"cmdPrev", "cmdMenu", "cmdNext", "cmdInfo", "cmdTrail"}) {
            const QRect button = child(name)->geometry();
            EXPECT_TRUE(client.adjusted(4, 4, -4, -4).contains(button)) << name;
        }
    }
}

TEST_F(OneDiscLayoutTest, ACastThatFitsItsLinesDoesNotScroll) {
    // Shown first: three or four lines of cast, well within the room above the award picture.
    QStringList cast;
    for (int i = 0; i < 9; ++i) cast << QStringLiteral("Gregory Peggy Yardley %1").arg(i);
    addDisc(QStringLiteral("Aardvark"), 1990, QStringLiteral("stars"),
            QStringLiteral("'%1'").arg(cast.join(QStringLiteral(", "))));
    for (QScreen* screen : QGuiApplication::screens()) {
        SCOPED_TRACE(screen->name().toStdString());
        ASSERT_NO_FATAL_FAILURE(showOn(screen));
        const auto* box = qobject_cast<const QPlainTextEdit*>(child("tStar2"));
        ASSERT_NE(box, nullptr);
        ASSERT_EQ(box->toPlainText(), cast.join(QStringLiteral(", ")));
        EXPECT_EQ(box->verticalScrollBar()->maximum(), 0);
        EXPECT_TRUE(box->toolTip().isEmpty());
    }
}

}  // namespace
