/*
 * Tests of the trailer rules, run on text and parsed pages without a browser or a network. Titles
 * become search words. Stored trailer text is sorted into web addresses, files or nothing, and
 * local files are checked before they may be opened. A trailer index is followed from its search
 * form to its result links, then to the player links of a trailer page, whose addresses are
 * rewritten per site. Pages are parsed at a given address, so relative links resolve against it,
 * and TestSites supplies the four configured sites that the address rules depend on.
 */
#include "trailers/trailerrules.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <ostream>

// Lets failed expectations print QString values as quoted text instead of raw bytes.
static void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

namespace {

using namespace trailers;

// Short form used in the expected tables to build QStrings from UTF-16 literals.
QString S(const char16_t* text) {
    return QString::fromUtf16(text);
}

// The trailing slash makes relative links in the index fixture resolve under Sections/Trailers/.
const QUrl kIndexUrl(QStringLiteral("http://127.0.0.1:8080/Sections/Trailers/"));
const QUrl kTrailerPageUrl(QStringLiteral("http://127.0.0.1:8080/title/tt0232500/trailers"));

// Reads a saved page from the folder named by SHELVIO_TEST_DATA. A file that fails to open is
// reported, and its empty contents are still parsed.
WebDocument FixturePage(const QString& name, const QUrl& url) {
    QFile file(qEnvironmentVariable("SHELVIO_TEST_DATA") + u'/' + name);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
    return WebDocument::Parse(file.readAll(), url);
}

// Wraps a body snippet in a complete HTML document, parsed at the given address.
WebDocument Page(const QString& body, const QUrl& url = kTrailerPageUrl) {
    return WebDocument::Parse(
        (QStringLiteral("<!DOCTYPE html><html><body>") + body + QStringLiteral("</body></html>"))
            .toUtf8(),
        url);
}

// The index and the Total eClips site on this machine; Video Detective's configured host has
// capitals, as a user may type it.
TrailerSites TestSites() {
    // The order is the index, Video Detective, Total eClips, then the trailer host. The expected
    // entries show clip links rebuilt on port 8282, and movielist.test addresses recognised as the
    // host.
    return {{QStringLiteral("http://127.0.0.1:8080")},
            {QStringLiteral("http://WWW.videodetective.test")},
            {QStringLiteral("http://127.0.0.1:8282")},
            {QStringLiteral("http://www.movielist.test")}};
}

// Trailing articles are dropped only when capitalised, and every occurrence goes, along with the
// commas. So "Rock, The, A" gives "Rock", while "Matrix, the" keeps "the" and loses only its
// comma. & becomes "and" with no spaces added.
TEST(TrailerQuery, DropsTrailingArticlesAndCommasAndSpellsOutAmpersands) {
    const struct {
        const char16_t* title;
        const char16_t* query;
    } cases[] = {
        {u"Fast & Furious, The", u"Fast and Furious"},
        {u"Few Good Men, A", u"Few Good Men"},
        {u"Good, the Bad and the Ugly, The", u"Good the Bad and the Ugly"},
        {u"Matrix, the", u"Matrix the"},  // only the capitalised articles
        {u"Rock, The, A", u"Rock"},       // every occurrence
        {u"Tom&Jerry", u"TomandJerry"},
        {u"Alien", u"Alien"},
        {u"", u""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TrailerQuery(QString::fromUtf16(c.title)), QString::fromUtf16(c.query))
            << QString::fromUtf16(c.title).toStdString();
    }
}

// Empty or blank text is None. A www prefix after trimming, an http or https scheme in any case,
// or a ".com" in any case makes a web address. Other paths, ftp names included, are files.
TEST(ClassifyStoredTrailer, WebAddressesInAnyCaseOtherTextIsAFile) {
    const struct {
        const char16_t* stored;
        StoredTrailerKind kind;
    } cases[] = {
        {u"", StoredTrailerKind::None},
        {u"   ", StoredTrailerKind::None},
        {u"www.imdb.com/video/trailers/me1/player?bitrate=", StoredTrailerKind::WebAddress},
        {u"WwW.example.org/t", StoredTrailerKind::WebAddress},
        {u"  www.example.org/t", StoredTrailerKind::WebAddress},  // once trimmed
        {u"http://127.0.0.1:8080/t", StoredTrailerKind::WebAddress},
        {u"HTTPS://example.org/t", StoredTrailerKind::WebAddress},
        {u"hTtp://example.org/t", StoredTrailerKind::WebAddress},
        {u"videodetective.com/trailer-preview.asp?PublishedID=1", StoredTrailerKind::WebAddress},
        {u"trailers.CoM/x", StoredTrailerKind::WebAddress},
        {u"/home/me/Videos/Alien.mkv", StoredTrailerKind::File},
        {u"C:\\Videos\\Alien.avi", StoredTrailerKind::File},
        {u"Videos/www.avi", StoredTrailerKind::File},  // "www" not at the start
        {u"ftp.example.org/t.mov", StoredTrailerKind::File},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ClassifyStoredTrailer(QString::fromUtf16(c.stored)), c.kind)
            << QString::fromUtf16(c.stored).toStdString();
    }
}

