#include "mainwindowfixture.h"

#include "shell/programfolder.h"
#include "skins/skinstate.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QFontMetrics>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QScreen>
#include <QTest>

// The thumbnail view at the sizes of the screens it is used on, on a catalogue of
// twenty-five discs with covers, very long titles and titles in other scripts.

namespace {

QByteArray CoverPicture(int n) {
    QImage picture(120, 170, QImage::Format_RGB32);
    picture.fill(QColor::fromHsv((n * 37) % 360, 160, 200));
    QPainter painter(&picture);
    painter.drawText(picture.rect(), Qt::AlignCenter, QString::number(n));
    painter.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "JPEG");
    return bytes;
}

// Titles sort in number order, so disc n stands in cell n - 1 of the first page.
QString Title(int n) {
    const QString number = QStringLiteral("Disc %1").arg(n, 2, 10, QLatin1Char('0'));
    switch (n) {
        case 2:
            return number + QStringLiteral(" A Very Long Title ") + QString(300, QLatin1Char('x'));
        case 4:
            return number +
                   QStringLiteral(" 七人の侍 (Shichinin no Samurai) 完全版 ディレクターズカット");
        case 6:
            return number + QStringLiteral(" Ο Θίασος και η μακρά διαδρομή της ελληνικής ιστορίας");
        case 8:
            return number + QStringLiteral(" الرسالة - النسخة الكاملة المرممة");
        case 9:
            return number + QStringLiteral(" Gypsy, Jumpy & Quippy: Descenders");
        default:
            return number;
    }
}

class ThumbFrameTest : public MainWindowFixture, public testing::WithParamInterface<QSize> {
protected:
    void SetUp() override {
        CatalogueFixture::SetUp();
        for (int n = 1; n <= 25; ++n) {
            const qint64 id = addDisc(Title(n), 1950 + n);
            if (n != 3) setCover(id, CoverPicture(n));  // one disc without a cover
        }
        UseTestSkin();
        ASSERT_NO_FATAL_FAILURE(showMainWindow());
        // The window fills the screen of the size under test.
        QScreen* screen = nullptr;
        for (QScreen* s : QGuiApplication::screens())
            if (s->geometry().size() == GetParam()) screen = s;
        ASSERT_NE(screen, nullptr) << "no screen of that size";
        m_main->setWindowState(Qt::WindowNoState);
        m_main->setGeometry(screen->availableGeometry());
        m_main->setWindowState(Qt::WindowMaximized);
        QApplication::processEvents();
        ASSERT_EQ(m_main->screen(), screen);
        ASSERT_EQ(m_main->frameGeometry().size(), GetParam());
        m_main->ShowThumbView();
        QApplication::processEvents();
        ASSERT_TRUE(m_main->isThumbView());
    }
    QLabel* label(const QString& name) {
        auto* found = m_main->findChild<QLabel*>(name);
        EXPECT_NE(found, nullptr) << qPrintable(name);
        return found;
    }
    QRect inWindow(const QWidget* w) { return QRect(w->mapTo(m_main.get(), QPoint()), w->size()); }
    QString ttitle() { return label(QStringLiteral("ttitle"))->text(); }
    // A label's whole text: its tool tip when its text is shortened.
    QString wholeText(const QString& name) {
        QLabel* shown = label(name);
        return shown->toolTip().isEmpty() ? shown->text() : shown->toolTip();
    }
};

