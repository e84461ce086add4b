/*
 * Tests ThumbPager, which pages a catalogue's discs ten cells at a time. Each test adds discs
 * through the catalogue fixture, then calls open() to build a pager over the opened catalogue. It
 * then drives the pager with EnterView, NextDVD/PrevDVD, FillThumbPage, ShowFirst/ShowLast and
 * ResolveThumbId. Each result is checked through the shown cells, the highlighted index, the
 * step's pageChanged and highlight flags, the recordset cursor and the caption in the shared
 * ShownSelection. addDiscs must run before open(), because open() reads the catalogue as it
 * stands.
 */
#include "cataloguefixture.h"

#include "mainwin/discview.h"
#include "mainwin/thumbs/thumbpager.h"
#include "shell/settingnames.h"
#include "shell/settings.h"
#include "store/recordset.h"

#include <memory>
#include <numeric>
#include <vector>

using namespace thumbs;

namespace {

// Disc numbers, in page order.
std::vector<int> Discs(int from, int to) {
    // Inclusive run of disc numbers, e.g. Discs(11, 20) gives the ten numbers 11 to 20.
    std::vector<int> discs(static_cast<size_t>(to - from + 1));
    std::iota(discs.begin(), discs.end(), from);
    return discs;
}
// Joins two runs to describe a page that wraps past the last disc, e.g. Discs(21, 25, 1, 5) is
// 21..25 followed by 1..5.
std::vector<int> Discs(int from, int to, int thenFrom, int thenTo) {
    std::vector<int> discs = Discs(from, to);
    for (int d : Discs(thenFrom, thenTo)) discs.push_back(d);
    return discs;
}

class ThumbPagerTest : public CatalogueFixture {
protected:
    // Discs titled "Disc 01", "Disc 02", ... so that title order is number order.
    void addDiscs(int count) {
        // Zero-padded numbers make text order match number order up to 99; disc n gets year 1950 +
        // n and its id lands in m_ids[n - 1].
        for (int n = 1; n <= count; ++n)
            m_ids.push_back(
                addDisc(QStringLiteral("Disc %1").arg(n, 2, 10, QLatin1Char('0')), 1950 + n));
    }
    // The caption starts at "(0)" on purpose: tests check that the pager rewrites the count to the
    // real number of discs.
    void open() {
        OpenCatalogue(m_catalogue);
        ASSERT_TRUE(m_catalogue.isAvailable());
        m_pager = std::make_unique<ThumbPager>(m_catalogue);
        m_texts = {Selection::CompleteList(), QStringLiteral("Shelvio:   Complete List   (0)")};
    }
    // Disc numbers are 1-based, so disc 1 is m_ids[0]; the id is compared as text because cells
    // hold it as a string.
    QString idOf(int disc) const { return QString::number(m_ids[static_cast<size_t>(disc - 1)]); }

    // The discs of the shown cells, in cell order; every hidden cell must also be cleared
    // and come after the shown ones.
    std::vector<int> page() const {
        std::vector<int> discs;
        // Set by the first hidden cell; any shown cell after it fails the test, so shown cells
        // must form an unbroken run from cell 0.
        bool hiddenSeen = false;
        for (const ThumbCell& cell : m_pager->cells()) {
            if (!cell.shown) {
                hiddenSeen = true;
                EXPECT_TRUE(cell.caption.isEmpty() && cell.id.isEmpty() && cell.toolTip.isEmpty())
                    << "a hidden cell keeps " << qPrintable(cell.caption);
                continue;
            }
            EXPECT_FALSE(hiddenSeen) << "shown cell after a hidden one";
            // mid(5) skips "Disc " and toInt reads the number, so this only works for captions
            // that are the bare title; "Disc 01 - 1951" would parse as 0.
            discs.push_back(cell.caption.mid(5).toInt());
            EXPECT_EQ(cell.id, idOf(discs.back()));
        }
        return discs;
    }