// A file is accepted only if it exists, is regular, and has no run permission for anyone. Links
// are judged by their targets.
TEST(CheckTrailerFile, OnlyAnExistingRegularFileThatNobodyMayRunIsOpened) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // Every file holds the same small shell script, so permissions alone decide each case.
    const auto write = [&dir](const QString& name, QFileDevice::Permissions permissions) {
        QFile file(dir.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("#!/bin/sh\necho ran\n");
        file.close();
        ASSERT_TRUE(file.setPermissions(permissions));
    };
    const QFileDevice::Permissions readWrite =
        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup;
    write(QStringLiteral("trailer.mkv"), readWrite);
    write(QStringLiteral("play.sh"), readWrite | QFileDevice::ExeOwner);
    write(QStringLiteral("others.mkv"), readWrite | QFileDevice::ExeOther);
    // A directory is refused even though it exists.
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("Videos")));
    // A harmless name that links to a runnable script is refused, because the target is checked.
    ASSERT_TRUE(QFile::link(dir.filePath(QStringLiteral("play.sh")),
                            dir.filePath(QStringLiteral("looks-like-video.mkv"))));
    ASSERT_TRUE(QFile::link(dir.filePath(QStringLiteral("trailer.mkv")),
                            dir.filePath(QStringLiteral("shortcut.mkv"))));
    // The link points at a file that was never written, so it is reported as not found.
    ASSERT_TRUE(QFile::link(dir.filePath(QStringLiteral("gone.mkv")),
                            dir.filePath(QStringLiteral("dangling.mkv"))));

    const struct {
        const char* name;
        int error;  // 0: opened
    } cases[] = {
        {"trailer.mkv", 0},
        {"shortcut.mkv", 0},
        {"gone.mkv", kTrailerFileNotFoundError},
        {"dangling.mkv", kTrailerFileNotFoundError},
        {"Videos", kTrailerFileRefusedError},
        {"play.sh", kTrailerFileRefusedError},
        {"others.mkv", kTrailerFileRefusedError},
        {"looks-like-video.mkv", kTrailerFileRefusedError},
    };
    for (const auto& c : cases) {
        const QString path = dir.filePath(QString::fromLatin1(c.name));
        const Status checked = CheckTrailerFile(path);
        if (c.error == 0) {
            EXPECT_TRUE(checked.isOk()) << c.name;
            continue;
        }
        ASSERT_FALSE(checked.isOk()) << c.name;
        EXPECT_EQ(checked.error().number, c.error) << c.name;
        EXPECT_TRUE(checked.error().description.endsWith(S(u"\r\n") + path))
            << checked.error().description.toStdString();
    }
    // An empty path is reported as not found rather than refused.
    const Status blank = CheckTrailerFile(QString());
    ASSERT_FALSE(blank.isOk());
    EXPECT_EQ(blank.error().number, kTrailerFileNotFoundError);
}

// The two messages differ in wording, and each ends with "\r\n" and then the path it was given.
TEST(CheckTrailerFile, MessagesSayWhatHappenedAndNameThePath) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString missing = dir.filePath(QStringLiteral("gone.mkv"));
    EXPECT_EQ(CheckTrailerFile(missing).error().description,
              QStringLiteral("The trailer file could not be found:\r\n") + missing);
    EXPECT_EQ(CheckTrailerFile(dir.path()).error().description,
              QStringLiteral("Shelvio opens only video files as trailers, and will not open:\r\n") +
                  dir.path());
}