// Whichever cell is highlighted, its enlarged picture covers no caption and no page
// button; every caption lies inside the window and shows its whole text or a shortened
// one with the whole text as its tool tip.
TEST_P(ThumbFrameTest, TheHighlightCoversNoCaptionAndEveryCaptionFits) {
    const QRect window = m_main->rect();
    std::vector<QWidget*> covered;
    for (const char* name : {"cmdPT", "cmdNT"}) {
        auto* button = m_main->findChild<QWidget*>(QString::fromLatin1(name));
        ASSERT_NE(button, nullptr) << name;
        covered.push_back(button);
    }
    for (int i = 0; i < 10; ++i) covered.push_back(label(QStringLiteral("lThumb%1").arg(i)));

    for (int i = 0; i < 10; ++i) {
        QLabel* caption = label(QStringLiteral("lThumb%1").arg(i));
        EXPECT_TRUE(window.contains(inWindow(caption))) << i;
        const QFontMetrics metrics(caption->font());
        EXPECT_GE(metrics.height(), 12) << "caption " << i << " is large enough to read";
        EXPECT_LE(metrics.height(), caption->height()) << i;
        EXPECT_LE(metrics.horizontalAdvance(caption->text()), caption->width()) << i;
        const QString full = Title(i + 1);
        if (caption->text() != full) {
            EXPECT_EQ(caption->toolTip(), full) << i;
        }
        // The pointer over the picture highlights it.
        QWidget* picture = label(QStringLiteral("iThumb%1").arg(i));
        QTest::mouseMove(picture, picture->rect().center());
        QApplication::processEvents();
        const QRect enlarged = inWindow(picture);
        EXPECT_GT(picture->width(), label(QStringLiteral("iThumb%1").arg((i + 1) % 10))->width());
        EXPECT_TRUE(window.contains(enlarged)) << i;
        for (QWidget* other : covered)
            EXPECT_FALSE(enlarged.intersects(inWindow(other)))
                << "picture " << i << " covers " << qPrintable(other->objectName());
        EXPECT_EQ(wholeText(QStringLiteral("ttitle")), full) << i;
    }
    // The long title is shortened, with the whole title as tool tip.
    EXPECT_EQ(label(QStringLiteral("lThumb1"))->toolTip(), Title(2));

    // The pictures use the height: little of the window stays empty under them.
    const QRect lowest = inWindow(label(QStringLiteral("iThumb5")));
    EXPECT_GT(lowest.bottom(), 0.85 * window.height());
}

// End then Home: the large caption names the disc highlighted on the page now shown.
TEST_P(ThumbFrameTest, TheLargeCaptionFollowsTheHighlightAcrossPages) {
    QTest::keyClick(m_main.get(), Qt::Key_Right);
    QTest::keyClick(m_main.get(), Qt::Key_Right);
    EXPECT_EQ(ttitle(), QStringLiteral("Disc 03"));
    QTest::keyClick(m_main.get(), Qt::Key_End);
    EXPECT_EQ(label(QStringLiteral("lThumb2"))->text(), QStringLiteral("Disc 18"));
    EXPECT_EQ(ttitle(), QStringLiteral("Disc 18"));
    QTest::keyClick(m_main.get(), Qt::Key_Home);
    EXPECT_EQ(ttitle(), QStringLiteral("Disc 03"));
    // Enter opens the disc the caption names.
    QTest::keyClick(m_main.get(), Qt::Key_End);
    QTest::keyClick(m_main.get(), Qt::Key_Return);
    EXPECT_EQ(label(QStringLiteral("title"))->text(), QStringLiteral("Disc 18"));
}

// A typed title starts the page at the disc found and highlights it; the large caption
// names it.
TEST_P(ThumbFrameTest, TypeAheadHighlightsTheDiscFound) {
    QTest::keyClick(m_main.get(), Qt::Key_Right);
    QTest::keyClick(m_main.get(), Qt::Key_Right);
    QTest::keyClick(m_main.get(), Qt::Key_End);
    ASSERT_EQ(ttitle(), QStringLiteral("Disc 18"));
    QTest::keyClick(m_main.get(), Qt::Key_D);
    EXPECT_EQ(label(QStringLiteral("lThumb0"))->text(), QStringLiteral("Disc 01"));
    EXPECT_EQ(ttitle(), QStringLiteral("Disc 01"));
    const QWidget* found = label(QStringLiteral("iThumb0"));
    EXPECT_GT(found->width(), label(QStringLiteral("iThumb1"))->width());
    QTest::keyClick(m_main.get(), Qt::Key_Return);
    EXPECT_EQ(label(QStringLiteral("title"))->text(), QStringLiteral("Disc 01"));
}

INSTANTIATE_TEST_SUITE_P(Screens, ThumbFrameTest,
                         testing::Values(QSize(1920, 1080), QSize(1280, 1024)),
                         [](const testing::TestParamInfo<QSize>& info) {
                             return std::to_string(info.param.width()) + "x" +
                                    std::to_string(info.param.height());
                         });

}  // namespace