    // Ids in the order addDiscs created them, indexed by disc number minus one.
    std::vector<qint64> m_ids;
    std::unique_ptr<ThumbPager> m_pager;
    // Selection and caption passed to every pager call; the pager updates both.
    ShownSelection m_texts;
};

// One move of the view and what it must show afterwards.
enum class Action { PageDown, PageUp, Right, Left, Down, Up };
// One expected state after a move: cells shown, highlighted index, whether the page was refilled
// and the recordset position.
struct Move {
    Action action;
    std::vector<int> page;
    int index;
    bool pageChanged;
    qint64 cursor;  // AbsolutePosition afterwards
};

// Forward keys go to NextDVD and backward keys to PrevDVD, each with its key code, so one pager
// method handles the page, row and cell steps for its direction.
ThumbStep Apply(ThumbPager& pager, Action action, ShownSelection& texts) {
    switch (action) {
        case Action::PageDown:
            return pager.NextDVD(KeyPageDown, texts);
        case Action::PageUp:
            return pager.PrevDVD(KeyPageUp, texts);
        case Action::Right:
            return pager.NextDVD(KeyRight, texts);
        case Action::Left:
            return pager.PrevDVD(KeyLeft, texts);
        case Action::Down:
            return pager.NextDVD(KeyDown, texts);
        case Action::Up:
            return pager.PrevDVD(KeyUp, texts);
    }
    // Reached only for a value outside the enum; returns a default step.
    return {};
}

struct PagingCase {
    int discs;
    int startIndex;  // the cell highlighted before the moves
    std::vector<Move> moves;
};

class ThumbPagingTest : public ThumbPagerTest, public ::testing::WithParamInterface<PagingCase> {};

// Entering at disc 1 always shows discs 1 to min(discs, 10); the start index is then set directly
// so each case can begin from any cell.
TEST_P(ThumbPagingTest, PagesThroughTheSelection) {
    const PagingCase& c = GetParam();
    addDiscs(c.discs);
    open();
    ThumbStep entered = m_pager->EnterView(idOf(1), m_texts);
    ASSERT_TRUE(entered.status.isOk());
    EXPECT_EQ(page(), Discs(1, std::min(c.discs, 10)));
    m_pager->Highlight(c.startIndex);
    for (size_t i = 0; i < c.moves.size(); ++i) {
        const Move& move = c.moves[i];
        SCOPED_TRACE(testing::Message() << "move " << i);
        const ThumbStep step = Apply(*m_pager, move.action, m_texts);
        ASSERT_TRUE(step.status.isOk()) << qPrintable(step.status.error().description);
        EXPECT_EQ(page(), move.page);
        EXPECT_EQ(m_pager->index(), move.index);
        EXPECT_EQ(step.pageChanged, move.pageChanged);
        EXPECT_EQ(m_pager->recordset().AbsolutePosition(), move.cursor);
        // The highlighted disc is checked only when the step reports a highlight, since thumbId
        // need not change otherwise.
        if (step.highlight) {
            EXPECT_EQ(m_pager->thumbId(), m_pager->cell(move.index).id);
        }
    }
    EXPECT_EQ(m_texts.caption, QStringLiteral("Shelvio:   Complete List   (%1)").arg(c.discs));
}

// With 25 discs the cursor ends just past the page's last disc: page 11..20 leaves it at 21, the
// wrapped page 21..25,1..5 leaves it at 6, and 16..25 leaves it at EOF. PageDown lands on cell 0
// and PageUp on cell 9. With one full page of 10, paging forward refills nothing, so pageChanged
// is false. With 7 discs, Left from cell 0 refills and lands on empty cell 9, and moves between
// empty cells refill nothing.
INSTANTIATE_TEST_SUITE_P(Pages, ThumbPagingTest,
                         ::testing::Values(
                             // The page wraps round the end of the selection both ways.
                             PagingCase{25,
                                        0,
                                        {{Action::PageDown, Discs(11, 20), 0, true, 21},
                                         {Action::PageDown, Discs(21, 25, 1, 5), 0, true, 6},
                                         {Action::PageUp, Discs(11, 20), 9, true, 21},
                                         {Action::PageUp, Discs(1, 10), 9, true, 11},
                                         {Action::PageUp, Discs(16, 25), 9, true, kPositionEOF},
                                         {Action::PageUp, Discs(6, 15), 9, true, 16}}},
                             // A page that ends on the last disc leaves the cursor past the end.
                             PagingCase{20,
                                        0,
                                        {{Action::PageDown, Discs(11, 20), 0, true, kPositionEOF},
                                         {Action::PageUp, Discs(1, 10), 9, true, 11},
                                         {Action::PageDown, Discs(11, 20), 0, true, kPositionEOF},
                                         {Action::PageDown, Discs(1, 10), 0, true, 11}}},
                             // One full page: paging forward and stepping off cell 9 leave it as it
                             // is; paging back fills it again.
                             PagingCase{10,
                                        5,
                                        {{Action::PageDown, Discs(1, 10), 0, false, kPositionEOF},
                                         {Action::Left, Discs(1, 10), 9, true, kPositionEOF},
                                         {Action::Right, Discs(1, 10), 0, false, kPositionEOF},
                                         {Action::PageUp, Discs(1, 10), 9, true, kPositionEOF}}},
                             // A short page: the highlight walks through the three empty cells and
                             // wraps to cell 0 of the same page.
                             PagingCase{7,
                                        6,
                                        {{Action::PageDown, Discs(1, 7), 0, false, kPositionEOF},
                                         {Action::Left, Discs(1, 7), 9, true, kPositionEOF},
                                         {Action::Left, Discs(1, 7), 8, false, kPositionEOF},
                                         {Action::Right, Discs(1, 7), 9, false, kPositionEOF},
                                         {Action::Right, Discs(1, 7), 0, false, kPositionEOF},
                                         {Action::PageUp, Discs(1, 7), 9, true, kPositionEOF}}}));

// Arrow keys from the first page of 25 discs.
struct ArrowCase {
    int from;
    Action action;
    std::vector<int> page;
    int index;
};

// Each case starts on the first page of 25 discs with one cell highlighted and makes a single
// arrow move.
class ThumbArrowTest : public ThumbPagerTest, public ::testing::WithParamInterface<ArrowCase> {};

TEST_P(ThumbArrowTest, MovesTheHighlightAndTurnsThePageAtTheEdges) {
    const ArrowCase& c = GetParam();
    addDiscs(25);
    open();
    ASSERT_TRUE(m_pager->EnterView(idOf(1), m_texts).status.isOk());
    m_pager->Highlight(c.from);
    const ThumbStep step = Apply(*m_pager, c.action, m_texts);
    ASSERT_TRUE(step.status.isOk());
    EXPECT_TRUE(step.highlight);
    // A page other than 1..10 means the move crossed a page edge, so pageChanged must be set
    // exactly then.
    EXPECT_EQ(step.pageChanged, c.page != Discs(1, 10));
    EXPECT_EQ(page(), c.page);
    EXPECT_EQ(m_pager->index(), c.index);
    EXPECT_EQ(m_pager->thumbId(), idOf(c.page[static_cast<size_t>(c.index)]));
}

// Rows are five cells long. Down from cell 7 passes the end, so the page turns to 11..20 and lands
// on cell 7 + 5 - 10 = 2. Up from cell 2 wraps back to the last page 16..25 at cell 2 - 5 + 10 =
// 7. Moves inside the page keep 1..10.
INSTANTIATE_TEST_SUITE_P(Arrows, ThumbArrowTest,
                         ::testing::Values(ArrowCase{9, Action::Right, Discs(11, 20), 0},
                                           ArrowCase{7, Action::Down, Discs(11, 20), 2},
                                           ArrowCase{0, Action::Left, Discs(16, 25), 9},
                                           ArrowCase{2, Action::Up, Discs(16, 25), 7},
                                           ArrowCase{4, Action::Right, Discs(1, 10), 5},
                                           ArrowCase{5, Action::Left, Discs(1, 10), 4},
                                           ArrowCase{2, Action::Down, Discs(1, 10), 7},
                                           ArrowCase{7, Action::Up, Discs(1, 10), 2}));

// Disc 14 opens cell 0 of a page starting at 14, even though 14 is not on a ten-disc boundary.
TEST_F(ThumbPagerTest, EnteringStartsThePageAtTheShownDisc) {
    addDiscs(30);
    open();
    ThumbStep step = m_pager->EnterView(idOf(14), m_texts);
    ASSERT_TRUE(step.status.isOk());
    EXPECT_TRUE(step.pageChanged);
    EXPECT_TRUE(step.highlight);
    EXPECT_EQ(page(), Discs(14, 23));
    EXPECT_EQ(m_pager->index(), 0);
    EXPECT_EQ(m_pager->thumbId(), idOf(14));
    EXPECT_EQ(m_texts.caption, QStringLiteral("Shelvio:   Complete List   (30)"));

    // A disc outside the selection starts at the first disc.
    m_texts.selection = Selection(QStringLiteral("Shelvio:   After 1960"),
                                  {QStringLiteral("year > ?"), {1960}}, {SortKey::Title});
    // Only discs 11 to 30 have a year after 1960, so disc 3 (1953) is not in the selection and the
    // page starts at the selection's first disc, 11.
    ASSERT_TRUE(m_pager->EnterView(idOf(3), m_texts).status.isOk());
    EXPECT_EQ(page(), Discs(11, 20));
}

TEST_F(ThumbPagerTest, ASmallSelectionAlwaysStartsAtTheFirstDisc) {
    addDiscs(8);
    open();
    // The earlier index 4 must not survive: with eight discs the page starts at disc 1 and cell 0,
    // whichever disc is shown.
    m_pager->setIndex(4);
    ASSERT_TRUE(m_pager->EnterView(idOf(5), m_texts).status.isOk());
    EXPECT_EQ(page(), Discs(1, 8));
    EXPECT_EQ(m_pager->index(), 0);
    EXPECT_EQ(m_pager->thumbId(), idOf(1));
}

TEST_F(ThumbPagerTest, ComingBackOnTheSameDiscKeepsThePage) {
    addDiscs(30);
    open();
    ASSERT_TRUE(m_pager->EnterView(idOf(14), m_texts).status.isOk());
    // Cell 3 of the page starting at 14 holds disc 17.
    m_pager->Highlight(3);  // disc 17
    // Renames disc 18 directly in the database, behind the pager, so a re-read would move it to
    // the end of the title order.
    runRaw(QStringLiteral("UPDATE dvd SET title = 'Disc 99' WHERE id = %1").arg(idOf(18)));

    // Coming back on the highlighted disc keeps the cached cells and index, so the old title of
    // disc 18 still shows.
    ThumbStep step = m_pager->EnterView(idOf(17), m_texts);
    ASSERT_TRUE(step.status.isOk());
    EXPECT_FALSE(step.pageChanged);
    EXPECT_TRUE(step.highlight);
    EXPECT_EQ(m_pager->index(), 3);
    EXPECT_EQ(page(), Discs(14, 23));  // still the old title: the cells were not read again

    // Another disc opens the selection again and reads the new title.
    ASSERT_TRUE(m_pager->EnterView(idOf(16), m_texts).status.isOk());
    // After the re-read, disc 18 sorts last as "Disc 99", so cell 1 is disc 17, cell 2 is disc 19
    // and cell 9 is disc 26.
    EXPECT_EQ(m_pager->cell(1).caption, QStringLiteral("Disc 17"));
    EXPECT_EQ(m_pager->cell(9).caption, QStringLiteral("Disc 26"));
    EXPECT_EQ(m_pager->index(), 0);
}

TEST_F(ThumbPagerTest, CellsShowTitleYearToolTipAndCover) {
    // 26 bytes starting with a JPEG header; the cover is stored and returned as raw bytes, never
    // decoded.
    const QByteArray jpeg("\xFF\xD8\xFF\xE0 not really a picture", 26);
    const qint64 heat =
        addDisc(QStringLiteral("  Heat & Dust "), 1983, QStringLiteral("genre, libid"),
                QStringLiteral("'~Drama~Romance', 'A-7'"));
    setCover(heat, jpeg);
    const qint64 alien =
        addDisc(QStringLiteral("Alien"), 1979, QStringLiteral("genre"), QStringLiteral("'Horror'"));
    open();
    // The Tip setting picks which column fills each cell's tool tip.
    WriteSetting(setting::Tip, QStringLiteral("Genre"));

    const Selection byYear(QStringLiteral("Shelvio:   By Year"), {}, {SortKey::Year});
    // Sorting by year puts Alien (1979) first and adds " - year" to each caption; the stored
    // title's outer spaces are trimmed.
    ThumbStep step = m_pager->FillThumbPage(true, byYear, m_texts);
    ASSERT_TRUE(step.status.isOk());
    EXPECT_EQ(m_texts.selection, byYear);
    EXPECT_EQ(m_texts.caption, QStringLiteral("Shelvio:   By Year   (2)"));
    EXPECT_EQ(m_pager->cell(0).caption, QStringLiteral("Alien - 1979"));
    EXPECT_EQ(m_pager->cell(0).id, QString::number(alien));
    EXPECT_TRUE(m_pager->cell(0).cover.isEmpty());
    EXPECT_EQ(m_pager->cell(1).caption, QStringLiteral("Heat & Dust - 1983"));
    EXPECT_EQ(m_pager->cell(1).id, QString::number(heat));
    // The stored genre "~Drama~Romance" shows with each "~" turned into ", ".
    EXPECT_EQ(m_pager->cell(1).toolTip, QStringLiteral(", Drama, Romance"));
    EXPECT_EQ(m_pager->cell(1).cover, jpeg);
    // Only two discs match, so cells from 2 on are hidden and cleared.
    EXPECT_FALSE(m_pager->cell(2).shown);

    WriteSetting(setting::Tip, QStringLiteral("Library ID"));
    ASSERT_TRUE(m_pager
                    ->FillThumbPage(true,
                                    Selection(QStringLiteral("Shelvio:   By Title"), {},
                                              {SortKey::Title, SortKey::Year}),
                                    m_texts)
                    .status.isOk());
    // The stored title begins with spaces, so it sorts first.
    EXPECT_EQ(m_pager->cell(0).caption, QStringLiteral("Heat & Dust"));
    // The Library ID tip reads the libid column, here "A-7".
    EXPECT_EQ(m_pager->cell(0).toolTip, QStringLiteral("A-7"));

    // Only the order counts: a searched text that reads like one changes nothing.
    ASSERT_TRUE(m_pager
                    ->FillThumbPage(true,
                                    Selection(QStringLiteral("Shelvio:   Search"),
                                              {QStringLiteral("title <> ?"),
                                               {QStringLiteral("x' ORDER BY year")}},
                                              {SortKey::Title}),
                                    m_texts)
                    .status.isOk());
    // The searched text is bound as a value, not added to the query, so the order stays by title:
    // "  Heat & Dust" first, Alien second.
    EXPECT_EQ(m_pager->cell(1).caption, QStringLiteral("Alien"));
}

TEST_F(ThumbPagerTest, AnEmptyOrFailedSelectionLeavesThePageButTakesTheStatement) {
    addDiscs(12);
    open();
    ASSERT_TRUE(m_pager->EnterView(idOf(1), m_texts).status.isOk());

    const Selection none(QStringLiteral("Shelvio:   None"), {QStringLiteral("year = 1800"), {}},
                         {});
    // A selection that matches no disc is not an error: the statement is kept, but the caption
    // count and the page of 12 discs stay as they were.
    ThumbStep step = m_pager->FillThumbPage(true, none, m_texts);
    EXPECT_TRUE(step.status.isOk());
    EXPECT_FALSE(step.pageChanged);
    EXPECT_EQ(m_texts.selection, none);
    EXPECT_EQ(m_texts.caption, QStringLiteral("Shelvio:   Complete List   (12)"));
    EXPECT_EQ(page(), Discs(1, 10));

    // The extra argument makes the query fail; the selection is still stored while the page stays.
    const Selection broken(QStringLiteral("Shelvio:   Broken"), {}, {}, QStringLiteral("nowhere"));
    step = m_pager->FillThumbPage(true, broken, m_texts);
    EXPECT_FALSE(step.status.isOk());
    EXPECT_EQ(m_texts.selection, broken);
    EXPECT_EQ(page(), Discs(1, 10));

    // Paging after the failure reports it and leaves the page alone.
    step = m_pager->PrevDVD(KeyPageUp, m_texts);
    EXPECT_FALSE(step.status.isOk());
    EXPECT_FALSE(step.highlight);
    EXPECT_EQ(page(), Discs(1, 10));
}

// The type-ahead search places the cursor itself and fills from there.
TEST_F(ThumbPagerTest, APageFromPartWayWrapsOnlyInALargerSelection) {
    addDiscs(11);
    open();
    ASSERT_TRUE(m_pager->EnterView(idOf(1), m_texts).status.isOk());
    // Places the recordset cursor on disc 5; the overload without a selection fills from the
    // cursor as it stands.
    ASSERT_TRUE(m_pager->recordset().Find(QStringLiteral("id = ") + idOf(5)).isOk());
    ASSERT_TRUE(m_pager->FillThumbPage(true, m_texts).status.isOk());
    // Eleven discs are more than a page, so filling from disc 5 runs to 11 and wraps to 1..3.
    EXPECT_EQ(page(), Discs(5, 11, 1, 3));

    // Ten discs: the rest of the page stays empty.
    runRaw(QStringLiteral("DELETE FROM dvd WHERE id = ") + idOf(11));
    // The caption is reset without a count, so the refill must append "(10)".
    m_texts.caption = QStringLiteral("Shelvio:   Complete List");
    ASSERT_TRUE(m_pager->FillThumbPage(true, Selection::CompleteList(), m_texts).status.isOk());
    EXPECT_EQ(m_texts.caption, QStringLiteral("Shelvio:   Complete List   (10)"));
    ASSERT_TRUE(m_pager->recordset().Find(QStringLiteral("id = ") + idOf(5)).isOk());
    ASSERT_TRUE(m_pager->FillThumbPage(true, m_texts).status.isOk());
    // With exactly ten discs, filling from disc 5 stops at disc 10 and leaves cells 6 to 9 empty
    // instead of wrapping.
    EXPECT_EQ(page(), Discs(5, 10));
}

TEST_F(ThumbPagerTest, FirstAndLastPagesKeepTheHighlightedCell) {
    addDiscs(25);
    open();
    ASSERT_TRUE(m_pager->EnterView(idOf(1), m_texts).status.isOk());
    m_pager->Highlight(4);
    // A wrong count that ShowLast must correct to 25.
    m_texts.caption = QStringLiteral("Shelvio:   Complete List   (99)");

    // The highlight stays on the fifth cell and names the disc the new page shows there,
    // in remote-control mode or not.
    for (const char* remote : {"", "1"}) {
        // The same results are expected with the Remote setting empty and set to "1".
        WriteSetting(setting::Remote, QString::fromLatin1(remote));
        // The last full page is 16..25, so cell 4 holds disc 20; ShowFirst then puts disc 5 in
        // that cell.
        ThumbStep step = m_pager->ShowLast(m_texts);
        ASSERT_TRUE(step.status.isOk());
        EXPECT_EQ(page(), Discs(16, 25));
        EXPECT_EQ(m_pager->index(), 4);
        EXPECT_TRUE(step.highlight);
        EXPECT_EQ(m_pager->thumbId(), idOf(20));
        EXPECT_EQ(m_texts.caption, QStringLiteral("Shelvio:   Complete List   (25)"));

        step = m_pager->ShowFirst(m_texts);
        ASSERT_TRUE(step.status.isOk());
        EXPECT_EQ(page(), Discs(1, 10));
        EXPECT_TRUE(step.highlight);
        EXPECT_EQ(m_pager->index(), 4);
        EXPECT_EQ(m_pager->thumbId(), idOf(5));
    }
}

TEST_F(ThumbPagerTest, TheLastPageOfAShortSelectionIsItsOnlyPage) {
    addDiscs(7);
    open();
    ASSERT_TRUE(m_pager->EnterView(idOf(1), m_texts).status.isOk());
    // Seven discs make a single short page, so the last page is 1..7, not a page ending on disc 7
    // with earlier discs wrapped in.
    ASSERT_TRUE(m_pager->ShowLast(m_texts).status.isOk());
    EXPECT_EQ(page(), Discs(1, 7));
}

TEST_F(ThumbPagerTest, TheNormalViewOpensOnThePickedDisc) {
    addDiscs(7);
    open();
    // Filling the page alone highlights nothing, so thumbId stays NoThumbPicked.
    ASSERT_TRUE(m_pager->FillThumbPage(true, Selection::CompleteList(), m_texts).status.isOk());
    // Nothing highlighted yet: the first cell's disc.
    EXPECT_EQ(m_pager->thumbId(), NoThumbPicked);
    // With no highlight, resolving gives the first cell's disc rather than the disc passed in.
    EXPECT_EQ(m_pager->ResolveThumbId(idOf(5)), idOf(1));

    m_pager->Highlight(3);
    // Cell 3 holds disc 4.
    EXPECT_EQ(m_pager->ResolveThumbId(idOf(5)), idOf(4));

    // An empty cell of the short page leaves the shown disc.
    m_pager->Highlight(8);
    EXPECT_EQ(m_pager->thumbId(), QString());
    // Resolving from an empty cell falls back to the disc passed in and stores it as thumbId.
    EXPECT_EQ(m_pager->ResolveThumbId(idOf(5)), idOf(5));
    EXPECT_EQ(m_pager->thumbId(), idOf(5));
}

}  // namespace
