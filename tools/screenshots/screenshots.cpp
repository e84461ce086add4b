// Pictures of the program's windows as a user sees them: the real start-up on a catalogue of
// discs made to show the hard cases, then the main window, the thumbnail view and every
// dialog, saved as PNG files, one folder for each skin.
//
//   shelvio_screenshots [--out FOLDER] [--skin NAME] [--catalogue fixture|empty]
//
// Without --skin the program runs itself once for each skin the installation brings and for
// each catalogue. Settings, catalogue and work files live in a temporary folder; the user's
// files are never touched. Ends with status 1 when a picture is missing or blank.

#include "fixturecatalogue.h"

#include "about/aboutwindow.h"
#include "app/commands.h"
#include "app/startup.h"
#include "catalogue/ui/namedialog.h"
#include "catalogue/ui/settingswindow.h"
#include "editor/ui/entryform.h"
#include "interchange/ui/importwindow.h"
#include "lending/ui/checkoutdialog.h"
#include "lending/ui/historywindow.h"
#include "lookup/tmdb/tmdbclient.h"
#include "lookup/ui/titleresultswindow.h"
#include "lookup/ui/tmdbresultswindow.h"
#include "mainwin/discview.h"
#include "mainwin/ui/addinfowindow.h"
#include "mainwin/ui/dvdmenuwindow.h"
#include "mainwin/ui/mainwindow.h"
#include "mainwin/ui/slideshowwindow.h"
#include "output/ui/exportprogressdialog.h"
#include "output/ui/printdialog.h"
#include "search/ui/searchwindow.h"
#include "shell/programfolder.h"
#include "shell/secrets/secretstore.h"
#include "shell/services.h"
#include "shell/settingnames.h"
#include "shell/settings.h"
#include "shell/ui/widgetservices.h"
#include "skins/ui/dialogskin.h"
#include "store/catalogue.h"
#include "trailers/ui/trailerlistwindow.h"
#include "update/schedule.h"

#include <QApplication>
#include <QBuffer>
#include <QCommandLineParser>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QMessageBox>
#include <QPainter>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QSet>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTimer>
#include <QTreeWidget>
#include <QUrl>

#include <cstdio>
#include <functional>
#include <memory>

namespace {

// One stream on stdout is shared by every report, so lines come out in order. Qt::endl flushes
// each line.
QTextStream& out() {
    static QTextStream stream(stdout);
    return stream;
}

// Lets the windows lay themselves out and paint.
void settle(int milliseconds = 150) {
    QEventLoop loop;
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec();
}

// A picture of one colour (or none) shows nothing of the window.
bool isBlank(const QImage& image) {
    // A null picture, or one under 8 pixels on either side, counts as blank without sampling.
    if (image.isNull() || image.width() < 8 || image.height() < 8) return true;
    QSet<QRgb> colours;
    // Sampling takes about 64 steps per side. For a 640×480 picture the step is 10 across and 7
    // down (480/64), giving 64 × 69 samples. The picture counts as blank when fewer than three
    // distinct colours turn up.
    const int stepX = std::max(1, image.width() / 64), stepY = std::max(1, image.height() / 64);
    for (int y = 0; y < image.height(); y += stepY)
        for (int x = 0; x < image.width(); x += stepX) colours.insert(image.pixel(x, y));
    return colours.size() < 3;
}

// Saves pictures into one folder and remembers whether any failed. A failure does not stop the
// later pictures; the caller reads failed() once at the end to choose the exit status.
class Camera {
public:
    // mkpath also makes missing parent folders. Its result is not checked, so a folder that cannot
    // be made shows up later as failed saves.
    explicit Camera(QString folder) : m_folder(std::move(folder)) { QDir().mkpath(m_folder); }

    // Settles first so the window has painted, then grabs the widget itself. The picture counts as
    // failed when it is blank or cannot be saved; otherwise its path and size are printed.
    void shoot(QWidget& window, const QString& name) {
        settle();
        const QImage picture = window.grab().toImage();
        const QString path = m_folder + QLatin1Char('/') + name + QStringLiteral(".png");
        if (isBlank(picture) || !picture.save(path)) {
            out() << "FAILED " << path << Qt::endl;
            m_failed = true;
            return;
        }
        out() << path << "  " << picture.width() << "x" << picture.height() << Qt::endl;
    }

