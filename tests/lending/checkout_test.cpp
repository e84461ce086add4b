/*
 * Tests CheckOutIn on a shown main window holding three discs. It covers lending the shown disc
 * through the check-out dialog, taking a lent disc back with no dialog, working from the thumbnail
 * view and from a Currently Out selection, and showing a critical message while writing nothing
 * when the database refuses. Hooks fix today's date and show each dialog without blocking, so a
 * test can drive the dialog and have it closed afterwards. Results are read back from the history
 * table and from the out and outto columns of dvd.
 */
#include "mainwindowfixture.h"

#include "lending/ui/checkoutdialog.h"
#include "mainwin/selection/selection.h"
#include "shell/services.h"
#include "shell/ui/windowplacement.h"
#include "skins/colorfile.h"
#include "skins/skinstate.h"

#include <QApplication>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

// A fixed day for the hooks, so default and return dates are known: a return recorded today has
// chkin 2026-05-03.
const QDate kToday(2026, 5, 3);

class CheckOutTest : public MainWindowFixture {
protected:
    void SetUp() override {
        // The discs are added before the window is shown, so it opens on them with Alien as the
        // shown disc.
        CatalogueFixture::SetUp();
        m_alien = addDisc(QStringLiteral("Alien"), 1979);
        m_heat = addDisc(QStringLiteral("Heat"), 1995);
        m_zulu = addDisc(QStringLiteral("Zulu"), 1964);
        UseTestSkin();
        ASSERT_NO_FATAL_FAILURE(showMainWindow());
    }

