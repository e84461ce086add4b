/*
 * Checks that MainSelection keeps the selection last asked for even when it cannot be opened,
 * opens the catalogue's main result set through it, and calls the first handler for each selection
 * change and the second for each change of the shown disc.
 */
#include "cataloguefixture.h"

#include "mainwin/selection/mainselection.h"
#include "store/recordset.h"

#include <gtest/gtest.h>

namespace {

class MainSelectionTest : public CatalogueFixture {};

TEST_F(MainSelectionTest, HoldsTheSelectionOpenedOrNotAndTellsOfEveryChange) {
    const qint64 alien = addDisc(QStringLiteral("Alien"), 1979);
    addDisc(QStringLiteral("Heat"), 1995);
    OpenCatalogue(m_catalogue);
    ASSERT_TRUE(m_catalogue.isAvailable());
    MainSelection selection(m_catalogue);
    int selectionChanges = 0, discChanges = 0;
    // The first handler counts selection changes, the second counts changes of the shown disc.
    selection.setChangeHandlers([&] { ++selectionChanges; }, [&] { ++discChanges; });
    EXPECT_FALSE(selection.shownDisc().has_value());

    ASSERT_TRUE(selection.openMain(Selection::CompleteList()).isOk());
    EXPECT_EQ(selection.current(), Selection::CompleteList());
    Recordset& main = m_catalogue.mainRecordset();
    EXPECT_EQ(main.RecordCount(), 2);
    // The main result set can be changed in place.
    EXPECT_TRUE(main.Update(QStringLiteral("notes"), QStringLiteral("seen")).isOk());
    selection.setShownDisc(alien);
    EXPECT_EQ(selection.shownDisc(), alien);

    // A selection that cannot be opened is the current one all the same.
    const Selection broken(QStringLiteral("Shelvio:   Broken"), {}, {}, QStringLiteral("nowhere"));
    EXPECT_FALSE(selection.openMain(broken).isOk());
    EXPECT_EQ(selection.current(), broken);
    EXPECT_FALSE(main.IsOpen());
    // Two calls to openMain give two selection changes, one of which failed; one setShownDisc
    // gives one disc change.
    EXPECT_EQ(selectionChanges, 2);
    EXPECT_EQ(discChanges, 1);
}

}  // namespace