    // A dialog opened without waiting for it: shown, pictured, closed.
    void shootDialog(std::unique_ptr<QDialog> dialog, const QString& name) {
        // A null dialog counts as a failed picture under the name it would have had.
        if (!dialog) {
            out() << "FAILED no window for " << name << Qt::endl;
            m_failed = true;
            return;
        }
        dialog->show();
        shoot(*dialog, name);
        // The dialog is closed with done() before the unique_ptr destroys it at the end of this
        // call.
        dialog->done(QDialog::Rejected);
    }

    // A message box waits for its answer: a timer pictures the box, then closes it.
    void shootMessage(const std::function<void()>& showMessage, const QString& name) {
        bool shot = false;
        QTimer poll;
        int ticks = 0;
        QObject::connect(&poll, &QTimer::timeout, &poll, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box || ++ticks < 5) return;  // a few ticks to lay out and paint
            poll.stop();
            shoot(*box, name);
            shot = true;
            box->done(QMessageBox::No);
        });
        poll.start(30);
        showMessage();
        poll.stop();
        if (!shot) {
            out() << "FAILED no message box for " << name << Qt::endl;
            m_failed = true;
        }
    }

    bool failed() const { return m_failed; }

private:
    QString m_folder;
    bool m_failed = false;
};

// A CSV list to import: a disc the catalogue has, the longest values, non-Latin ones, and a
// row with nothing but its title.
const char kImportCsv[] =
    "Title,Year,Rating,Runtime,Genres,Owner,Out To,Out Since\n"
    "ALIEN,1979,R,117 min,Horror,,,\n"
    "\"The Extraordinarily Long Title of a Director's Cut Re-edited for the Anniversary "
    "Collector's Edition in a Wooden Box With a Booklet and Postcards\",1954,Not Rated,"
    "207 min,\"Academy Award: Best Foreign Language Film; Jidaigeki; Samurai Cinema\","
    "\"The Extended Family of the Grandparents' Summer House\",\"Bartholomew "
    "Featherstonehaugh-Cholmondeley\",2026-11-02\n"
    "七人の侍,1954,NR,207 min,時代劇,祖母,,\n"
    "Ο Θίασος,1975,,230 min,Δράμα,,,\n"
    "Андрей Рублёв,1966,,205 min,Драма,,,\n"
    "Untitled home video,,,,,,,\n";

// The import window on `path`, prepared against the catalogue as File > Import... does.
std::unique_ptr<QDialog> importWindow(MainWindow& main, Catalogue& catalogue, const QString& path) {
    // Returns null when the database, the session or its preparation fails; shootDialog then
    // reports a failed picture. The prepared session is moved into the window, together with the
    // database.
    const Result<std::shared_ptr<Database>> db = catalogue.connection().database();
    Result<interchange::ImportSession> begun = interchange::ImportSession::Begin(path);
    if (!db || !begun) return nullptr;
    interchange::ImportSession session = std::move(begun).value();
    if (!session.prepare(**db)) return nullptr;
    return std::make_unique<ImportWindow>(&main, std::move(session), *db);
}

// Returns the path whether or not the write worked; a failed open or write is not reported here.
QString writtenFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    if (file.open(QIODevice::WriteOnly)) file.write(bytes);
    return path;
}

// Goes to the first disc and steps forward at most ten times until the shown id matches. If no
// match is found, the picture shows whatever disc the last step reached.
void showDisc(MainWindow& main, qint64 id) {
    main.ShowFirst();
    for (int step = 0; step < 10 && main.shownId() != QString::number(id); ++step) main.NextDVD(0);
}

// The edit mode is set on the main window before the form exists. The form gets only the main
// window and the catalogue, so this mode is all that decides between a new disc and the shown one.
std::unique_ptr<QDialog> entryForm(MainWindow& main, Catalogue& catalogue, bool edit) {
    main.setEditMode(edit);
    return std::make_unique<EntryForm>(main, catalogue);
}

std::unique_ptr<QDialog> nameDialog(MainWindow& main, Catalogue& catalogue, NameDialog::List list,
                                    std::optional<ReferenceEntry> renaming) {
    // With no renaming entry the dialog is for a new name; with one it is for that entry. The
    // callers name their pictures "-new" and "-edit" to match.
    return std::make_unique<NameDialog>(list, catalogue, std::move(renaming), &main);
}

// A site on 127.0.0.1 answering each path with what `answer` gives: the body and its type
// ("" body: 404).
class LocalSite {
public:
    struct Answer {
        QByteArray body, type;
    };
    using Answering = std::function<Answer(const QString& path)>;