// The index fixture's fourth form is the one used. Its relative action resolves against the index
// address, and its fields are listed in order, with the query put into "words".
TEST(TrailerSearchForm, FillsTheWordsOfTheFourthForm) {
    const Result<WebForm> form =
        TrailerSearchForm(FixturePage(QStringLiteral("trailer_index.html"), kIndexUrl),
                          QStringLiteral("Fast and Furious"));
    ASSERT_TRUE(form.isOk()) << form.error().description.toStdString();
    EXPECT_EQ(form->action, QUrl(QStringLiteral("http://127.0.0.1:8080/Sections/Trailers/Search")));
    EXPECT_EQ(form->method, u"GET");
    const QList<QPair<QString, QString>> fields{
        {QStringLiteral("type"), QStringLiteral("trailers")},
        {QStringLiteral("words"), QStringLiteral("Fast and Furious")}};
    EXPECT_EQ(form->fields, fields);
}

// Three forms are one too few, so even a page with several search boxes fails with the no-form
// error number, and so does an empty document.
TEST(TrailerSearchForm, APageWithFewerFormsIsAnError) {
    const WebDocument page =
        Page(QStringLiteral("<form action='/a'><input name='words'></form><form action='/b'></form>"
                            "<form action='/c'><input name='words'></form>"));
    const Result<WebForm> form = TrailerSearchForm(page, QStringLiteral("Alien"));
    ASSERT_FALSE(form.isOk());
    EXPECT_EQ(form.error().number, kNoTrailerSearchFormError);
    EXPECT_FALSE(form.error().description.isEmpty());
    EXPECT_FALSE(TrailerSearchForm(WebDocument(), QStringLiteral("Alien")).isOk());
}

// The match is on the body's text and is case-sensitive. A sentence split by a tag does not count,
// and neither does lower-case "search aborted.".
TEST(IsAbortedSearchPage, LooksForEitherSentenceInTheBody) {
    const struct {
        const char16_t* body;
        bool aborted;
    } cases[] = {
        {u"<p>Search aborted. Try fewer words.</p>", true},
        {u"<h1>Cannot find server</h1>", true},
        {u"<p>Search <b>aborted.</b></p>", false},  // in the markup, not the text
        {u"<p>search aborted.</p>", false},
        {u"<p><a href='/Sections/Trailers?title=1'>Alien</a></p>", false},
    };
    // Each case is wrapped by Page at the trailer page address.
    for (const auto& c : cases) {
        EXPECT_EQ(IsAbortedSearchPage(Page(QString::fromUtf16(c.body))), c.aborted)
            << QString::fromUtf16(c.body).toStdString();
    }
    // An empty document is never taken for an aborted search.
    EXPECT_FALSE(IsAbortedSearchPage(WebDocument()));
}

// Only the links to trailer pages are kept from the results fixture: two, in page order. Their
// addresses are resolved to absolute ones, and their texts are taken as written, & included.
TEST(TrailerPageLinks, TakesTheLinksToTrailerPagesInDocumentOrder) {
    const QList<ResultEntry> links = TrailerPageLinks(FixturePage(
        QStringLiteral("trailer_results.html"),
        QUrl(QStringLiteral("http://127.0.0.1:8080/Sections/Trailers/Search?words=Fast"))));
    ASSERT_EQ(links.size(), 2);
    EXPECT_EQ(links[0].address, u"http://127.0.0.1:8080/Sections/Trailers?title=tt0232500");
    EXPECT_EQ(links[0].text, u"Fast and the Furious, The (2001)");
    EXPECT_EQ(links[1].address, u"http://127.0.0.1:8080/Sections/Trailers?title=tt1013752");
    EXPECT_EQ(links[1].text, u"Fast & Furious (2009)");
}

