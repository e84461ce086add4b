#include "cataloguefixture.h"

#include "mainwin/keys/typeahead.h"
#include "store/adoconnectionmgr.h"
#include "store/recordset.h"

namespace {

TEST(TypeAheadCriterion, BindsTheTextAndEscapesItsWildcards) {
    const QString criterion = QStringLiteral("title LIKE ? ESCAPE '!'");
    EXPECT_EQ(TypeAheadCriterion(QStringLiteral("TER")),
              (BoundSql{criterion, {QStringLiteral("TER%")}}));
    EXPECT_EQ(TypeAheadCriterion(QStringLiteral("O'B")),
              (BoundSql{criterion, {QStringLiteral("O'B%")}}));
    EXPECT_EQ(TypeAheadCriterion(QStringLiteral("1_0%!")),
              (BoundSql{criterion, {QStringLiteral("1!_0!%!!%")}}));
}

class TypeAheadFindTest : public CatalogueFixture {
protected:
    void SetUp() override {
        CatalogueFixture::SetUp();
        // Each title whose search text would also match, taken as a pattern, sorts
        // before the one it is meant to find.
        const char* titles[] = {
            "100 Men",    "100% Arabica", "A-Team",  "A_B Story",  "Alien",
            "Wow Wow",    "Wow! Wow",     "O'Brien", "Say \"Hi\"", "Tom & Jerry",
            "Terminator", "terra nova",   "Zorro",
        };
        for (const char* title : titles)
            m_ids[QString::fromUtf8(title)] = addDisc(QString::fromUtf8(title), 1990);
        m_connection.SetConnectionString(ConnectionStringFor(m_path));
        ASSERT_TRUE(m_connection.Open().isOk());
    }

    void open(Recordset& rs, const QString& order = QStringLiteral("title")) {
        ASSERT_TRUE(rs.Open(QStringLiteral("SELECT * FROM dvd ORDER BY ") + order, m_connection,
                            CursorType::Keyset)
                        .isOk());
    }

    std::map<QString, qint64> m_ids;
    Connection m_connection;
};

TEST_F(TypeAheadFindTest, TypedTextIsMatchedLetterForLetter) {
    const std::pair<const char*, const char*> cases[] = {
        {"100%", "100% Arabica"}, {"A_", "A_B Story"},      {"WOW!", "Wow! Wow"},
        {"O'", "O'Brien"},        {"SAY \"", "Say \"Hi\""}, {"TOM &", "Tom & Jerry"},
        {"TER", "Terminator"},    {"ALI", "Alien"},
    };
    Recordset rs;
    open(rs);
    for (const auto& [typed, title] : cases) {
        ASSERT_TRUE(rs.MoveLast().isOk());
        const Result<bool> found = TypeAheadFind(rs, QString::fromUtf8(typed), MainView::Normal);
        ASSERT_TRUE(found.isOk()) << typed << ": " << qPrintable(found.error().description);
        EXPECT_TRUE(*found) << typed;
        EXPECT_EQ(rs.Text(QStringLiteral("title")).toStdString(), title) << typed;
    }
}

TEST_F(TypeAheadFindTest, FindsInSelectionOrder) {
    Recordset rs;
    open(rs, QStringLiteral("title DESC"));
    ASSERT_TRUE(TypeAheadFind(rs, QStringLiteral("TER"), MainView::Normal).isOk());
    EXPECT_EQ(rs.Text(QStringLiteral("title")).toStdString(), "terra nova");
}

TEST_F(TypeAheadFindTest, NoMatchGoesBack) {
    Recordset rs;
    open(rs);
    // The normal view returns to the disc that was shown.
    ASSERT_TRUE(rs.Find(QStringLiteral("title = 'Zorro'")).isOk());
    const Result<bool> found = TypeAheadFind(rs, QStringLiteral("QZ"), MainView::Normal);
    ASSERT_TRUE(found.isOk());
    EXPECT_FALSE(*found);
    EXPECT_EQ(rs.Text(QStringLiteral("title")).toStdString(), "Zorro");
    // A "%" typed alone finds no title starting with it.
    ASSERT_TRUE(TypeAheadFind(rs, QStringLiteral("%"), MainView::Normal).isOk());
    EXPECT_EQ(rs.Text(QStringLiteral("title")).toStdString(), "Zorro");

    // The thumbnail view goes to the disc numbered ten below the current one.
    ASSERT_TRUE(rs.Find(QStringLiteral("title = 'Terminator'")).isOk());
    const qint64 terminator = m_ids[QStringLiteral("Terminator")];
    ASSERT_GT(terminator, 10);
    ASSERT_TRUE(TypeAheadFind(rs, QStringLiteral("QZ"), MainView::Thumbnail).isOk());
    EXPECT_EQ(rs.Value(QStringLiteral("id")).toLongLong(), terminator - 10);
}

TEST_F(TypeAheadFindTest, AnEmptySelectionStaysEmpty) {
    Recordset rs;
    ASSERT_TRUE(rs.Open(QStringLiteral("SELECT * FROM dvd WHERE year = 1850"), m_connection,
                        CursorType::Keyset)
                    .isOk());
    EXPECT_TRUE(TypeAheadFind(rs, QStringLiteral("A"), MainView::Normal).isOk());
    EXPECT_TRUE(rs.IsEOF());
}

}  // namespace