    // Port 0 lets the system pick a free port, which siteUrl reads back. Whether listen succeeded
    // is not checked.
    explicit LocalSite(Answering answer) : m_answer(std::move(answer)) {
        m_server.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&m_server, &QTcpServer::newConnection, &m_server, [this] { serve(); });
    }
    QString siteUrl() const {
        return QStringLiteral("http://127.0.0.1:%1").arg(m_server.serverPort());
    }

private:
    // Each connection is answered on its first readyRead. The path is the second space-separated
    // word of the request line, percent-decoded: "GET /skins/List.txt HTTP/1.1" gives
    // "/skins/List.txt". A query string stays part of the path, which is why the answer functions
    // match with startsWith.
    void serve() {
        while (QTcpSocket* socket = m_server.nextPendingConnection()) {
            QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                const QByteArray request = socket->readAll();
                const Answer answer =
                    m_answer(QUrl::fromPercentEncoding(request.split(' ').value(1)));
                // An empty body means not found, so an answer function signals 404 just by
                // returning {}.
                const QByteArray status = answer.body.isEmpty() ? "404 Not Found" : "200 OK";
                socket->write("HTTP/1.1 " + status + "\r\nContent-Type: " + answer.type +
                              "\r\nContent-Length: " + QByteArray::number(answer.body.size()) +
                              "\r\nConnection: close\r\n\r\n" + answer.body);
                socket->disconnectFromHost();
            });
            // Each socket deletes itself once the peer or disconnectFromHost closes it.
            QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        }
    }

    Answering m_answer;
    QTcpServer m_server;
};

// Encodes the picture as JPEG into memory. If encoding fails, the bytes stay empty and LocalSite
// answers 404.
QByteArray jpegOf(const QImage& picture) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "JPG");
    return bytes;
}

// The vendor's skin catalogue: a list of the installed skins and one more, and for each a
// preview made from its background picture.
LocalSite::Answer skinCatalogueAnswer(const QString& path) {
    // The installed skin folders are listed again on every request.
    const QStringList skins =
        QDir(ProgramFile(QStringLiteral("Skins"))).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    // The list has the installed skins one per line with CRLF endings, plus the extra name at the
    // end.
    if (path == QStringLiteral("/skins/List.txt"))
        return {
            (skins.join(QStringLiteral("\r\n")) + QStringLiteral("\r\nMidnight Blue\r\n")).toUtf8(),
            "text/plain"};
    if (path.startsWith(QStringLiteral("/skins/")) && path.endsWith(QStringLiteral(".jpg"))) {
        // mid(7) drops "/skins/" and chopped(4) drops ".jpg", so "/skins/Blue.jpg" gives "Blue".
        const QString name = path.mid(7).chopped(4);
        QImage picture(ProgramFile(QStringLiteral("Skins/") +
                                   (skins.contains(name) ? name : skins.value(0)) +
                                   QStringLiteral("/bkgrndw.jpg")));
        // A name that is not installed borrows the first skin's background, inverted, so its
        // preview differs from the installed ones.
        if (!skins.contains(name)) picture.invertPixels();
        return {jpegOf(picture.scaled(320, 180, Qt::KeepAspectRatio, Qt::SmoothTransformation)),
                "image/jpeg"};
    }
    // Any other path gets an empty body and therefore a 404.
    return {};
}

// TMDb's configuration and posters: each poster a picture of its own colour with the film's
// name on it.
LocalSite::Answer posterSiteAnswer(const QString& siteUrl, const QString& path) {
    // The configuration sends image requests back to this same site under /t/p/, so posters are
    // served here as well. The caller has to supply siteUrl.
    if (path.startsWith(QStringLiteral("/3/configuration")))
        return {"{\"images\": {\"secure_base_url\": \"" + siteUrl.toUtf8() +
                    "/t/p/\", \"poster_sizes\": [\"w92\", \"w500\", \"original\"]}}",
                "application/json"};
    if (!path.startsWith(QStringLiteral("/t/p/"))) return {};
    // The name is the last segment without its extension: "/t/p/w92/The-Thing-1982.jpg" gives
    // "The-Thing-1982".
    const QString name = path.section(u'/', -1).chopped(4);
    // A thumbnail for the results list, a large poster for a cover.
    const int width = path.section(u'/', 3, 3) == QStringLiteral("w500") ? 500 : 92;
    QImage poster(width, width * 3 / 2, QImage::Format_RGB32);
    // The hue comes from the name's hash, so different names usually get different colours.
    poster.fill(QColor::fromHsv(int(qHash(name) % 360), 160, 150));
    QPainter painter(&poster);
    painter.setPen(Qt::white);
    QFont font = painter.font();
    // The text is a eighth of the width: 11 pixels on a 92-wide poster and 62 on a 500-wide one.
    font.setPixelSize(width / 8);
    painter.setFont(font);
    painter.drawText(poster.rect().adjusted(4, 4, -4, -4), Qt::AlignCenter | Qt::TextWordWrap,
                     name);
    painter.end();
    return {jpegOf(poster), "image/jpeg"};
}

