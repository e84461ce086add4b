// The entry form's TMDb lookup and its barcode box end to end: the real form, TMDb and
// UPCitemdb answered by one loopback site, the key given as a test run gives it.
#include "lookup/ui/onlinelookup.h"

#include "editor/ui/entryform.h"
#include "lookup/ui/tmdbresultswindow.h"
#include "mainwindowfixture.h"
#include "shell/secrets/secretstore.h"
#include "shell/settingnames.h"
#include "shell/settings.h"
#include "testpictures.h"
#include "webfixture.h"

#include <QBuffer>
#include <QComboBox>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include <ostream>

// googletest finds this overload by its argument type, so a failed comparison of QStrings prints
// the text in quotes rather than raw bytes.
static void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

namespace {

// Every JSON answer from the loopback site carries this content type, for TMDb and UPCitemdb
// alike.
const QByteArray kJson = "application/json;charset=utf-8";
// The Matrix's barcode as the UPCitemdb answer lists it, and one nobody lists.
const QString kMatrixBarcode = QStringLiteral("883929162901");
const QString kUnknownBarcode = QStringLiteral("012345678905");

// Reads a canned TMDb answer from the tmdb folder under the directory named by SHELVIO_TEST_DATA.
// A file that cannot be opened is recorded as a failure with its name, and the body comes back
// empty, so the test goes on to fail on what the form shows.
QByteArray tmdbAnswer(const char* name) {
    QFile file(qEnvironmentVariable("SHELVIO_TEST_DATA") + QStringLiteral("/tmdb/") +
               QLatin1StringView(name));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name;
    return file.readAll();
}

// Unlike tmdbAnswer, the folder here comes from the SHELVIO_UPC_DATA macro, fixed when the test is
// built, and not from the environment.
QByteArray upcAnswer(const char* name) {
    QFile file(QStringLiteral(SHELVIO_UPC_DATA "/") + QLatin1StringView(name));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name;
    return file.readAll();
}

// A film of the search, as TMDb would have it, under another id: the Matrix.
QByteArray matrixDetails() {
    // Both replacements are plain text and must match the file's exact spacing. If either misses,
    // the answer keeps id 348 or the Alien title, and the barcode test's checks on tmdbId 603 or
    // the title fail.
    QByteArray details = tmdbAnswer("movie_348.json");
    return details.replace("\"id\": 348", "\"id\": 603")
        .replace("\"title\": \"Alien\"", "\"title\": \"The Matrix\"");
}

// Whether a row of the results shows a poster (a row without one shows a blank).
bool hasPoster(const QTreeWidgetItem* row) {
    // The icon in column 1 is drawn at 34×51. A row without a poster gives a null image or a
    // transparent pixel at the centre, so only an opaque centre counts as a poster.
    const QImage icon = row->icon(1).pixmap(QSize(34, 51)).toImage();
    return !icon.isNull() && icon.pixelColor(icon.width() / 2, icon.height() / 2).alpha() > 0;
}

// Each test starts with a catalogue holding one disc and a TMDb key in the environment. One
// loopback site answers for TMDb and UPCitemdb, and an entry form is open. The results window is
// never left to a person: the installed runner records its rows and picks row m_pick itself.
class OnlineLookupTest : public MainWindowFixture {
protected:
    void SetUp() override {
        CatalogueFixture::SetUp();
        addDisc(QStringLiteral("Zulu"), 1964);
        // TearDown unsets this variable, so a test run afterwards finds no key unless it sets one
        // itself.
        qputenv(secrets::kTmdbKeyVariable, "0123456789abcdef0123456789abcdef");
        // No store answers in a test run: the key comes from the variable.
        secrets::InstallSecretBackend(secrets::KeychainBackend());
        // Both services' base addresses point at the loopback site, so m_site.requests() records
        // every path the lookup asks for.
        WriteSetting(setting::TmdbSite, m_site.siteUrl());
        WriteSetting(setting::UpcSite, m_site.siteUrl());
        WriteSetting(setting::LookupSource, QStringLiteral("TMDb"));
        // Every @SITE@ in the configuration answer is replaced with the loopback address, so the
        // poster addresses built from it come back to this site under /t/p/.
        m_site.answerPrefix(
            "/3/configuration",
            {.body = tmdbAnswer("configuration.json").replace("@SITE@", m_site.siteUrl().toUtf8()),
             .contentType = kJson});
        m_site.answerPrefix("/3/search/movie",
                            {.body = tmdbAnswer("search_alien.json"), .contentType = kJson});
        m_site.answerPrefix("/3/movie/348",
                            {.body = tmdbAnswer("movie_348.json"), .contentType = kJson});
        // Every poster request gets the same 200×300 dark cyan JPEG, whatever size or file the
        // path names.
        m_site.answerPrefix("/t/p/", {.body = JpegBytes(QSize(200, 300), Qt::darkCyan),
                                      .contentType = "image/jpeg"});
        // The runner replaces the window's own run. It loads the posters first, so hasPoster can
        // see them. It then records each row's column-1 text, with " +" appended when a poster
        // shows (for example "Alien (1979) +"), and confirms row m_pick. The runner it replaces is
        // kept so TearDown can put it back.
        m_previousRunner = SetTmdbResultsRunner([this](TmdbResultsWindow& window) {
            auto* list = window.findChild<QTreeWidget*>(QStringLiteral("lstTitles"));
            window.loadPosters();
            for (int i = 0; list && i < list->topLevelItemCount(); ++i)
                m_offered << list->topLevelItem(i)->text(1) + (hasPoster(list->topLevelItem(i))
                                                                   ? QStringLiteral(" +")
                                                                   : QString());
            list->setCurrentItem(list->topLevelItem(m_pick));
            window.goSelected();
        });
        UseTestSkin();
        ASSERT_NO_FATAL_FAILURE(showMainWindow());
        m_main->setEditMode(false);
        m_form = new EntryForm(*m_main, m_catalogue);
        m_form->show();
    }
    // The runner and the key are undone before the fixture tears down the window, so neither this
    // picker nor the key is left for the next test.
    void TearDown() override {
        SetTmdbResultsRunner(m_previousRunner);
        qunsetenv(secrets::kTmdbKeyVariable);
        MainWindowFixture::TearDown();
    }
    // Looks the named widget up among the form's children. A missing widget is recorded as a
    // failure and comes back null.
    template <typename T = QWidget>
    T* child(const char* name) {
        T* found = m_form->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    QString text(const char* box) { return child<QLineEdit>(box)->text(); }
    QString plain(const char* box) { return child<QPlainTextEdit>(box)->toPlainText(); }
    QStringList checkedGenres() {
        QStringList checked;
        auto* list = child<QListWidget>("lGenre");
        for (int i = 0; i < list->count(); ++i)
            if (list->item(i)->checkState() == Qt::Checked) checked << list->item(i)->text();
        return checked;
    }
    // Return in the barcode box starts the barcode lookup, so the digits are typed and Return is
    // pressed, as the user would do.
    void scan(const QString& digits) {
        child<QLineEdit>("txtBarcode")->setText(digits);
        QTest::keyClick(child("txtBarcode"), Qt::Key_Return);
    }
    // Collects the text of every message box requested through services() so far. An empty list
    // means no box was shown.
    QStringList messages() {
        QStringList texts;
        for (const MessageBoxRequest& m : services().messages) texts << m.text;
        return texts;
    }

    WebFixture m_site;
    EntryForm* m_form = nullptr;
    TmdbResultsRunner m_previousRunner;
    // This is the row index the runner confirms. No test here changes it from 0, the first row.
    int m_pick = 0;
    // The list stays empty when no results window is run, which is how the barcode test shows that
    // no choice was offered.
    QStringList m_offered;
};

TEST_F(OnlineLookupTest, TheFindButtonFillsTheFormFromTheFilmPickedByItsPoster) {
    EXPECT_EQ(child<QComboBox>("cbSource")->currentText(), QStringLiteral("TMDb"));
    child<QLineEdit>("txtTitle")->setText(QStringLiteral("alien"));
    child<QPushButton>("cmdFnd")->click();
    // The three rows come in the order of search_alien.json. The making-of row lacks " +", so it
    // got no poster, while both films got theirs.
    EXPECT_EQ(m_offered,
              QStringList({QStringLiteral("Alien (1979) +"), QStringLiteral("Alien: The Making Of"),
                           QStringLiteral("Aliens (1986) +")}));
    EXPECT_EQ(messages(), QStringList());
    EXPECT_EQ(text("txtTitle"), QStringLiteral("Alien"));
    EXPECT_EQ(text("txtYear"), QStringLiteral("1979"));
    EXPECT_EQ(text("txtRunTime"), QStringLiteral("117 min."));
    EXPECT_EQ(text("txtDir"), QStringLiteral("Ridley Scott"));
    // The cast in billing order.
    EXPECT_TRUE(plain("txtStar").startsWith(QStringLiteral("Sigourney Weaver, Tom Skerritt")))
        << plain("txtStar").toStdString();
    EXPECT_FALSE(plain("txtSynop").isEmpty());
    EXPECT_EQ(checkedGenres(),
              QStringList({QStringLiteral("Horror"), QStringLiteral("Science Fiction")}));
    EXPECT_TRUE(plain("txtNote").contains(QStringLiteral("TV Movie")));
    EXPECT_FALSE(child<QLabel>("cover")->pixmap().isNull());
    // Row 0 was confirmed, so the form keeps the id 348 from movie_348.json.
    EXPECT_EQ(m_form->references().tmdbId, 348);
    // The key went to TMDb, and only there.
    for (const WebRequest& request : m_site.requests())
        EXPECT_EQ(request.path.contains(QStringLiteral("api_key")),
                  request.path.startsWith(QStringLiteral("/3/")))
            << request.path.toStdString();
}

TEST_F(OnlineLookupTest, AScannedBarcodeFillsTheFormWithItsMediaAndIsAskedOnce) {
    // Only this exact query path answers the UPC lookup. The search answer is rewritten so that
    // its first hit becomes The Matrix of 1999, and the details answer gives id 603.
    m_site.answer(QStringLiteral("/prod/trial/lookup?upc=") + kMatrixBarcode,
                  {.body = upcAnswer("found.json"), .contentType = kJson});
    m_site.answerPrefix("/3/search/movie", {.body = tmdbAnswer("search_alien.json")
                                                        .replace("\"Alien\"", "\"The Matrix\"")
                                                        .replace("1979-05-25", "1999-03-30"),
                                            .contentType = kJson});
    m_site.answerPrefix("/3/movie/348", {.body = matrixDetails(), .contentType = kJson});
    scan(kMatrixBarcode);
    // "The Matrix (1999)" is plainly the film the shop lists: no list to pick from.
    EXPECT_EQ(m_offered, QStringList());
    EXPECT_EQ(messages(), QStringList());
    // The form stores the title with its article moved to the end.
    EXPECT_EQ(text("txtTitle"), QStringLiteral("Matrix, The"));
    // The Blu-Ray media comes from the UPC answer, since TMDb gives no media.
    EXPECT_EQ(child<QComboBox>("cbMedia")->currentText(), QStringLiteral("Blu-Ray"));
    EXPECT_FALSE(child<QLabel>("cover")->pixmap().isNull());
    const DiscRefs refs = m_form->references();
    EXPECT_EQ(refs.barcode, kMatrixBarcode);
    EXPECT_EQ(refs.tmdbId, 603);
    EXPECT_EQ(refs.media, QStringLiteral("Blu-Ray"));

    // The same barcode again asks neither UPCitemdb nor TMDb's search.
    const qsizetype asked = m_site.requests().size();
    child<QLineEdit>("txtTitle")->clear();
    scan(kMatrixBarcode);
    EXPECT_EQ(text("txtTitle"), QStringLiteral("Matrix, The"));
    // Only requests after the mark are checked. None may go to the UPC lookup under /prod/ or to
    // TMDb's search, while other requests are let through.
    for (qsizetype i = asked; i < m_site.requests().size(); ++i)
        EXPECT_FALSE(m_site.requests()[i].path.startsWith(QStringLiteral("/prod/")) ||
                     m_site.requests()[i].path.startsWith(QStringLiteral("/3/search/")))
            << m_site.requests()[i].path.toStdString();
}

TEST_F(OnlineLookupTest, AWrongBarcodeIsRefusedAtOnceAndAnUnknownOneKeepsTheBox) {
    // These digits differ from kMatrixBarcode only in the last digit. The check digit fails, so
    // the message comes before any request is made.
    scan(QStringLiteral("883929162902"));
    EXPECT_EQ(messages(),
              QStringList(QStringLiteral("The barcode 883929162902 has a wrong check digit.")));
    EXPECT_TRUE(m_site.requests().isEmpty());

    // The list is cleared so that the next check sees only the unknown barcode's message.
    services().messages.clear();
    m_site.answer(QStringLiteral("/prod/trial/lookup?upc=") + kUnknownBarcode,
                  {.body = upcAnswer("empty.json"), .contentType = kJson});
    scan(kUnknownBarcode);
    EXPECT_EQ(messages(), QStringList(QStringLiteral("No shop lists the barcode 012345678905: "
                                                     "type the title and look it up.")));
    // The digits stay in the box and the title stays empty, so the user can type the title and
    // search on.
    EXPECT_EQ(text("txtBarcode"), kUnknownBarcode);
    EXPECT_EQ(text("txtTitle"), QString());
}

TEST_F(OnlineLookupTest, WithoutAKeyTheBarcodeStillGivesTheShopsTitle) {
    // The backend is installed again after the variable is gone, so from here on the lookup finds
    // no key.
    qunsetenv(secrets::kTmdbKeyVariable);
    secrets::InstallSecretBackend(secrets::KeychainBackend());
    m_site.answer(QStringLiteral("/prod/trial/lookup?upc=") + kMatrixBarcode,
                  {.body = upcAnswer("found.json"), .contentType = kJson});
    scan(kMatrixBarcode);
    EXPECT_EQ(messages(), QStringList());
    EXPECT_EQ(text("txtTitle"), QStringLiteral("Matrix, The"));
    // The year 1999 comes from the UPC answer alone, since no request under /3/ is allowed below.
    EXPECT_EQ(text("txtYear"), QStringLiteral("1999"));
    for (const WebRequest& request : m_site.requests())
        EXPECT_FALSE(request.path.startsWith(QStringLiteral("/3/"))) << request.path.toStdString();

    // The find button on TMDb says where the key goes.
    child<QPushButton>("cmdFnd")->click();
    EXPECT_EQ(messages(), QStringList(QStringLiteral(
                              "Enter your TMDb key in the settings window to look titles up on "
                              "TMDb.")));
}

}  // namespace
