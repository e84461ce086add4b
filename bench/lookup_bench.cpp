// Reading web pages, and the entry form's title lookup against a catalogue site on
// 127.0.0.1, drawn offscreen on a 1920×1080 screen. The site serves the search and item pages the
// lookup's tests use and a 360 × 510 cover; the catalogue is a small one of the benchmark's own,
// made in its temporary folder.
#include "benchwindow.h"

#include "cataloguebuilder.h"
#include "editor/ui/entryform.h"
#include "lookup/ui/titlelookup.h"
#include "lookup/ui/titleresultswindow.h"
#include "lookup/webdocument.h"
#include "mainwin/ui/mainwindow.h"
#include "shell/programfolder.h"
#include "shell/secrets/secretstore.h"
#include "shell/settingnames.h"
#include "shell/settings.h"
#include "skins/skinstate.h"
#include "store/catalogue.h"
#include "store/database.h"
#include "trailers/ui/trailerlistwindow.h"
#include "trailers/ui/trailersearch.h"
#include "webfixture.h"

#include <QApplication>
#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTreeWidget>

#include <memory>

namespace {

using namespace bench;

QByteArray pageFile(const char* name) {
    QFile file(QStringLiteral(SHELVIO_LOOKUP_DATA "/") + QLatin1StringView(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A cover as the catalogue site gives it: 360 × 510, a JPEG of some 30 KB.
QByteArray coverBytes() {
    QImage picture(360, 510, QImage::Format_RGB32);
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            picture.setPixel(x, y, qRgb(x * 7 % 256, y * 3 % 256, (x ^ y) % 256));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "JPG", 75);
    return bytes;
}

// A catalogue of one disc with the genres and owner a new catalogue has.
bool openSmallCatalogue(benchmark::State& state, Catalogue& catalogue) {
    const QString path = ProgramFile(QStringLiteral("lookup-bench.mdb"));
    QFile::remove(path);
    if (!CreateCatalogueFile(path)) {
        fail(state, QStringLiteral("the catalogue could not be made"));
        return false;
    }
    const Result<std::shared_ptr<Database>> file = Database::open(path);
    if (!file ||
        !(*file)->exec(QStringLiteral("INSERT INTO dvd (title, year) VALUES ('Zulu', 1964)"))) {
        fail(state, QStringLiteral("the catalogue's disc could not be written"));
        return false;
    }
    WriteSetting(setting::DBPath, path);
    OpenCatalogue(catalogue);
    if (!catalogue.isAvailable() || !noMessageShown(state)) {
        fail(state, QStringLiteral("the catalogue could not be opened"));
        return false;
    }
    return true;
}

// A new disc's entry form over the main window, on the small catalogue, shown; no form, after
// fail(), when the catalogue cannot be had.
struct NewDiscForm {
    explicit NewDiscForm(benchmark::State& state) {
        if (!openSmallCatalogue(state, catalogue)) return;
        LoadSkin(CurrentSkin(), QGuiApplication::primaryScreen()->size(), {});
        main = std::make_unique<MainWindow>(catalogue);
        main->Initialise();
        main->show();
        main->setEditMode(false);
        form = std::make_unique<EntryForm>(*main, catalogue);
        form->show();
        QCoreApplication::processEvents();
    }
    ~NewDiscForm() {
        form.reset();
        main.reset();
    }
    Catalogue catalogue;
    std::unique_ptr<MainWindow> main;
    std::unique_ptr<EntryForm> form;
};

// Looks "Alien" up again and again in a new disc's entry form.
void lookUpRepeatedly(benchmark::State& state) {
    NewDiscForm opened(state);
    if (!opened.form) return;
    EntryForm& form = *opened.form;
    auto* title = form.findChild<QLineEdit*>(QStringLiteral("txtTitle"));
    auto* year = form.findChild<QLineEdit*>(QStringLiteral("txtYear"));
    auto* find = form.findChild<QPushButton*>(QStringLiteral("cmdFnd"));
    auto* cover = form.findChild<QLabel*>(QStringLiteral("cover"));
    if (!title || !year || !find || !cover) {
        fail(state, QStringLiteral("the entry form is missing a control"));
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        ForgetTitleSearch();  // every round searches the site again
        title->setText(QStringLiteral("Alien"));
        year->clear();
        cover->clear();
        WriteSetting(setting::PicDir, QString());
        state.ResumeTiming();

        find->click();
        form.repaint();

        state.PauseTiming();
        const bool filled =
            title->text() == u"Alien" && year->text() == u"1979" &&
            cover->pixmap().size() == QSize(360, 510) &&
            ReadSetting(setting::PicDir) == ScratchFile(QStringLiteral("TempCover.jpg"));
        if (!noMessageShown(state)) break;
        if (!filled) {
            fail(state, QStringLiteral("the form was not filled from the item page"));
            break;
        }
        state.ResumeTiming();
    }
}

// The whole lookup as the user makes it (target: at most 300 ms): the find button, the
// search page fetched and read, the first result inserted, the item page fetched and read
// into the form, the cover downloaded, written and shown.
void TitleLookup(benchmark::State& state) {
    WebFixture site;
    const QByteArray searchPage = pageFile("search_results.html");
    const QByteArray itemPage = pageFile("item_page.html");
    if (searchPage.isEmpty() || itemPage.isEmpty()) {
        fail(state, QStringLiteral("the pages in " SHELVIO_LOOKUP_DATA " could not be read"));
        return;
    }
    site.answerPrefix(QStringLiteral("/Exec/v5_search_item.asp"), {.body = searchPage});
    site.answerPrefix(QStringLiteral("/Exec/v4_item.asp"), {.body = itemPage});
    site.answerPrefix(QStringLiteral("/gen/movies/"),
                      {.body = coverBytes(), .contentType = "image/jpeg"});
    WriteSetting(setting::CatalogueSite, site.siteUrl());
    WriteSetting(setting::CatalogueImageSite, site.siteUrl());
    const TitleResultsRunner modal = SetTitleResultsRunner([](TitleResultsWindow& window) {
        window.show();
        window.insertSelected();  // the first result, selected as the window opens
    });

    lookUpRepeatedly(state);
    SetTitleResultsRunner(modal);
}
BENCHMARK(TitleLookup)->Unit(benchmark::kMillisecond)->UseRealTime();

QByteArray dataFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Enter on a scanned barcode to the form filled with its cover (target: at most 300 ms): the
// barcode checked, looked up at UPCitemdb (the local cache emptied each round), the shop's
// title searched on TMDb, the film's details read into the form, its poster fetched, turned
// into the cover and shown. TMDb's image configuration stays cached, as it does for days.
void BarcodeToFilledForm(benchmark::State& state) {
    const QString barcode = QStringLiteral("883929162901");
    const QByteArray upc = dataFile(QStringLiteral(SHELVIO_UPC_DATA "/found.json"));
    const QByteArray details = dataFile(QStringLiteral(SHELVIO_LOOKUP_DATA "/tmdb/movie_348.json"))
                                   .replace("\"title\": \"Alien\"", "\"title\": \"The Matrix\"");
    QByteArray configuration =
        dataFile(QStringLiteral(SHELVIO_LOOKUP_DATA "/tmdb/configuration.json"));
    if (upc.isEmpty() || details.isEmpty() || configuration.isEmpty()) {
        fail(state, QStringLiteral("the answer files could not be read"));
        return;
    }
    WebFixture site;
    const QByteArray json = "application/json;charset=utf-8";
    site.answer(QStringLiteral("/prod/trial/lookup?upc=") + barcode,
                {.body = upc, .contentType = json});
    site.answerPrefix(QStringLiteral("/3/search/movie"),
                      {.body = "{\"page\": 1, \"total_results\": 1, \"results\": [{\"id\": 348, "
                               "\"title\": \"The Matrix\", \"release_date\": \"1999-03-30\", "
                               "\"poster_path\": \"/matrix.jpg\"}]}",
                       .contentType = json});
    site.answerPrefix(QStringLiteral("/3/movie/348"), {.body = details, .contentType = json});
    site.answerPrefix(
        QStringLiteral("/3/configuration"),
        {.body = configuration.replace("@SITE@", site.siteUrl().toUtf8()), .contentType = json});
    site.answerPrefix(QStringLiteral("/t/p/"), {.body = coverBytes(), .contentType = "image/jpeg"});
    WriteSetting(setting::UpcSite, site.siteUrl());
    WriteSetting(setting::TmdbSite, site.siteUrl());
    // The key as a test run gives it, with no secret store on the bus.
    qputenv("DBUS_SESSION_BUS_ADDRESS", "disabled:");
    qputenv(secrets::kTmdbKeyVariable, "0123456789abcdef0123456789abcdef");

    NewDiscForm opened(state);
    if (!opened.form) return;
    EntryForm& form = *opened.form;
    auto* box = form.findChild<QLineEdit*>(QStringLiteral("txtBarcode"));
    auto* title = form.findChild<QLineEdit*>(QStringLiteral("txtTitle"));
    auto* cover = form.findChild<QLabel*>(QStringLiteral("cover"));
    if (!box || !title || !cover) {
        fail(state, QStringLiteral("the entry form is missing a control"));
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        QFile::remove(ScratchFile(QStringLiteral("barcodes.json")));
        title->clear();
        cover->clear();
        box->setText(barcode);
        box->setFocus();
        state.ResumeTiming();
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QCoreApplication::sendEvent(box, &enter);
        form.repaint();
        state.PauseTiming();
        const bool filled = title->text() == u"Matrix, The" && !cover->pixmap().isNull();
        if (!noMessageShown(state)) break;
        if (!filled) {
            fail(state, QStringLiteral("the form was not filled from the barcode"));
            break;
        }
        state.ResumeTiming();
    }
    qunsetenv(secrets::kTmdbKeyVariable);
}
BENCHMARK(BarcodeToFilledForm)->Unit(benchmark::kMillisecond)->UseRealTime();

// The main window's trailer search as the host sees it: a disc without a stored trailer.
class BenchTrailerHost final : public TrailerSearchHost {
public:
    QWidget* trailerWindow() override { return &window; }
    bool isEntryForm() const override { return false; }
    QWidget window;
};

// Ctrl+T to the trailer pages' list on screen (target: at most 500 ms): the index page
// fetched and read, its search form submitted, the result page read and the list window
// loaded and shown. The list is then cancelled.
void TrailerSearch(benchmark::State& state) {
    WebFixture site;
    QByteArray results = "<html><body>";
    for (int i = 0; i < 40; ++i)
        results += "<a href=\"/title/tt" + QByteArray::number(i) + "/\">Alien " +
                   QByteArray::number(i) + "</a> <a href=\"/title/tt" + QByteArray::number(i) +
                   "/Trailers?ref=" + QByteArray::number(i) + "\">Alien (" +
                   QByteArray::number(1979 + i) + ")</a><br>";
    site.answer(QStringLiteral("/Sections/Trailers/"),
                {.body = "<form></form><form></form><form></form>"
                         "<form action=\"/find\"><input name=\"words\"></form>"});
    site.answerPrefix(QStringLiteral("/find?"), {.body = results});
    WriteSetting(setting::TrailerSite, site.siteUrl());
    LoadSkin(CurrentSkin(), QGuiApplication::primaryScreen()->size(), {});
    int rowsShown = 0;
    const TrailerListRunner modal = SetTrailerListRunner([&rowsShown](TrailerListWindow& window) {
        window.show();
        window.repaint();
        const auto* list = window.findChild<QTreeWidget*>(QStringLiteral("lstTitles"));
        rowsShown = list ? list->topLevelItemCount() : 0;
    });
    BenchTrailerHost host;
    host.window.show();
    for (auto _ : state) {
        state.PauseTiming();
        ForgetTrailerSearch();  // every round searches the index again
        rowsShown = 0;
        state.ResumeTiming();

        SearchTrailers(host, QStringLiteral("Alien"));

        if (!noMessageShown(state)) break;
        if (rowsShown != 40) {
            fail(state, QStringLiteral("the trailer pages were not listed"));
            break;
        }
    }
    SetTrailerListRunner(modal);
}
BENCHMARK(TrailerSearch)->Unit(benchmark::kMillisecond)->UseRealTime();

// A page of 250 KB that is nothing but 50,000 nested <div> (target: at most 50 ms).
void ParseNestedPage(benchmark::State& state) {
    constexpr int kDepth = 50000;
    const QByteArray page = QByteArray("<div>").repeated(kDepth);
    const QUrl address(QStringLiteral("http://shop.example/Exec/v4_item.asp?item_id=1"));
    for (auto _ : state) {
        const WebDocument document = WebDocument::Parse(page, address);
        state.PauseTiming();
        const bool whole = document.all().size() == kDepth + 3;  // html, head and body besides
        state.ResumeTiming();
        if (!whole) {
            fail(state, QStringLiteral("the page's elements were not all read"));
            break;
        }
    }
}
BENCHMARK(ParseNestedPage)->Unit(benchmark::kMillisecond)->UseRealTime();

// A catalogue-like page of 200 KB: nested tables, links and text (target: at most 250 ms).
void ParseLargePage(benchmark::State& state) {
    QByteArray page = "<html><body>";
    int titles = 0;
    for (; page.size() < 200 * 1024; ++titles)
        page += "<table><tr><td><table><tr><td><a href=\"/Exec/v4_item.asp?item_id=" +
                QByteArray::number(titles) + "\">Title number " + QByteArray::number(titles) +
                "</a></td><td>Some <b>text</b> &amp; more<br>lines</td></tr></table></td>"
                "<td><p>Paragraph</p></td></tr></table>\n";
    const QUrl address(QStringLiteral("http://shop.example/Exec/v5_search_item.asp"));
    for (auto _ : state) {
        const WebDocument document = WebDocument::Parse(page, address);
        if (document.links().size() != titles) {
            fail(state, QStringLiteral("the page's links were not all read"));
            break;
        }
    }
}
BENCHMARK(ParseLargePage)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    return bench::RunWindowBenchmarks(argc, argv, "lookup_bench");
}