// The films a TMDb search found, with their posters: a remake's editions, and long and
// non-Latin titles.
void shootTmdbResults(Camera& camera, MainWindow& main) {
    // siteUrl is captured by reference and filled right after the site exists. The answer needs
    // the port, and no request can arrive before the event loop runs.
    QString siteUrl;
    LocalSite site([&siteUrl](const QString& path) { return posterSiteAnswer(siteUrl, path); });
    siteUrl = site.siteUrl();
    tmdb::Client client(
        tmdb::Connection{QStringLiteral("0123456789abcdef0123456789abcdef"), site.siteUrl()});
    const QList<tmdb::SearchHit> hits{
        {1, QStringLiteral("The Thing"), 1982, QStringLiteral("/The-Thing-1982.jpg")},
        {2, QStringLiteral("The Thing"), 2011, QStringLiteral("/The-Thing-2011.jpg")},
        {3, QStringLiteral("The Thing from Another World"), 1951,
         QStringLiteral("/Another-World.jpg")},
        {4,
         QStringLiteral("The Extraordinarily Long Title of a Director's Cut Re-edited for the "
                        "Anniversary Collector's Edition"),
         2004, QStringLiteral("/Long.jpg")},
        {5, QStringLiteral("遊星からの物体X"), 1982, QStringLiteral("/Japanese.jpg")},
        {6, QStringLiteral("Нечто"), std::nullopt, QString()}};
    auto window = std::make_unique<TmdbResultsWindow>(hits, client, &main);
    window->show();
    // The poster requests are answered while shootDialog's settle runs the event loop, so they
    // arrive before the grab has to wait on them.
    window->loadPosters();
    camera.shootDialog(std::move(window), QStringLiteral("tmdb-results"));
}

// A secret store that holds the TMDb key the pictures use, and nothing of the user's.
class PictureKeyStore : public secrets::Backend {
public:
    // Any name reads as the same fixed key. write and remove report success but store nothing, so
    // the user's secret store is never used.
    secrets::Answer read(const QString&) override {
        return {secrets::Answer::Outcome::Done, QStringLiteral("0123456789abcdef0123456789abcdef"),
                QString()};
    }
    secrets::Answer write(const QString&, const QString&) override {
        return {secrets::Answer::Outcome::Done, QString(), QString()};
    }
    secrets::Answer remove(const QString& name) override { return write(name, QString()); }
};

// One film as TMDb's search and details give it, in English, with its cast, directors,
// release certificates and a genre the catalogue does not list.
LocalSite::Answer spiritedAwayAnswer(const QString& siteUrl, const QString& path) {
    // The search and details answers are matched with startsWith because their requests carry
    // query strings. Every other path falls through to posterSiteAnswer for the configuration and
    // the poster.
    if (path.startsWith(QStringLiteral("/3/search/movie")))
        return {R"({"page": 1, "total_results": 1, "results": [{"id": 129,
            "title": "Spirited Away", "original_title": "千と千尋の神隠し",
            "release_date": "2001-07-20", "poster_path": "/Spirited-Away.jpg"}]})",
                "application/json"};
    if (path.startsWith(QStringLiteral("/3/movie/129")))
        return {R"({"id": 129, "title": "Spirited Away", "original_title": "千と千尋の神隠し",
            "release_date": "2001-07-20", "runtime": 125, "poster_path": "/Spirited-Away.jpg",
            "overview": "A young girl, Chihiro, becomes trapped in a strange new world of spirits. When her parents undergo a mysterious transformation, she must call upon the courage she never knew she had to free her family.",
            "genres": [{"id": 16, "name": "Animation"}, {"id": 10751, "name": "Family"},
                       {"id": 14, "name": "Fantasy"}, {"id": 10770, "name": "TV Movie"}],
            "external_ids": {"imdb_id": "tt0245429"},
            "credits": {"cast": [
                {"name": "Rumi Hiiragi", "order": 0}, {"name": "Miyu Irino", "order": 1},
                {"name": "Mari Natsuki", "order": 2}, {"name": "Takashi Naito", "order": 3},
                {"name": "Yasuko Sawaguchi", "order": 4}, {"name": "Tatsuya Gashuin", "order": 5},
                {"name": "Ryunosuke Kamiki", "order": 6}, {"name": "Yumi Tamai", "order": 7},
                {"name": "Yo Oizumi", "order": 8}],
              "crew": [{"name": "Hayao Miyazaki", "job": "Director"},
                       {"name": "Toshio Suzuki", "job": "Producer"}]},
            "release_dates": {"results": [{"iso_3166_1": "US", "release_dates": [
                {"certification": "PG", "type": 3}, {"certification": "PG", "type": 5}]}]}})",
                "application/json"};
    return posterSiteAnswer(siteUrl, path);
}

