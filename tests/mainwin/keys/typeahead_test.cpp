#include "cataloguefixture.h"

#include "mainwin/keys/typeahead.h"
#include "mainwin/selection/selection.h"
#include "store/adoconnectionmgr.h"
#include "store/recordset.h"

namespace {

class TypeAheadFindTest : public CatalogueFixture {
protected:
    void SetUp() override {
        CatalogueFixture::SetUp();
        // Each title whose search text would also match, taken as a pattern, sorts
        // before the one it is meant to find.
        const char* titles[] = {
            "100 Men",    "100% Arabica", "A-Team",  "A_B Story",  "Alien",
            "Wow Wow",    "Wow! Wow",     "O'Brien", "Say \"Hi\"", "Tom & Jerry",
            "Terminator", "terra nova",   "Zorro",   "Æon Flux",   "Éclair",
        };
        for (const char* title : titles)
            m_ids[QString::fromUtf8(title)] = addDisc(QString::fromUtf8(title), 1990);
        m_connection.SetConnectionString(ConnectionStringFor(m_path));
        ASSERT_TRUE(m_connection.Open().isOk());
    }

    void open(Recordset& rs, const Selection& selection) {
        ASSERT_TRUE(
            selection.open(rs, m_connection, CursorType::Keyset, LockType::ReadOnly).isOk());
    }

    Result<bool> find(Recordset& rs, const Selection& selection, const char* typed,
                      MainView view = MainView::Normal) {
        return TypeAheadFind(rs, selection, m_connection, QString::fromUtf8(typed), view);
    }

    std::map<QString, qint64> m_ids;
    Connection m_connection;
    Selection m_byTitle = Selection::CompleteList();
};

TEST_F(TypeAheadFindTest, TypedTextIsMatchedLetterForLetter) {
    const std::pair<const char*, const char*> cases[] = {
        {"100%", "100% Arabica"}, {"A_", "A_B Story"},      {"WOW!", "Wow! Wow"},
        {"O'", "O'Brien"},        {"SAY \"", "Say \"Hi\""}, {"TOM &", "Tom & Jerry"},
        {"TER", "Terminator"},    {"ALI", "Alien"},         {"æo", "Æon Flux"},
        {"éc", "Éclair"},
    };
    Recordset rs;
    open(rs, m_byTitle);
    for (const auto& [typed, title] : cases) {
        ASSERT_TRUE(rs.MoveLast().isOk());
        const Result<bool> found = find(rs, m_byTitle, typed);
        ASSERT_TRUE(found.isOk()) << typed << ": " << qPrintable(found.error().description);
        EXPECT_TRUE(*found) << typed;
        EXPECT_EQ(rs.Text(QStringLiteral("title")).toStdString(), title) << typed;
    }
    // Accents count: the key's range holds "Éclair" for "ec", the comparison does not.
    ASSERT_TRUE(rs.MoveFirst().isOk());
    EXPECT_FALSE(*find(rs, m_byTitle, "ec"));
}

TEST_F(TypeAheadFindTest, FindsInSelectionOrder) {
    // By year, "terra nova" comes before "Terminator".
    runRaw(QStringLiteral("UPDATE dvd SET year = 1980 WHERE title = 'terra nova'"));
    const Selection byYear(QStringLiteral("By year"), {}, {SortKey::Year, SortKey::Title});
    Recordset rs;
    open(rs, byYear);
    ASSERT_TRUE(find(rs, byYear, "TER").isOk());
    EXPECT_EQ(rs.Text(QStringLiteral("title")).toStdString(), "terra nova");
    // A selection's condition holds too.
    const Selection later(QStringLiteral("Later"), {QStringLiteral("year > ?"), {1985}},
                          {SortKey::Title});
    Recordset laterRows;
    open(laterRows, later);
    ASSERT_TRUE(find(laterRows, later, "TER").isOk());
    EXPECT_EQ(laterRows.Text(QStringLiteral("title")).toStdString(), "Terminator");
}

TEST_F(TypeAheadFindTest, NoMatchGoesBack) {
    Recordset rs;
    open(rs, m_byTitle);
    // The normal view returns to the disc that was shown.
    ASSERT_TRUE(rs.FindKey(m_ids[QStringLiteral("Zorro")]).isOk());
    const Result<bool> found = find(rs, m_byTitle, "QZ");
    ASSERT_TRUE(found.isOk());
    EXPECT_FALSE(*found);
    EXPECT_EQ(rs.Text(QStringLiteral("title")).toStdString(), "Zorro");
    // A "%" typed alone finds no title starting with it.
    ASSERT_TRUE(find(rs, m_byTitle, "%").isOk());
    EXPECT_EQ(rs.Text(QStringLiteral("title")).toStdString(), "Zorro");

    // The thumbnail view goes to the disc numbered ten below the current one.
    const qint64 terminator = m_ids[QStringLiteral("Terminator")];
    ASSERT_TRUE(rs.FindKey(terminator).isOk());
    ASSERT_GT(terminator, 10);
    ASSERT_TRUE(find(rs, m_byTitle, "QZ", MainView::Thumbnail).isOk());
    EXPECT_EQ(rs.Value(QStringLiteral("id")).toLongLong(), terminator - 10);
}

TEST_F(TypeAheadFindTest, AnEmptySelectionStaysEmpty) {
    const Selection none(QStringLiteral("None"), {QStringLiteral("year = 1850"), {}},
                         {SortKey::Title});
    Recordset rs;
    open(rs, none);
    EXPECT_TRUE(find(rs, none, "A").isOk());
    EXPECT_TRUE(rs.IsEOF());
}

TEST_F(TypeAheadFindTest, ADiscChangedSinceTheRowsWereOpenedIsStillFound) {
    Recordset rs;
    open(rs, m_byTitle);
    // Renamed after the rows were read: the index finds it, the rows hold it elsewhere.
    runRaw(QStringLiteral("UPDATE dvd SET title = 'Quasar' WHERE title = 'Zorro'"));
    ASSERT_TRUE(find(rs, m_byTitle, "QUA").isOk());
    EXPECT_EQ(rs.Value(QStringLiteral("id")).toLongLong(), m_ids[QStringLiteral("Zorro")]);
}

}  // namespace
