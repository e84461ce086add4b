// Titles with joined and accented letters, articles and digits, in the same order in every
// list of discs.
#include "mainwindowfixture.h"

#include "lending/historylist.h"
#include "mainwin/thumbs/thumbpager.h"
#include "mainwin/ui/dvdmenuwindow.h"
#include "store/recordset.h"

#include <QTreeView>

namespace {

// In catalogue order: letters file under the plain letters they are written with.
const char* const kOrdered[] = {
    "12 Angry Men", "2001: A Space Odyssey",
    "Abyss, The",   "Æon Flux",
    "Eclair",       "Éclair",
    "Eden",         "Łódź Stories",
    "Œdipus Rex",   "Ōkami",
    "Øresund",      "Straße",
    "The Matrix",   "zebra",
    "Zoë's Story",
};

QStringList expectedTitles() {
    QStringList titles;
    for (const char* title : kOrdered) titles << QString::fromUtf8(title);
    return titles;
}

class CatalogueOrderTest : public MainWindowFixture {
protected:
    void SetUp() override {
        CatalogueFixture::SetUp();
        // Added out of order, each lent once.
        const int order[] = {13, 3, 9, 0, 14, 6, 11, 1, 8, 4, 12, 2, 10, 5, 7};
        for (const int i : order) {
            const QString title = QString::fromUtf8(kOrdered[i]);
            const qint64 id = addDisc(title, 2000);
            runRaw(QStringLiteral("INSERT INTO history (title, chkname, chkout, chkin, dvdid) "
                                  "VALUES ('%1', 'Ann', '2026-01-01', '2026-01-02', %2)")
                       .arg(QString(title).replace(QLatin1Char('\''), QStringLiteral("''")))
                       .arg(id));
        }
        UseTestSkin();
        ASSERT_NO_FATAL_FAILURE(showMainWindow());
    }

    QString titleOf(const QString& id) {
        return queryRaw(QStringLiteral("SELECT title FROM dvd WHERE id = ") + id);
    }
};

TEST_F(CatalogueOrderTest, EveryListOfDiscsHasTheSameOrder) {
    const QStringList expected = expectedTitles();

    // The main window's selection, disc after disc.
    QStringList main;
    Recordset& rows = m_catalogue.mainRecordset();
    ASSERT_TRUE(rows.MoveFirst().isOk());
    while (!rows.IsEOF()) {
        main << rows.Text(QStringLiteral("title"));
        ASSERT_TRUE(rows.MoveNext().isOk());
    }
    EXPECT_EQ(main, expected);

    // The DVD menu's list.
    DvdMenuWindow menu(*m_main, m_catalogue, {});
    const QAbstractItemModel* model =
        menu.findChild<QTreeView*>(QStringLiteral("lstTitles"))->model();
    QStringList listed;
    for (int row = 0; row < model->rowCount(); ++row)
        listed << model->index(row, DvdMenuList::TitleColumn).data().toString();
    EXPECT_EQ(listed, expected);

    // The thumbnail view, page after page.
    thumbs::ThumbPager pager(m_catalogue);
    thumbs::ShownSelection shown;
    QStringList paged;
    thumbs::ThumbStep step = pager.FillThumbPage(true, Selection::CompleteList(), shown);
    // Fifteen discs: the second page wraps round to the first discs after the last.
    for (int page = 0; page < 2; ++page) {
        ASSERT_TRUE(step.status.isOk());
        for (const thumbs::ThumbCell& cell : pager.cells())
            if (cell.shown) paged << titleOf(cell.id);
        step = pager.FillThumbPage(true, shown);
    }
    EXPECT_EQ(paged.mid(0, expected.size()), expected) << qPrintable(paged.join(QLatin1Char('|')));

    // The lending history, sorted by title.
    HistoryList history;
    ASSERT_TRUE(history.load(m_catalogue.connection()).isOk());
    history.sort(history::TitleColumn);
    QStringList lent;
    for (int row = 0; row < history.rowCount(); ++row)
        lent << history.text(row, history::TitleColumn);
    EXPECT_EQ(lent, expected);
}

}  // namespace