// The entry form as a TMDb search fills it: every field, the poster as the cover, the genre
// the catalogue does not list in the notes.
void shootTmdbFilledForm(Camera& camera, MainWindow& main, Catalogue& catalogue) {
    // Points the key store, the TMDb site and the lookup source at the local setup, then puts them
    // back. The TMDb site gets its earlier value, while the lookup source is set to "Catalogue
    // Site" and the key store to the keychain backend. If the title field or the find button is
    // not found, the form is pictured unfilled.
    QString siteUrl;
    LocalSite site([&siteUrl](const QString& path) { return spiritedAwayAnswer(siteUrl, path); });
    siteUrl = site.siteUrl();
    secrets::InstallSecretBackend(std::make_unique<PictureKeyStore>());
    const QString nowhere = ReadSetting(setting::TmdbSite);
    WriteSetting(setting::TmdbSite, siteUrl);
    WriteSetting(setting::LookupSource, QStringLiteral("TMDb"));
    std::unique_ptr<QDialog> form = entryForm(main, catalogue, false);
    form->show();
    settle();
    if (auto* title = form->findChild<QLineEdit*>(QStringLiteral("txtTitle"))) {
        title->setText(QStringLiteral("Spirited Away"));
        if (auto* find = form->findChild<QPushButton*>(QStringLiteral("cmdFnd"))) find->click();
    }
    camera.shootDialog(std::move(form), QStringLiteral("entry-tmdb-filled"));
    WriteSetting(setting::LookupSource, QStringLiteral("Catalogue Site"));
    WriteSetting(setting::TmdbSite, nowhere);
    secrets::InstallSecretBackend(secrets::KeychainBackend());
}

std::unique_ptr<QDialog> settingsWindow(MainWindow& main, Catalogue& catalogue) {
    // Every callback except skinMenuNames does nothing. skinMenuNames holds a reference to main,
    // so the window must not outlive it.
    SettingsWindow::MainWindowLink link;
    link.showCompleteList = [] {};
    link.frmResize = [] {};
    link.showSameSelection = [] {};
    link.skinMenuNames = [&main] { return main.skinMenuNames(); };
    return std::make_unique<SettingsWindow>(catalogue, std::move(link), &main);
}

// The settings window with the skin catalogue, its last entry (not installed) chosen.
void shootSkinCatalogue(Camera& camera, MainWindow& main, Catalogue& catalogue) {
    // The site stays alive until the end of this function, so it can answer the settings window
    // until after its picture.
    LocalSite site(skinCatalogueAnswer);
    const QString nowhere = ReadSetting(setting::VendorSite);
    WriteSetting(setting::VendorSite, site.siteUrl());
    std::unique_ptr<QDialog> window = settingsWindow(main, catalogue);
    // Selects the last top-level row. Nothing is selected when the tree is missing or empty.
    if (auto* list = window->findChild<QTreeWidget*>(QStringLiteral("lstTitles"));
        list && list->topLevelItemCount() > 0)
        list->setCurrentItem(list->topLevelItem(list->topLevelItemCount() - 1));
    camera.shootDialog(std::move(window), QStringLiteral("settings-skin-catalogue"));
    WriteSetting(setting::VendorSite, nowhere);
}