// One fixture holds every kind of player link. Index links come back absolute, with a kind prefix
// such as "WinMedia - ". Video Detective and eClips addresses are rebuilt without a scheme. The
// host's link keeps its address, and its text names the host.
TEST(PlayerEntries, ReadsEveryKindOfPlayerLinkOfATrailerPage) {
    const QList<ResultEntry> entries = PlayerEntries(
        FixturePage(QStringLiteral("trailer_page.html"), kTrailerPageUrl), TestSites());
    const QList<QPair<QString, QString>> expected{
        {S(u"http://127.0.0.1:8080/video/wmp-300/vi1234/"), S(u"WinMedia - Teaser")},
        {S(u"http://127.0.0.1:8080/video/rp-300/vi1234/"), S(u"Real - Teaser")},
        {S(u"http://127.0.0.1:8080/video/qt-480/vi1234/"), S(u"QuickTime - Teaser")},
        {S(u"www.videodetective.test/trailer-preview.asp?PublishedID=98765"),
         S(u"WinMedia - videodetective.test")},
        {S(u"127.0.0.1:8282/player/player.aspx?custid=102&clipid=1234&bitrateid=10&playerid=33"
           u"&formatid=2"),
         S(u"Theatrical Trailer")},
        {S(u"http://127.0.0.1:8080/video/trailers/me0815/player?bitrate="), S(u"Official Trailer")},
        {S(u"http://127.0.0.1:8080/video/trailers/me0816/player?bitrate="), S(u"HD")},
        {S(u"http://www.movielist.test/trailers/fastfurious/"), S(u"WinMedia - movielist.test")},
        {S(u"http://127.0.0.1:8080/video/play?VIDEO_TITLE=fast"), S(u"Play the clip")},
    };
    QList<QPair<QString, QString>> read;
    for (const ResultEntry& entry : entries) read.append({entry.address, entry.text});
    EXPECT_EQ(read, expected);
}

// Clip id example: in "7-41-x.html" the search for "-" starts at the third character, "4", and
// finds the "-" after "41", giving clipid=7-41. "5150" has no "-", so it runs to the end. When a
// link names two kinds, as with wmp-300 followed by qt-480, the QuickTime text is the one used.
TEST(PlayerEntries, AddressAndDisplayRulesApplyInTurn) {
    const struct {
        const char16_t* link;
        const char16_t* address;
        const char16_t* text;
    } cases[] = {
        // The link kinds' display texts come after the site's own.
        {u"<a href='/qt-clips/trailers-screenplay-77-x.html'>1. Trailer</a>",
         u"127.0.0.1:8282/player/player.aspx?custid=102&clipid=77&bitrateid=10&playerid=33"
         u"&formatid=2",
         u"QuickTime - 1. Trailer"},
        {u"<a href='http://www.videodetective.test/wmp-300/p.asp?PublishedID=5'>Watch</a>",
         u"www.videodetective.test/trailer-preview.asp?PublishedID=5", u"WinMedia - Watch"},
        {u"<a href='http://www.movielist.test/rp-300/x'>Real clip</a>",
         u"http://www.movielist.test/rp-300/x", u"WinMedia - movielist.test"},
        {u"<a href='/video/wmp-300/qt-480/'>Both</a>",
         u"http://127.0.0.1:8080/video/wmp-300/qt-480/", u"QuickTime - Both"},
        // The clip id runs to the first "-" from its third character on, or to the end.
        {u"<a href='/VIDEO_TITLE/trailers-screenplay-7-41-x.html'>1. Clip</a>",
         u"127.0.0.1:8282/player/player.aspx?custid=102&clipid=7-41&bitrateid=10&playerid=33"
         u"&formatid=2",
         u"Clip"},
        {u"<a href='/VIDEO_TITLE/trailers-screenplay-5150'>1. Clip</a>",
         u"127.0.0.1:8282/player/player.aspx?custid=102&clipid=5150&bitrateid=10&playerid=33"
         u"&formatid=2",
         u"Clip"},
        // Links that lack the part their player address is made from stay as they are.
        {u"<a href='/VIDEO_TITLE/trailers-screenplay/5150'>1. Clip</a>",
         u"http://127.0.0.1:8080/VIDEO_TITLE/trailers-screenplay/5150", u"Clip"},
        {u"<a href='http://www.videodetective.test/home.asp'>Video Detective</a>",
         u"http://www.videodetective.test/home.asp", u"WinMedia - videodetective.test"},
        // The text's end is looked for from its fifth character on; a short text stands whole.
        {u"<a href='/VIDEO_TITLE/title/tt1/trailer/me9/'>No.<br>Trailer<br>HD</a>",
         u"http://127.0.0.1:8080/video/trailers/me9/player?bitrate=", u"\r\nTrailer"},
        {u"<a href='/VIDEO_TITLE/title/tt1/trailer/me9/'>Cam</a>",
         u"http://127.0.0.1:8080/video/trailers/me9/player?bitrate=", u"Cam"},
        {u"<a href='/VIDEO_TITLE/title/tt1/trailer/me9/'>Clip</a>",
         u"http://127.0.0.1:8080/video/trailers/me9/player?bitrate=", u"p"},
    };
    // Each link must give exactly one entry, with both its address and its text as the case
    // expects.
    for (const auto& c : cases) {
        const QString link = QString::fromUtf16(c.link);
        const QList<ResultEntry> entries = PlayerEntries(Page(link), TestSites());
        ASSERT_EQ(entries.size(), 1) << link.toStdString();
        EXPECT_EQ(entries[0].address, QString::fromUtf16(c.address)) << link.toStdString();
        EXPECT_EQ(entries[0].text, QString::fromUtf16(c.text)) << link.toStdString();
    }
}