    // Runs CheckOutIn on today; a dialog it opens is shown without blocking and handed to
    // `answer`, which closes it.
    int checkOutIn(const std::function<void(CheckOutDialog&)>& answer = {}) {
        // Counts the dialogs shown, so a result of 0 means CheckOutIn acted, or gave up, without
        // asking.
        int opened = 0;
        CheckOutInHooks hooks;
        hooks.today = [] { return kToday; };
        hooks.showDialog = [&](CheckOutDialog& dialog) {
            ++opened;
            dialog.show();
            if (answer) answer(dialog);
            // Rejects any dialog the answer left open, so none outlives the call.
            if (dialog.isVisible()) dialog.reject();
        };
        CheckOutIn(*m_main, m_catalogue, hooks);
        return opened;
    }
    // Lends the shown disc to `borrower` through the dialog's OK.
    void lendTo(const QString& borrower) {
        // Exactly one dialog must open, which holds only while the shown disc is not already lent.
        EXPECT_EQ(checkOutIn([&](CheckOutDialog& dialog) {
                      child<QLineEdit>(dialog, "txtTo")->setText(borrower);
                      child<QPushButton>(dialog, "cmdOK")->click();
                  }),
                  1);
    }
    template <typename T = QWidget>
    static T* child(QWidget& parent, const char* name) {
        // Looks the child up by object name; a missing child is recorded as a failure without
        // stopping the test.
        T* found = parent.findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    QString shownTitle() { return child<QLabel>(*m_main, "title")->text(); }
    QString bannerText() { return child<QLabel>(*m_main, "out")->text(); }
    QString loans() {
        // Gives one entry per loan in insertion order, as title|name|out|in|disc id, with - for an
        // open loan. An empty table gives an empty string rather than NULL.
        return queryRaw(QStringLiteral(
            "SELECT coalesce(group_concat(title || '|' || chkname || '|' || chkout || '|' || "
            "coalesce(chkin, '-') || '|' || dvdid, ';'), '') FROM "
            "(SELECT * FROM history ORDER BY id)"));
    }
    QString lent(qint64 id) {
        // Gives -|- when the disc is not lent, otherwise date|borrower.
        return queryRaw(
            QStringLiteral("SELECT coalesce(out, '-') || '|' || coalesce(outto, '-') FROM dvd "
                           "WHERE id = %1")
                .arg(id));
    }
    void lendRaw(qint64 id, const QString& title, const QString& borrower) {
        // Doubles single quotes so that a name with an apostrophe stays inside its SQL literal.
        const auto quoted = [](QString text) { return text.replace(u'\'', QStringLiteral("''")); };
        // arg(id) fills %1 first; the two-string arg then fills %2 with the borrower and %3 with
        // the title.
        runRaw(QStringLiteral("UPDATE dvd SET out = '2026-04-01', outto = '%2' WHERE id = %1;"
                              "INSERT INTO history (title, chkname, chkout, dvdid) "
                              "VALUES ('%3', '%2', '2026-04-01', %1)")
                   .arg(id)
                   .arg(quoted(borrower), quoted(title)));
    }

    qint64 m_alien = 0, m_heat = 0, m_zulu = 0;
};

TEST_F(CheckOutTest, TheDialogOpensOnTodayInTheSkinCentredOnTheMainWindow) {
    checkOutIn([&](CheckOutDialog& dialog) {
        EXPECT_EQ(dialog.objectName(), QStringLiteral("frmOut"));
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Check Out DVD"));
        EXPECT_TRUE(dialog.isModal());
        EXPECT_EQ(dialog.parentWidget(), m_main.get());
        // The fixed size is 4775 by 2700 twips, turned into pixels at the dialog's own DPI.
        const QSize designed(TwipsToPixels(4775, dialog.logicalDpiX()),
                             TwipsToPixels(2700, dialog.logicalDpiY()));
        EXPECT_EQ(dialog.minimumSize(), designed);
        EXPECT_EQ(dialog.maximumSize(), designed);
        EXPECT_FALSE(dialog.windowFlags() & Qt::WindowMaximizeButtonHint);
        EXPECT_FALSE(dialog.windowFlags() & Qt::WindowMinimizeButtonHint);
        // The dialog is centred on the main window to within two pixels, summed over both axes.
        EXPECT_LE((dialog.geometry().center() - m_main->geometry().center()).manhattanLength(), 2);

        EXPECT_EQ(child<QDateEdit>(dialog, "DTOut")->date(), kToday);
        const QColor heading = SkinColorToQColor(CurrentSkin().SkinHeadingColor);
        // Both labels take the skin's heading colour as their text colour.
        for (const auto& [name, text] : {std::pair{"lOut", "Checked Out:"}, {"lTo", "To:"}}) {
            QLabel* label = child<QLabel>(dialog, name);
            EXPECT_EQ(label->text(), QString::fromLatin1(text));
            EXPECT_EQ(label->palette().color(QPalette::WindowText), heading);
        }
        auto* to = child<QLineEdit>(dialog, "txtTo");
        EXPECT_TRUE(to->text().isEmpty());
        EXPECT_EQ(to->maxLength(), 50);
        EXPECT_EQ(child<QPushButton>(dialog, "cmdOK")->text(), QStringLiteral("&OK"));
        EXPECT_EQ(child<QPushButton>(dialog, "cmdCancel")->text(), QStringLiteral("&Cancel"));

        // The name box takes the focus whenever the dialog becomes active.
        child<QDateEdit>(dialog, "DTOut")->setFocus();
        QEvent activate(QEvent::WindowActivate);
        QApplication::sendEvent(&dialog, &activate);
        EXPECT_EQ(dialog.focusWidget(), to);
    });
    EXPECT_TRUE(services().messages.empty());
}

TEST_F(CheckOutTest, OkLendsTheDiscOnTheChosenDateAndShowsTheBanner) {
    ASSERT_FALSE(m_main->isCheckOutBannerShown());
    checkOutIn([&](CheckOutDialog& dialog) {
        // The chosen date, not today, becomes both chkout and the out column.
        child<QDateEdit>(dialog, "DTOut")->setDate(QDate(2026, 4, 30));
        child<QLineEdit>(dialog, "txtTo")->setText(QStringLiteral("Ann"));
        child<QPushButton>(dialog, "cmdOK")->click();
        EXPECT_FALSE(dialog.isVisible());
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
    });
    EXPECT_EQ(loans(), QStringLiteral("Alien (1979)|Ann|2026-04-30|-|%1").arg(m_alien));
    EXPECT_EQ(lent(m_alien), QStringLiteral("2026-04-30|Ann"));
    EXPECT_TRUE(m_main->isCheckOutBannerShown());
    EXPECT_TRUE(bannerText().contains(QStringLiteral("***CHECKED OUT***")));
    EXPECT_TRUE(bannerText().endsWith(QStringLiteral("To:    Ann")));
    EXPECT_EQ(shownTitle(), QStringLiteral("Alien"));
}

TEST_F(CheckOutTest, CancelWritesNothing) {
    checkOutIn([&](CheckOutDialog& dialog) {
        child<QLineEdit>(dialog, "txtTo")->setText(QStringLiteral("Ann"));
        child<QPushButton>(dialog, "cmdCancel")->click();
        EXPECT_FALSE(dialog.isVisible());
    });
    EXPECT_EQ(loans(), QString());
    EXPECT_EQ(lent(m_alien), QStringLiteral("-|-"));
    EXPECT_FALSE(m_main->isCheckOutBannerShown());
}

TEST_F(CheckOutTest, ALentDiscComesBackWithoutADialogAndLosesItsBanner) {
    lendTo(QStringLiteral("Ann"));
    ASSERT_TRUE(m_main->isCheckOutBannerShown());
    EXPECT_EQ(checkOutIn(), 0);
    EXPECT_FALSE(m_main->isCheckOutBannerShown());
    EXPECT_EQ(shownTitle(), QStringLiteral("Alien"));
    // The disc is lent and returned on the fixed day, so chkout and chkin are both 2026-05-03.
    EXPECT_EQ(loans(), QStringLiteral("Alien (1979)|Ann|2026-05-03|2026-05-03|%1").arg(m_alien));
    EXPECT_EQ(lent(m_alien), QStringLiteral("-|-"));
    EXPECT_TRUE(services().messages.empty());
}

TEST_F(CheckOutTest, FromTheThumbnailsTheChosenDiscIsLent) {
    m_main->ShowThumbView();
    ASSERT_TRUE(m_main->isThumbView());
    // Two steps right move the highlight from Alien past Heat.
    QTest::keyClick(m_main.get(), Qt::Key_Right);
    QTest::keyClick(m_main.get(), Qt::Key_Right);  // Zulu highlighted
    checkOutIn([&](CheckOutDialog& dialog) {
        // Inside the dialog, the window has already left the thumbnails for the chosen disc.
        EXPECT_FALSE(m_main->isThumbView());
        EXPECT_EQ(m_main->shownId(), QString::number(m_zulu));
        child<QLineEdit>(dialog, "txtTo")->setText(QStringLiteral("Bo"));
        child<QPushButton>(dialog, "cmdOK")->click();
    });
    EXPECT_EQ(loans(), QStringLiteral("Zulu (1964)|Bo|2026-05-03|-|%1").arg(m_zulu));
    EXPECT_EQ(lent(m_alien), QStringLiteral("-|-"));
    EXPECT_EQ(shownTitle(), QStringLiteral("Zulu"));
    EXPECT_TRUE(m_main->isCheckOutBannerShown());
}

TEST_F(CheckOutTest, ReturnedDiscsLeaveTheCurrentlyOutSelection) {
    lendRaw(m_heat, QStringLiteral("Heat (1995)"), QStringLiteral("Ann"));
    lendRaw(m_zulu, QStringLiteral("Zulu (1964)"), QStringLiteral("O'Hara"));
    // The selection is sorted by title, so Heat shows first; the count in the window title follows
    // each return.
    m_main->ShowDVD(Selection(QStringLiteral("Shelvio:   Currently Out"),
                              {QStringLiteral("id > 0  AND out IS NOT NULL"), {}},
                              {SortKey::Title}));
    ASSERT_EQ(m_main->windowTitle(), QStringLiteral("Shelvio:   Currently Out   (2)"));
    ASSERT_EQ(shownTitle(), QStringLiteral("Heat"));

    EXPECT_EQ(checkOutIn(), 0);
    EXPECT_EQ(m_main->windowTitle(), QStringLiteral("Shelvio:   Currently Out   (1)"));
    EXPECT_EQ(shownTitle(), QStringLiteral("Zulu"));
    EXPECT_TRUE(m_main->isCheckOutBannerShown());

    EXPECT_EQ(checkOutIn(), 0);
    // Returning the last disc empties the selection and leaves the recordset at EOF.
    EXPECT_EQ(m_catalogue.mainRecordset().RecordCount(), 0);
    EXPECT_TRUE(m_catalogue.mainRecordset().IsEOF());
    EXPECT_EQ(loans(), QStringLiteral("Heat (1995)|Ann|2026-04-01|2026-05-03|%1;"
                                      "Zulu (1964)|O'Hara|2026-04-01|2026-05-03|%2")
                           .arg(m_heat)
                           .arg(m_zulu));
    EXPECT_TRUE(services().messages.empty());
}

TEST_F(CheckOutTest, AFailureIsShownAndWritesNothing) {
    // A trigger that aborts any update of dvd, so recording the loan fails; the history table also
    // stays empty.
    runRaw(
        QStringLiteral("CREATE TRIGGER refuse BEFORE UPDATE ON dvd "
                       "BEGIN SELECT RAISE(ABORT, 'disc locked'); END"));
    // The dialog stays open on a loan it could not write.
    checkOutIn([&](CheckOutDialog& dialog) {
        child<QLineEdit>(dialog, "txtTo")->setText(QStringLiteral("Ann"));
        child<QPushButton>(dialog, "cmdOK")->click();
        EXPECT_TRUE(dialog.isVisible());
    });
    ASSERT_EQ(services().messages.size(), 1u);
    EXPECT_EQ(services().messages[0].icon, MessageIcon::Critical);
    EXPECT_TRUE(services().messages[0].text.contains(QStringLiteral("disc locked")));
    EXPECT_EQ(loans(), QString());
    EXPECT_FALSE(m_main->isCheckOutBannerShown());

    // Taking back a disc whose loan cannot be closed keeps it lent.
    runRaw(QStringLiteral("DROP TRIGGER refuse"));
    lendTo(QStringLiteral("Ann"));
    // With history gone, the open loan cannot be closed, so the return fails with a second
    // critical message and the disc stays lent.
    runRaw(QStringLiteral("DROP TABLE history"));
    EXPECT_EQ(checkOutIn(), 0);
    ASSERT_EQ(services().messages.size(), 2u);
    EXPECT_EQ(services().messages[1].icon, MessageIcon::Critical);
    EXPECT_EQ(lent(m_alien), QStringLiteral("2026-05-03|Ann"));
    EXPECT_TRUE(m_main->isCheckOutBannerShown());
}

TEST_F(CheckOutTest, AnEmptySelectionOpensNoDialog) {
    // No disc was released in 1800, so the selection is empty.
    m_main->ShowDVD(Selection(QStringLiteral("Shelvio:   Released in 1800"),
                              {QStringLiteral("year = 1800"), {}}, {}));
    EXPECT_EQ(checkOutIn(), 0);
    ASSERT_EQ(services().messages.size(), 1u);
    EXPECT_EQ(services().messages[0].icon, MessageIcon::Critical);
    EXPECT_EQ(loans(), QString());
}

}  // namespace