// The order of steps matters: each showDisc leaves the main window on the disc that the following
// dialogs open for. The lent disc's CheckOutDialog is saved as "check-in" and the short disc's as
// "check-out". Fixed dates keep the pictures the same from day to day.
void shootFixture(Camera& camera, MainWindow& main, Catalogue& catalogue,
                  const FixtureDiscIds& ids) {
    showDisc(main, ids.shortDisc);
    camera.shoot(main, QStringLiteral("main-short"));
    showDisc(main, ids.longDisc);
    camera.shoot(main, QStringLiteral("main-long"));
    showDisc(main, ids.lentDisc);
    camera.shoot(main, QStringLiteral("main-lent"));
    main.ShowThumbView();
    camera.shoot(main, QStringLiteral("thumbs"));
    main.ShowNormalView();

    showDisc(main, ids.longDisc);
    camera.shootDialog(entryForm(main, catalogue, false), QStringLiteral("entry-new"));
    camera.shootDialog(entryForm(main, catalogue, true), QStringLiteral("entry-edit-long"));
    camera.shootDialog(std::make_unique<AddInfoWindow>(main, catalogue),
                       QStringLiteral("additional-info-long"));
    showDisc(main, ids.lentDisc);
    camera.shootDialog(entryForm(main, catalogue, true), QStringLiteral("entry-edit-lent"));
    camera.shootDialog(std::make_unique<AddInfoWindow>(main, catalogue),
                       QStringLiteral("additional-info-lent"));
    camera.shootDialog(std::make_unique<CheckOutDialog>(main, catalogue, QDate(2026, 12, 13)),
                       QStringLiteral("check-in"));
    camera.shootDialog(
        std::make_unique<HistoryWindow>(main, catalogue, [] { return QDate(2026, 12, 13); }),
        QStringLiteral("lending-history"));
    showDisc(main, ids.shortDisc);
    camera.shootDialog(std::make_unique<CheckOutDialog>(main, catalogue, QDate(2026, 12, 13)),
                       QStringLiteral("check-out"));

    camera.shootDialog(std::make_unique<SearchWindow>(main, catalogue), QStringLiteral("search"));
    // As it opens when the start-up found the vendor's site out of reach, with no earlier list.
    UpdateState().SiteUnreachable = true;
    camera.shootDialog(settingsWindow(main, catalogue), QStringLiteral("settings"));
    UpdateState().SiteUnreachable = false;
    shootSkinCatalogue(camera, main, catalogue);
    camera.shootDialog(nameDialog(main, catalogue, NameDialog::List::Owners, std::nullopt),
                       QStringLiteral("owner-new"));
    camera.shootDialog(nameDialog(main, catalogue, NameDialog::List::Owners,
                                  ReferenceEntry{1, QStringLiteral("Family")}),
                       QStringLiteral("owner-edit"));
    camera.shootDialog(nameDialog(main, catalogue, NameDialog::List::Genres, std::nullopt),
                       QStringLiteral("genre-new"));
    camera.shootDialog(
        nameDialog(main, catalogue, NameDialog::List::Genres,
                   ReferenceEntry{27, QStringLiteral("Academy Award: Best Picture")}),
        QStringLiteral("genre-edit"));
    // The addresses are the same local port prepareSettings gives every site.
    const QList<ResultEntry> results{
        {QStringLiteral("http://127.0.0.1:9/item/1"), QStringLiteral("Alien (1979)")},
        {QStringLiteral("http://127.0.0.1:9/item/2"),
         QStringLiteral("Alien: The Director's Cut — Special Collector's Edition (2003)")},
        {QStringLiteral("http://127.0.0.1:9/item/3"), QStringLiteral("エイリアン (1979)")}};
    camera.shootDialog(std::make_unique<TitleResultsWindow>(results, &main),
                       QStringLiteral("title-results"));
    shootTmdbResults(camera, main);
    shootTmdbFilledForm(camera, main, catalogue);
    camera.shootDialog(std::make_unique<TrailerListWindow>(
                           TrailerListRequest{results, TrailerListLevel::Titles, false, {}}, &main),
                       QStringLiteral("trailer-pages"));
    const QList<ResultEntry> players{
        {QStringLiteral("http://127.0.0.1:9/video/qt-1.mov"),
         QStringLiteral("QuickTime - Trailer 1")},
        {QStringLiteral("127.0.0.1:9/trailer-preview.asp?PublishedID=1"),
         QStringLiteral("WinMedia - videodetective.com")},
        {QStringLiteral("http://127.0.0.1:9/video/wmp-2.asx"),
         QStringLiteral("WinMedia - 予告編")}};
    camera.shootDialog(
        std::make_unique<TrailerListWindow>(
            TrailerListRequest{players, TrailerListLevel::Players, false,
                               QStringLiteral("Alien: The Director's Cut — Special Collector's "
                                              "Edition (2003)")},
            &main),
        QStringLiteral("trailer-players"));
    auto progress = std::make_unique<ExportProgressDialog>(&main);
    progress->show();
    // Puts the bar at 3712 of 10000 before the picture.
    progress->advance(3712, 10000);
    camera.shootDialog(std::move(progress), QStringLiteral("export-progress"));
    camera.shootDialog(std::make_unique<DvdMenuWindow>(main, catalogue),
                       QStringLiteral("dvd-menu"));
    // The second menu picture is taken with the selection narrowed by AwardFilter. The full list
    // is restored before the slide show.
    main.ShowDVD(AwardFilter());
    camera.shootDialog(std::make_unique<DvdMenuWindow>(main, catalogue),
                       QStringLiteral("dvd-menu-awards"));
    main.ShowDVD(Selection::CompleteList());
    camera.shootDialog(std::make_unique<SlideShowWindow>(main), QStringLiteral("slide-show"));
    camera.shootDialog(std::make_unique<PrintDialog>(&main), QStringLiteral("print"));
    camera.shootDialog(std::make_unique<AboutWindow>(&main), QStringLiteral("about"));
    // The CSV is written into the temporary program folder, never next to the user's files.
    const QString importCsv =
        writtenFile(ProgramFile(QStringLiteral("import.csv")), QByteArray(kImportCsv));
    camera.shootDialog(importWindow(main, catalogue, importCsv), QStringLiteral("import-csv"));
    camera.shootDialog(
        importWindow(main, catalogue,
                     QStringLiteral(SHELVIO_INTERCHANGE_DATA "/dvdprofiler/Collection.xml")),
        QStringLiteral("import-dvdprofiler"));

    // The message pictures come last. Each blocks until shootMessage's timer answers the box.
    camera.shootMessage([&main] { main.ShowTotalValue(); }, QStringLiteral("message-info"));
    camera.shootMessage(
        [] {
            // The question the delete command asks, as it asks it.
            Services().showMessage(
                {MessageIcon::None, QStringLiteral("Confirm Delete"),
                 QStringLiteral("Are you sure you want to delete the current DVD?"),
                 MessageButtons::YesNo});
        },
        QStringLiteral("message-question"));
    camera.shootMessage(
        [] { ShowError(kEngineErrorNumber, QStringLiteral("The catalogue file is locked.")); },
        QStringLiteral("message-error"));
}