// The uppercase QT-480 link and a plain title link are not player links, and an empty document
// gives none.
TEST(PlayerEntries, APageWithoutPlayerLinksGivesNone) {
    EXPECT_TRUE(PlayerEntries(Page(QStringLiteral("<a href='/video/QT-480/'>Teaser</a>"
                                                  "<a href='/title/tt1/'>Alien</a>")),
                              TestSites())
                    .isEmpty());
    EXPECT_TRUE(PlayerEntries(WebDocument(), TestSites()).isEmpty());
}

// Only movielist.test counts as the host: an index wmp-300 link is not a host address.
TEST(TrailerHost, FindsTheWindowsMediaLinkOfTheHostsPage) {
    const TrailerSites sites = TestSites();
    EXPECT_TRUE(IsTrailerHostAddress(S(u"http://www.movielist.test/trailers/fastfurious/"), sites));
    EXPECT_FALSE(IsTrailerHostAddress(S(u"http://127.0.0.1:8080/video/wmp-300/"), sites));

    // The host page's Windows Media link comes back without its scheme.
    const std::optional<QString> player = TrailerHostPlayer(
        FixturePage(QStringLiteral("trailer_host_page.html"),
                    QUrl(QStringLiteral("http://www.movielist.test/trailers/fastfurious/"))));
    ASSERT_TRUE(player.has_value());
    EXPECT_EQ(*player, u"www.movielist.test/trailers/fastfurious-bb.asx");

    // A page with a Windows Media .asx link still gives no player here.
    EXPECT_FALSE(
        TrailerHostPlayer(Page(QStringLiteral("<a href='/trailers/big.mov'>QuickTime</a>"
                                              "<a href='/player/x-bb.asx'>Windows Media</a>")))
            .has_value());
}

TEST(StoredTrailerAddress, DropsEveryPlainWebScheme) {
    EXPECT_EQ(StoredTrailerAddress(S(u"http://www.imdb.com/video/trailers/me1/player?bitrate=")),
              u"www.imdb.com/video/trailers/me1/player?bitrate=");
    EXPECT_EQ(StoredTrailerAddress(S(u"http://a.test/go?to=http://b.test/")),
              u"a.test/go?to=b.test/");
    EXPECT_EQ(StoredTrailerAddress(S(u"https://www.imdb.com/t")), u"https://www.imdb.com/t");
    EXPECT_EQ(StoredTrailerAddress(S(u"www.imdb.com/t")), u"www.imdb.com/t");
}