// Takes a reduced set of pictures on a catalogue with no discs; the import list it uses has a
// header and no rows.
void shootEmpty(Camera& camera, MainWindow& main, Catalogue& catalogue) {
    camera.shoot(main, QStringLiteral("main-empty"));
    main.ShowThumbView();
    camera.shoot(main, QStringLiteral("thumbs-empty"));
    main.ShowNormalView();
    camera.shootDialog(entryForm(main, catalogue, false), QStringLiteral("entry-new-empty"));
    camera.shootDialog(std::make_unique<SearchWindow>(main, catalogue),
                       QStringLiteral("search-empty"));
    // A list with its header only.
    const QString emptyCsv =
        writtenFile(ProgramFile(QStringLiteral("import-empty.csv")), QByteArray("Title,Year\n"));
    camera.shootDialog(importWindow(main, catalogue, emptyCsv), QStringLiteral("import-empty"));
}

// Everything the start-up reads, in the temporary program folder; nothing reaches the web.
void prepareSettings(const QString& skin) {
    // Turns updates off, fixes the update date, and points every site at one local address, so no
    // request leaves the machine. The skin path ends in a slash.
    CreateSettingsKey();
    WriteSetting(setting::Update, QString(settingvalue::UpdateNever));
    WriteSetting(setting::UpdateDt, QStringLiteral("12/01/2026"));
    const QString nowhere = QStringLiteral("http://127.0.0.1:9");
    for (const SiteAddressSetting& site :
         {setting::VendorSite, setting::CatalogueSite, setting::CatalogueImageSite,
          setting::TrailerSite, setting::VideoDetectiveSite, setting::TotalEClipsSite,
          setting::TrailerHostSite, setting::TmdbSite, setting::UpcSite})
        WriteSetting(site, nowhere);
    WriteSetting(setting::Skin,
                 ProgramFolder() + QStringLiteral("/Skins/") + skin + QLatin1Char('/'));
}

int shootOneSkin(const QString& outFolder, const QString& skin, bool empty) {
    // Services, program folder and settings are all in place before anything else. The fixture
    // discs are written before RunStartup, so start-up opens a catalogue that already holds them.
    // In an empty run, ids stays at zeros and is never read.
    InstallServices(std::make_unique<WidgetServices>(SkinMessageBox));
    PrepareProgramFolder(QStringLiteral(SHELVIO_RESOURCE_DIR));
    prepareSettings(skin);
    FixtureDiscIds ids;
    if (!empty) {
        const Result<FixtureDiscIds> filled =
            FillFixtureCatalogue(ProgramFile(QString::fromUtf16(kCatalogueFileName)));
        if (!filled) {
            out() << "FAILED fixture catalogue: " << filled.error().description << Qt::endl;
            return 1;
        }
        ids = *filled;
    }
    std::unique_ptr<MainWindow> main = RunStartup();
    Camera camera(outFolder + QLatin1Char('/') + skin);
    // Start-up gets a longer settle than a single picture does.
    settle(300);
    if (empty)
        shootEmpty(camera, *main, TheCatalogue());
    else
        shootFixture(camera, *main, TheCatalogue(), ids);
    // The main window is destroyed before the catalogue it shows is closed.
    main.reset();
    TheCatalogue().close();
    return camera.failed() ? 1 : 0;
}

// The skins are sorted by name, so the runs always go in the same order.
QStringList installedSkins() {
    return QDir(QStringLiteral(SHELVIO_RESOURCE_DIR "/Skins"))
        .entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
}

// One run of this program for each skin and catalogue, each with fresh settings.
int shootEverySkin(const QString& outFolder) {
    // Runs this same program once for each skin and each catalogue kind, one after another, with
    // its output forwarded. Each child sets up its own temporary folder in main. A crash or a
    // nonzero exit sets status to 1, but the remaining runs still go ahead; waitForFinished(-1)
    // waits without a time limit.
    int status = 0;
    for (const QString& skin : installedSkins()) {
        for (const char* catalogue : {"fixture", "empty"}) {
            QProcess run;
            run.setProcessChannelMode(QProcess::ForwardedChannels);
            run.start(QCoreApplication::applicationFilePath(),
                      {QStringLiteral("--out"), outFolder, QStringLiteral("--skin"), skin,
                       QStringLiteral("--catalogue"), QString::fromLatin1(catalogue)});
            run.waitForFinished(-1);
            if (run.exitStatus() != QProcess::NormalExit || run.exitCode() != 0) status = 1;
        }
    }
    return status;
}

}  // namespace

int main(int argc, char** argv) {
    // The program's files go to a folder of their own before anything reads the environment.
    QTemporaryDir home;
    // The environment must be set before QApplication is made. home is declared before app, so the
    // folder is removed only after app is gone.
    if (!home.isValid()) return 2;
    // Each variable gets a subfolder of its own name, for example <temp>/XDG_CONFIG_HOME.
    for (const char* name : {"SHELVIO_HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"})
        qputenv(name, QDir(home.path()).filePath(QString::fromLatin1(name)).toLocal8Bit());

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Shelvio"));
    QCommandLineParser parser;
    parser.addHelpOption();
    const QCommandLineOption outOption(QStringLiteral("out"),
                                       QStringLiteral("Folder for the pictures."),
                                       QStringLiteral("folder"));
    const QCommandLineOption skinOption(QStringLiteral("skin"),
                                        QStringLiteral("One skin folder name (default: all)."),
                                        QStringLiteral("name"));
    const QCommandLineOption catalogueOption(QStringLiteral("catalogue"),
                                             QStringLiteral("fixture or empty (with --skin)."),
                                             QStringLiteral("kind"), QStringLiteral("fixture"));
    parser.addOptions({outOption, skinOption, catalogueOption});
    parser.process(app);

    QString outFolder = parser.value(outOption);
    // The default folder is named after the screen size, for example "screenshots/1920x1080". With
    // no screen, the null QSize gives "-1x-1".
    if (outFolder.isEmpty()) {
        const QScreen* screen = QGuiApplication::primaryScreen();
        const QSize size = screen ? screen->size() : QSize();
        outFolder = QStringLiteral(SHELVIO_BUILD_DIR "/screenshots/%1x%2")
                        .arg(size.width())
                        .arg(size.height());
    }
    outFolder = QDir(outFolder).absolutePath();
    // Without --skin this process only launches the child runs, and --catalogue is ignored. Any
    // value other than "empty" means the fixture catalogue.
    if (!parser.isSet(skinOption)) return shootEverySkin(outFolder);
    return shootOneSkin(outFolder, parser.value(skinOption),
                        parser.value(catalogueOption) == QLatin1StringView("empty"));
}