TEST(PlayerUrl, PlaysOnlyWebAddressesAndGivesBareOnesTheirScheme) {
    const TrailerSites sites{{QStringLiteral("https://www.imdb.test")},
                             {QStringLiteral("http://WWW.videodetective.test")},
                             {QStringLiteral("http://127.0.0.1:8282")},
                             {QStringLiteral("https://www.movielist.test")}};
    // How the fake probe answers: NotAsked cases expect it never to be called, and otherwise the
    // answer picks the scheme.
    enum Probe { NotAsked, AnswersHttps, AnswersHttp };
    const struct {
        const char16_t* address;
        Probe probe;
        const char16_t* probedHost;  // what the probe must be asked about
        const char* url;             // nullptr: refused
    } cases[] = {
        {u"http://www.other.test/t?a=1", NotAsked, nullptr, "http://www.other.test/t?a=1"},
        {u"https://www.other.test/t", NotAsked, nullptr, "https://www.other.test/t"},
        {u"HTTP://WWW.OTHER.TEST/t", NotAsked, nullptr, "http://www.other.test/t"},
        {u"  http://127.0.0.1:9000/t  ", NotAsked, nullptr, "http://127.0.0.1:9000/t"},
        // Without a scheme: the configured site's, in any letter case.
        {u"www.imdb.test/video/trailers/me1/player?bitrate=", NotAsked, nullptr,
         "https://www.imdb.test/video/trailers/me1/player?bitrate="},
        {u"WWW.VideoDetective.test/trailer-preview.asp?PublishedID=5", NotAsked, nullptr,
         "http://www.videodetective.test/trailer-preview.asp?PublishedID=5"},
        {u"127.0.0.1:8282/player/player.aspx?clipid=1", NotAsked, nullptr,
         "http://127.0.0.1:8282/player/player.aspx?clipid=1"},
        {u"www.movielist.test", NotAsked, nullptr, "https://www.movielist.test"},
        // Otherwise what the host answers on.
        {u"www.other.test/t", AnswersHttps, u"www.other.test", "https://www.other.test/t"},
        {u"www.other.test/t", AnswersHttp, u"www.other.test", "http://www.other.test/t"},
        {u"www.imdb.test.other.test/t", AnswersHttp, u"www.imdb.test.other.test",
         "http://www.imdb.test.other.test/t"},
        {u"www.other.test:8080/t", AnswersHttps, u"www.other.test:8080",
         "https://www.other.test:8080/t"},
        {u"127.0.0.1:9000/t", AnswersHttp, u"127.0.0.1:9000", "http://127.0.0.1:9000/t"},
        {u"localhost:9000", AnswersHttp, u"localhost:9000", "http://localhost:9000"},
        {u"guest@www.other.test/t", AnswersHttps, u"www.other.test",
         "https://guest@www.other.test/t"},
        // Other schemes, and addresses that name no web site.
        {u"javascript:alert(1)", NotAsked, nullptr, nullptr},
        {u"JavaScript:alert(1)//www.imdb.test", NotAsked, nullptr, nullptr},
        {u"file:///home/me/Videos/Alien.mkv", NotAsked, nullptr, nullptr},
        {u"data:text/html,<b>x</b>", NotAsked, nullptr, nullptr},
        {u"ftp://ftp.other.test/t.mov", NotAsked, nullptr, nullptr},
        {u"http:///t", NotAsked, nullptr, nullptr},
        {u"/home/me/Videos/Alien.com.mkv", NotAsked, nullptr, nullptr},
        {u"", NotAsked, nullptr, nullptr},
        {u"   ", NotAsked, nullptr, nullptr},
    };
    for (const auto& c : cases) {
        const QString address = QString::fromUtf16(c.address);
        QStringList asked;
        // Logs each host the probe is asked about, so the test can check it was asked once, about
        // the right host, or not at all.
        const Result<QUrl> url = PlayerUrl(address, sites, [&](const QString& host) {
            asked.append(host);
            return c.probe == AnswersHttps;
        });
        const QStringList expectedAsked =
            c.probedHost ? QStringList{QString::fromUtf16(c.probedHost)} : QStringList{};
        EXPECT_EQ(asked, expectedAsked) << address.toStdString();
        if (c.url) {
            ASSERT_TRUE(url.isOk())
                << address.toStdString() << ": " << url.error().description.toStdString();
            EXPECT_EQ(url->toString(QUrl::FullyEncoded), QString::fromLatin1(c.url))
                << address.toStdString();
        } else {
            ASSERT_FALSE(url.isOk()) << address.toStdString();
            EXPECT_EQ(url.error().number, kTrailerAddressRefusedError) << address.toStdString();
            // A refusal carries the refused-address number, and its message quotes the address as
            // given, once trimmed.
            EXPECT_TRUE(url.error().description.contains(address.trimmed()))
                << url.error().description.toStdString();
        }
    }
}

// The refusal text in full: the rule, then "\r\n" and the address.
TEST(PlayerUrl, TheRefusalSaysWhatIsPlayed) {
    const Result<QUrl> url = PlayerUrl(QStringLiteral("javascript:alert(1)"), TestSites(),
                                       [](const QString&) { return true; });
    ASSERT_FALSE(url.isOk());
    EXPECT_EQ(url.error().description,
              u"Shelvio plays trailers from web addresses (http or https) only:\r\n"
              u"javascript:alert(1)");
}

}  // namespace
