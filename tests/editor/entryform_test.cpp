/*
 * Drives the entry form that adds and edits discs. It fills the widgets by object name and checks
 * what reaches the dvd and dvd_ref tables, the main window and the stored settings. The fixture
 * starts with two discs, the first with a stored cover and full details. It also sets the default
 * owner and forces a US English locale so price text reads as dollars. Each test opens the form in
 * add or edit mode through openForm, types into boxes, fakes leaving a box to trigger its tidy-up,
 * and presses Add. File choices and message answers come from the fixture's queued services, which
 * record every message shown for the checks.
 */
#include "itemtips.h"
#include "mainwindowfixture.h"
#include "testpictures.h"

#include "editor/coverintake.h"
#include "editor/entryrules.h"
#include "editor/ui/entryform.h"
#include "mainwin/selection/selection.h"
#include "shell/programfolder.h"
#include "shell/settingnames.h"
#include "shell/settings.h"

#include <QApplication>
#include <QBuffer>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QFocusEvent>
#include <QImage>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStandardPaths>

namespace {

class EntryFormTest : public MainWindowFixture {
protected:
    void SetUp() override {
        CatalogueFixture::SetUp();
        // Prices are formatted by the default locale, so fixing it to US English makes '12.5'
        // display as '$12.50' on any machine; TearDown puts the system locale back for later
        // tests.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        // Kept so the edit test can compare the stored cover byte for byte after an update.
        m_storedCover = JpegBytes(QSize(36, 51), Qt::red);
        // Alien gets every optional field, including a rating with a trailing space and genres
        // stored as '~'-separated names, so the edit form has values to load.
        m_alien = addDisc(
            QStringLiteral("Alien"), 1979,
            QStringLiteral("rating, price, notes, genre, owner, purch, libId"),
            QStringLiteral("'G ', 12.5, 'Director''s cut', '~Horror~Science Fiction', 'Family', "
                           "'1999-03-04', '7'"));
        setCover(m_alien, m_storedCover);
        m_zulu = addDisc(QStringLiteral("Zulu"), 1964);
        // A new entry's owner box starts with this value.
        WriteSetting(setting::DefOwner, QStringLiteral("Family"));
        UseTestSkin();
        ASSERT_NO_FATAL_FAILURE(showMainWindow());
    }
    void TearDown() override {
        QLocale::setDefault(QLocale::system());
        MainWindowFixture::TearDown();
    }

    // The form as the main window's edit-mode box asks for it; the main window owns it.
    void openForm(bool edit) {
        m_main->setEditMode(edit);
        // Each call makes a new form and m_form moves to it, so a test can reopen the form after
        // closing it.
        m_form = new EntryForm(*m_main, m_catalogue);
        m_form->show();
    }
    // Looks a widget up by object name and records a named test failure if it is missing, so a
    // renamed widget is reported clearly.
    template <typename T = QWidget>
    T* child(const char* name) {
        T* found = m_form->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    void type(const char* box, const QString& text) { child<QLineEdit>(box)->setText(text); }
    // The box loses the focus, as when the user tabs on.
    void leave(QWidget* box) {
        // Sending the event directly runs the box's focus-out handling without the window needing
        // real keyboard focus.
        QFocusEvent focusOut(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(box, &focusOut);
    }
    void checkGenre(const QString& name) {
        const QList<QListWidgetItem*> items =
            child<QListWidget>("lGenre")->findItems(name, Qt::MatchExactly);
        // Exactly one item must match, so a genre missing from the list or listed twice fails here
        // instead of silently checking nothing.
        ASSERT_EQ(items.size(), 1) << name.toStdString();
        items.first()->setCheckState(Qt::Checked);
    }
    QStringList checkedGenres() {
        QStringList checked;
        auto* list = child<QListWidget>("lGenre");
        for (int i = 0; i < list->count(); ++i)
            if (list->item(i)->checkState() == Qt::Checked) checked << list->item(i)->text();
        return checked;
    }
    // Writes a fresh 36×51 JPEG of the given colour into the test's temp folder and returns its
    // path for the file dialog to hand back.
    QString coverFile(const QColor& color, const QString& name = QStringLiteral("cover.jpg")) {
        const QString path = tempPath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(JpegBytes(QSize(36, 51), color));
        return path;
    }
    void insertCover(const QString& path) {
        // The queued path is what the next file dialog returns, so clicking Insert loads it as the
        // cover without a real dialog.
        services().setNextFileChoice(path);
        child<QPushButton>("cmdInsert")->click();
    }
    // A new disc that passes every check.
    void fillValidDisc(const QString& title) {
        // Title, year, rating, one genre and a cover are the required fields left unset in a new
        // entry; the owner already comes from the default setting.
        type("txtTitle", title);
        type("txtYear", QStringLiteral("1989"));
        child<QComboBox>("cbRating")->setCurrentText(QStringLiteral("PG-13"));
        checkGenre(QStringLiteral("Action"));
        insertCover(coverFile(Qt::blue));
    }
    void clickAdd() { child<QPushButton>("cmdAdd")->click(); }
    QString discCount() { return queryRaw(QStringLiteral("SELECT count(*) FROM dvd")); }
    QString shownTitle() { return m_main->findChild<QLabel*>(QStringLiteral("title"))->text(); }

    EntryForm* m_form = nullptr;
    QByteArray m_storedCover;
    qint64 m_alien = 0, m_zulu = 0;
};

TEST_F(EntryFormTest, AddsANewDiscAndStaysOpenForTheNext) {
    openForm(false);
    EXPECT_EQ(m_form->windowTitle(), QStringLiteral("New DVD Entry"));
    EXPECT_EQ(child<QPushButton>("cmdAdd")->text(), QStringLiteral("&Add"));
    EXPECT_EQ(child<QComboBox>("cbOwner")->currentText(), QStringLiteral("Family"));
    EXPECT_EQ(child<QComboBox>("cbMedia")->currentText(), QStringLiteral("DVD"));
    // A new entry's purchase date defaults to today.
    EXPECT_EQ(child<QDateEdit>("DTPurch")->date(), QDate::currentDate());

    // Outer spaces are dropped and a leading 'The' moves to the end, giving 'Abyss, The' once the
    // box is left.
    type("txtTitle", QStringLiteral("  The Abyss "));
    leave(child("txtTitle"));
    EXPECT_EQ(child<QLineEdit>("txtTitle")->text(), QStringLiteral("Abyss, The"));
    type("txtYear", QStringLiteral("1989"));
    child<QComboBox>("cbRating")->setCurrentText(QStringLiteral("PG-13"));
    type("txtPrice", QStringLiteral("12.5"));
    leave(child("txtPrice"));
    // Leaving the price box reformats it as currency, while the value stored later is the plain
    // number 12.5.
    EXPECT_EQ(child<QLineEdit>("txtPrice")->text(), QStringLiteral("$12.50"));
    child<QComboBox>("cbRatio")->setCurrentText(QStringLiteral("Widescreen - 2.35:1 (anamorphic)"));
    leave(child("cbRatio"));
    // Leaving the box cuts the ratio text to its first 24 characters, and that cut text is what
    // gets stored.
    EXPECT_EQ(child<QComboBox>("cbRatio")->currentText(),
              QStringLiteral("Widescreen - 2.35:1 (ana"));
    type("txtLibId", QStringLiteral("X7"));
    child<QComboBox>("cbMedia")->setCurrentText(QStringLiteral("Blu-Ray"));
    // A semicolon and single quotes must reach the database unchanged.
    child<QPlainTextEdit>("txtNote")->setPlainText(QStringLiteral("Director's cut; 'uncut'"));
    checkGenre(QStringLiteral("Action"));
    checkGenre(QStringLiteral("Drama"));
    const QString cover = coverFile(Qt::blue);
    insertCover(cover);
    ASSERT_EQ(services().fileRequests.size(), 1u);
    EXPECT_EQ(services().fileRequests[0].title, QStringLiteral("Insert Cover Image"));
    // Every picture format the program reads is offered.
    const QString filter = services().fileRequests[0].filter;
    EXPECT_TRUE(filter.startsWith(QStringLiteral("Pictures ("))) << qPrintable(filter);
    // section(..., 1) takes everything after the first '|', and splitting on ';' gives one '*.ext'
    // pattern per format, checked against a fixed list and against every format the Qt image
    // reader supports.
    const QStringList patterns = filter.section(QLatin1Char('|'), 1).split(QLatin1Char(';'));
    for (const char* format : {"bmp", "jpg", "jpeg", "png", "gif"})
        EXPECT_TRUE(patterns.contains(QStringLiteral("*.") + QLatin1StringView(format))) << format;
    for (const QByteArray& format : QImageReader::supportedImageFormats())
        EXPECT_TRUE(patterns.contains(QStringLiteral("*.") + QString::fromLatin1(format)))
            << format.constData();
    EXPECT_FALSE(child<QLabel>("cover")->pixmap().isNull());
    // The picked file's full path is remembered as the picture setting.
    EXPECT_EQ(ReadSetting(setting::PicDir), cover);

    clickAdd();
    EXPECT_TRUE(services().messages.empty());
    const QString where = QStringLiteral(" FROM dvd WHERE title = 'Abyss, The'");
    // The genres are stored as '~'-prefixed names, here '~Action~Drama', and the price as the
    // plain number.
    EXPECT_EQ(queryRaw(QStringLiteral("SELECT genre || '|' || price || '|' || notes || '|' || "
                                      "libId || '|' || rating || '|' || ratio") +
                       where),
              QStringLiteral("~Action~Drama|12.5|Director's cut; 'uncut'|X7|PG-13|"
                             "Widescreen - 2.35:1 (ana"));
    // The stored cover equals the picked file's JPEG bytes, so a JPEG pick is stored as the file's
    // own bytes.
    EXPECT_EQ(coverHex(queryRaw(QStringLiteral("SELECT id") + where).toLongLong()),
              QString::fromLatin1(JpegBytes(QSize(36, 51), Qt::blue).toHex().toUpper()));
    EXPECT_EQ(shownTitle(), QStringLiteral("Abyss, The"));
    // Two starting discs plus the new one give a count of 3 in the caption.
    EXPECT_EQ(m_main->windowTitle(), QStringLiteral("Shelvio:   Complete List   (3)"));

    // The form waits for the next disc of the pile, with what such a pile shares.
    EXPECT_TRUE(m_form->isVisible());
    // Fields that belong to one disc are cleared, while library id, owner, media and purchase date
    // carry over to the next disc.
    for (const char* cleared : {"txtTitle", "txtYear", "txtPrice", "txtDir", "txtTrailer"})
        EXPECT_TRUE(child<QLineEdit>(cleared)->text().isEmpty()) << cleared;
    EXPECT_TRUE(child<QPlainTextEdit>("txtNote")->toPlainText().isEmpty());
    // The rating goes back to the blank ' ' entry.
    EXPECT_EQ(child<QComboBox>("cbRating")->currentText(), QStringLiteral(" "));
    EXPECT_TRUE(child<QLabel>("cover")->pixmap().isNull());
    EXPECT_TRUE(checkedGenres().isEmpty());
    EXPECT_EQ(child<QLineEdit>("txtLibId")->text(), QStringLiteral("X7"));
    EXPECT_EQ(child<QComboBox>("cbOwner")->currentText(), QStringLiteral("Family"));
    EXPECT_EQ(child<QComboBox>("cbMedia")->currentText(), QStringLiteral("Blu-Ray"));
    EXPECT_EQ(child<QDateEdit>("DTPurch")->date(), QDate::currentDate());
}

TEST_F(EntryFormTest, ListsEveryInvalidFieldInOneMessageAndSavesNothing) {
    openForm(false);
    // A title of only spaces counts as blank, and '19x5' is not a year.
    type("txtTitle", QStringLiteral("   "));
    type("txtYear", QStringLiteral("19x5"));
    child<QComboBox>("cbOwner")->setCurrentText(QString());
    type("txtPrice", QStringLiteral("abc"));
    clickAdd();
    ASSERT_EQ(services().messages.size(), 1u);
    const MessageBoxRequest& message = services().messages[0];
    EXPECT_EQ(message.icon, MessageIcon::Information);
    EXPECT_EQ(message.title, QStringLiteral("Shelvio Info"));
    // One message lists every failing field in a fixed order, including Rating, Cover Image and
    // Genre, which were never set; the text breaks lines with '\r'.
    EXPECT_EQ(message.text,
              QStringLiteral("The following fields are invalid or blank:\r\r    -  Title\r    -  "
                             "Year\r    -  Rating\r    -  Owner\r    -  Price\r    -  Cover "
                             "Image\r    -  Genre\r\n\rPlease correct the above fields and try "
                             "again."));
    // Nothing was added: the count is still the two fixture discs.
    EXPECT_EQ(discCount(), QStringLiteral("2"));
    // The bad entry stays in its box for correcting.
    EXPECT_EQ(child<QLineEdit>("txtYear")->text(), QStringLiteral("19x5"));

    // A blank price is allowed, and stored as no price.
    services().messages.clear();
    child<QComboBox>("cbOwner")->setCurrentText(QStringLiteral("Family"));
    type("txtPrice", QString());
    fillValidDisc(QStringLiteral("Abyss, The"));
    clickAdd();
    EXPECT_TRUE(services().messages.empty());
    // typeof gives 'null', so an empty price is stored as SQL NULL rather than as zero or an empty
    // string.
    EXPECT_EQ(queryRaw(QStringLiteral("SELECT typeof(price) FROM dvd WHERE title = 'Abyss, The'")),
              QStringLiteral("null"));
}

TEST_F(EntryFormTest, AsksBeforeAddingASecondDiscWithTheSameTitle) {
    openForm(false);
    // Lower-case 'alien' still matches the stored 'Alien', so the duplicate check ignores case.
    fillValidDisc(QStringLiteral("alien"));
    clickAdd();  // no answer queued: No
    ASSERT_EQ(services().messages.size(), 1u);
    EXPECT_EQ(services().messages[0].buttons, MessageButtons::YesNo);
    EXPECT_EQ(services().messages[0].text, entry::DuplicateTitleQuestion());
    EXPECT_EQ(discCount(), QStringLiteral("2"));
    // Answering No keeps the form filled so the user can change the title.
    EXPECT_EQ(child<QLineEdit>("txtTitle")->text(), QStringLiteral("alien"));

    // The same entry is submitted again, and Yes lets the duplicate in.
    services().setNextAnswer(MessageAnswer::Yes);
    clickAdd();
    EXPECT_EQ(discCount(), QStringLiteral("3"));
}

TEST_F(EntryFormTest, EditsTheShownDiscAndKeepsItsStoredCover) {
    ASSERT_EQ(shownTitle(), QStringLiteral("Alien"));
    openForm(true);
    EXPECT_EQ(m_form->windowTitle(), QStringLiteral("Edit DVD"));
    EXPECT_EQ(child<QPushButton>("cmdAdd")->text(), QStringLiteral("&Update"));
    EXPECT_EQ(child<QLineEdit>("txtId")->text(), QString::number(m_alien));
    // The stored 'G ' loads without its trailing space, and an unset ratio shows as the ' ' entry.
    EXPECT_EQ(child<QComboBox>("cbRating")->currentText(), QStringLiteral("G"));
    EXPECT_EQ(child<QComboBox>("cbRatio")->currentText(), QStringLiteral(" "));
    EXPECT_EQ(child<QLineEdit>("txtPrice")->text(), QStringLiteral("$12.50"));
    EXPECT_EQ(child<QDateEdit>("DTPurch")->date(), QDate(1999, 3, 4));
    EXPECT_EQ(checkedGenres(),
              QStringList({QStringLiteral("Horror"), QStringLiteral("Science Fiction")}));
    EXPECT_FALSE(child<QLabel>("cover")->pixmap().isNull());
    // In edit mode the picture setting reads 'DB' rather than a file path, and the update below
    // keeps the stored cover bytes unchanged.
    EXPECT_EQ(ReadSetting(setting::PicDir), QStringLiteral("DB"));

    // The apostrophe in the runtime must be stored as typed.
    type("txtRunTime", QStringLiteral("117 min's"));
    clickAdd();
    EXPECT_TRUE(services().messages.empty());
    // Update, unlike Add, closes the form and leaves edit mode.
    EXPECT_FALSE(m_form->isVisible());
    EXPECT_FALSE(m_main->isEditMode());
    EXPECT_EQ(shownTitle(), QStringLiteral("Alien"));
    const QString row = QStringLiteral(" FROM dvd WHERE id = ") + QString::number(m_alien);
    EXPECT_EQ(queryRaw(QStringLiteral("SELECT runtime || '|' || notes || '|' || rating || '|' || "
                                      "price || '|' || purch") +
                       row),
              QStringLiteral("117 min's|Director's cut|G|12.5|1999-03-04"));
    EXPECT_EQ(coverHex(m_alien), QString::fromLatin1(m_storedCover.toHex().toUpper()));

    // Saving again without a change leaves the quoted texts as they were.
    openForm(true);
    clickAdd();
    // A second load and save must not change the quotes in either text.
    EXPECT_EQ(queryRaw(QStringLiteral("SELECT runtime || '|' || notes") + row),
              QStringLiteral("117 min's|Director's cut"));
}

TEST_F(EntryFormTest, ABarcodeAndTheLookupsReferencesAreKeptWithTheDisc) {
    openForm(false);
    fillValidDisc(QStringLiteral("Matrix, The"));
    // The spaces around the barcode are trimmed before it is stored.
    type("txtBarcode", QStringLiteral(" 085391163176 "));
    child<QComboBox>("cbMedia")->setCurrentText(QStringLiteral("Blu-Ray"));
    // The lookup references go in through setReferences and land in dvd_ref alongside the barcode
    // and the media.
    m_form->setReferences(603, QStringLiteral("tt0133093"));
    clickAdd();
    // The newest disc has the highest id, so max(id) finds the one just added.
    const QString added = queryRaw(QStringLiteral("SELECT max(id) FROM dvd"));
    EXPECT_EQ(queryRaw(QStringLiteral("SELECT barcode || '|' || tmdbid || '|' || imdbid || '|' || "
                                      "media FROM dvd_ref WHERE id = ") +
                       added),
              QStringLiteral("085391163176|603|tt0133093|Blu-Ray"));
    // The next disc of a pile starts without them.
    EXPECT_EQ(child<QLineEdit>("txtBarcode")->text(), QString());
    EXPECT_TRUE(m_form->references().isEmpty());
    m_form->close();

    // Editing shows them; with the barcode and the entries removed the media stays known.
    m_main->ShowLast();
    // ShowLast has moved to the newest disc, so the edit form below opens on it.
    ASSERT_EQ(shownTitle(), QStringLiteral("Matrix, The"));
    openForm(true);
    EXPECT_EQ(child<QLineEdit>("txtBarcode")->text(), QStringLiteral("085391163176"));
    EXPECT_EQ(child<QComboBox>("cbMedia")->currentText(), QStringLiteral("Blu-Ray"));
    type("txtBarcode", QString());
    // Zero and an empty string clear the references.
    m_form->setReferences(0, QString());
    clickAdd();
    // quote() prints NULL for SQL NULL, so the cleared barcode and tmdbid are NULL while the row
    // keeps its media.
    EXPECT_EQ(queryRaw(QStringLiteral("SELECT quote(barcode) || '|' || quote(tmdbid) || '|' || "
                                      "media FROM dvd_ref")),
              QStringLiteral("NULL|NULL|Blu-Ray"));
}

TEST_F(EntryFormTest, TextsHoldingANulCharacterAreStoredWhole) {
    // A one-character string holding U+0000.
    const QString nul(QChar(0));
    openForm(false);
    // "Alien" exists: the title up to its NUL is no duplicate of the whole title.
    fillValidDisc(QStringLiteral("Alien") + nul + QStringLiteral(" OR 1=1"));
    // The note also carries a NUL between two letters, checked below in its stored bytes.
    child<QPlainTextEdit>("txtNote")->setPlainText(QStringLiteral("a") + nul + QStringLiteral("b"));
    clickAdd();
    EXPECT_TRUE(services().messages.empty());
    ASSERT_EQ(discCount(), QStringLiteral("3"));
    // hex() shows every stored byte, so a text cut at the NUL would give a shorter string than the
    // one expected.
    EXPECT_EQ(queryRaw(QStringLiteral("SELECT hex(title) || '|' || hex(notes) FROM dvd WHERE id = "
                                      "(SELECT max(id) FROM dvd)")),
              QStringLiteral("416C69656E00204F5220313D31|610062"));

    // The whole title is what a second disc is compared with.
    fillValidDisc(QStringLiteral("Alien") + nul + QStringLiteral(" OR 1=1"));
    clickAdd();  // no answer queued: No
    ASSERT_EQ(services().messages.size(), 1u);
    // The second copy of the title, NUL and all, is caught as a duplicate.
    EXPECT_EQ(services().messages[0].text, entry::DuplicateTitleQuestion());
    EXPECT_EQ(discCount(), QStringLiteral("3"));
}

TEST_F(EntryFormTest, AnEditedDiscThatLeavesTheSelectionGivesWayToTheLast) {
    // A title-sorted selection of discs from before 1980 holds Alien and Zulu.
    m_main->ShowDVD(Selection(QStringLiteral("Shelvio:   Old"), {QStringLiteral("year < 1980"), {}},
                              {SortKey::Title}));
    ASSERT_EQ(shownTitle(), QStringLiteral("Alien"));
    openForm(true);
    // Moving the year to 1985 takes Alien out of the selection.
    type("txtYear", QStringLiteral("1985"));
    clickAdd();
    // The view moves to the selection's last disc, and the caption count drops from 2 to 1.
    EXPECT_EQ(shownTitle(), QStringLiteral("Zulu"));
    EXPECT_EQ(m_main->windowTitle(), QStringLiteral("Shelvio:   Old   (1)"));
}

TEST_F(EntryFormTest, CancelClosesAndShowsTheSameDiscAgain) {
    // With two discs this step reaches Zulu, as the assert confirms.
    m_main->NextDVD(39);
    ASSERT_EQ(shownTitle(), QStringLiteral("Zulu"));
    openForm(true);
    type("txtTitle", QStringLiteral("Not saved"));
    // Cancel discards the typed title: nothing is written, edit mode ends and the same disc shows
    // again.
    child<QPushButton>("cmdCancel")->click();
    EXPECT_FALSE(m_form->isVisible());
    EXPECT_FALSE(m_main->isEditMode());
    EXPECT_EQ(shownTitle(), QStringLiteral("Zulu"));
    EXPECT_EQ(queryRaw(QStringLiteral("SELECT count(*) FROM dvd WHERE title = 'Not saved'")),
              QStringLiteral("0"));
}

TEST_F(EntryFormTest, TakesACoverFromTheClipboardOrExplainsWhyNot) {
    openForm(false);
    // A known earlier path, checked after the failed paste to show the setting was left alone.
    WriteSetting(setting::PicDir, QStringLiteral("/somewhere/earlier.jpg"));
    // Plain text on the clipboard is not a picture, so Paste shows the not-an-image notice.
    QApplication::clipboard()->setText(QStringLiteral("not a picture"));
    child<QPushButton>("cmdPaste")->click();
    ASSERT_EQ(services().messages.size(), 1u);
    EXPECT_EQ(services().messages[0].text, QString::fromUtf16(cover::kNotAnImageMessage));
    EXPECT_EQ(services().messages[0].icon, MessageIcon::Information);
    EXPECT_TRUE(child<QLabel>("cover")->pixmap().isNull());
    EXPECT_EQ(ReadSetting(setting::PicDir), QStringLiteral("/somewhere/earlier.jpg"));

    QImage shot(640, 400, QImage::Format_RGB32);
    shot.fill(Qt::green);
    QApplication::clipboard()->setImage(shot);
    child<QPushButton>("cmdPaste")->click();
    // Still one message, so the image paste raised none.
    EXPECT_EQ(services().messages.size(), 1u);
    // The 640×400 pasted image is shown at the fixed cover size.
    EXPECT_EQ(child<QLabel>("cover")->pixmap().size(),
              QSize(cover::kCoverWidth, cover::kCoverHeight));
    // The work file is the user's cache folder's, never the program folder's.
    EXPECT_EQ(ReadSetting(setting::PicDir),
              QStandardPaths::writableLocation(QStandardPaths::CacheLocation) +
                  QStringLiteral("/TempCover.jpg"));
    EXPECT_FALSE(QFile::exists(ProgramFile(QStringLiteral("TempCover.jpg"))));
}

TEST_F(EntryFormTest, APngPickedBecomesTheCover) {
    openForm(false);
    fillValidDisc(QStringLiteral("Abyss, The"));
    const QString png = tempPath(QStringLiteral("poster.png"));
    // A large PNG, picked after fillValidDisc already inserted a JPEG, replaces that cover.
    QImage poster(720, 1020, QImage::Format_RGB32);
    poster.fill(Qt::red);
    ASSERT_TRUE(poster.save(png, "PNG"));
    insertCover(png);
    EXPECT_TRUE(services().messages.empty());
    EXPECT_EQ(child<QLabel>("cover")->pixmap().size(),
              QSize(cover::kCoverWidth, cover::kCoverHeight));
    clickAdd();
    EXPECT_TRUE(services().messages.empty());
    // The stored cover comes back as hex, is turned into bytes and is decoded from memory.
    const QByteArray stored = QByteArray::fromHex(
        coverHex(
            queryRaw(QStringLiteral("SELECT id FROM dvd WHERE title = 'Abyss, The'")).toLongLong())
            .toLatin1());
    QBuffer buffer;
    buffer.setData(stored);
    QImageReader reader(&buffer);
    // The cover is stored as JPEG at the fixed cover size even though a PNG was picked.
    EXPECT_EQ(reader.format(), "jpeg");
    const QImage saved = reader.read();
    EXPECT_EQ(saved.size(), QSize(cover::kCoverWidth, cover::kCoverHeight));
    // JPEG encoding is lossy, so the check only asks that red still dominates rather than for an
    // exact pixel value.
    EXPECT_GT(saved.pixelColor(10, 10).red(), 200);
    EXPECT_TRUE(QFileInfo(png).isFile()) << "the user's file stays";
}

TEST_F(EntryFormTest, ACoverThatCannotBeReadAtSaveTimeSavesNothing) {
    openForm(false);
    fillValidDisc(QStringLiteral("Abyss, The"));
    // The picture setting holds the path of the inserted cover file, so removing that file makes
    // the cover unreadable when Add saves.
    QFile::remove(ReadSetting(setting::PicDir));
    clickAdd();
    ASSERT_EQ(services().messages.size(), 1u);
    EXPECT_EQ(services().messages[0].title, QStringLiteral("Shelvio Error"));
    EXPECT_EQ(discCount(), QStringLiteral("2"));
    // The form stays open with its fields kept so the entry can be tried again.
    EXPECT_TRUE(m_form->isVisible());
    EXPECT_EQ(child<QLineEdit>("txtTitle")->text(), QStringLiteral("Abyss, The"));
    // The selection is still usable: the next disc goes in once the cover is there.
    insertCover(coverFile(Qt::blue, QStringLiteral("again.jpg")));
    // With a readable cover the same entry goes in.
    clickAdd();
    EXPECT_EQ(discCount(), QStringLiteral("3"));
    EXPECT_EQ(shownTitle(), QStringLiteral("Abyss, The"));
}

// Award genres begin alike: cut at the end, the two supporting awards would look the same.
TEST_F(EntryFormTest, GenresThatBeginAlikeStayToldApartWithTheirWholeNamesAsTips) {
    openForm(false);
    auto* list = child<QListWidget>("lGenre");
    // Clearing the current item and the selection draws both rows in their plain state, so any
    // difference between the two grabs comes from the text.
    list->setCurrentItem(nullptr);
    list->clearSelection();
    const auto item = [list](const char* name) {
        const QList<QListWidgetItem*> found =
            list->findItems(QString::fromLatin1(name), Qt::MatchExactly);
        EXPECT_EQ(found.size(), 1) << name;
        return found.isEmpty() ? QModelIndex() : list->indexFromItem(found.first());
    };
    const QModelIndex actor = item("Academy Award: Best Supporting Actor");
    const QModelIndex actress = item("Academy Award: Best Supporting Actress");
    ASSERT_TRUE(actor.isValid() && actress.isValid());
    // Precondition: the longer name is wider than its row, so the list has to shorten it for
    // display.
    ASSERT_GT(list->fontMetrics().horizontalAdvance(actress.data().toString()),
              list->visualRect(actress).width());
    // Grabs the pixels of one row from the viewport.
    const auto drawn = [list](const QModelIndex& index) {
        return list->viewport()->grab(list->visualRect(index)).toImage();
    };
    // The two shortened rows must still look different.
    EXPECT_TRUE(drawn(actor) != drawn(actress)) << "drawn alike";
    // Each row's tooltip is its whole name.
    for (const QModelIndex& index : {actor, actress})
        EXPECT_EQ(ToolTipAt(*list, index).toStdString(), index.data().toString().toStdString());
}

}  // namespace

TEST_F(EntryFormTest, TheTrailerButtonsFillTheTrailerBox) {
    openForm(false);
    // A video file: the dialog starts in the folder of the last one, and remembers this one's.
    const QString folder = tempPath(QStringLiteral("videos"));
    ASSERT_TRUE(QDir().mkpath(folder));
    WriteSetting(setting::VobDir, tempPath(QString()));
    services().setNextFileChoice(folder + QStringLiteral("/Alien trailer.mp4"));
    child<QPushButton>("cmdInsertF")->click();
    ASSERT_EQ(services().fileRequests.size(), 1u);
    EXPECT_EQ(services().fileRequests.front().title, QStringLiteral("Insert Link to Video file"));
    // The filter is a caption and a pattern joined by '|'.
    EXPECT_EQ(services().fileRequests.front().filter, QStringLiteral("All file (*.*)|*.*"));
    EXPECT_EQ(services().fileRequests.front().startFolder, tempPath(QString()));
    EXPECT_EQ(child<QLineEdit>("txtTrailer")->text(),
              folder + QStringLiteral("/Alien trailer.mp4"));
    EXPECT_EQ(ReadSetting(setting::VobDir), folder);

    // Cancelled, nothing changes.
    child<QPushButton>("cmdInsertF")->click();
    // No file choice is queued, so the dialog returns nothing and both the box and the setting
    // keep their earlier values.
    EXPECT_EQ(child<QLineEdit>("txtTrailer")->text(),
              folder + QStringLiteral("/Alien trailer.mp4"));
    EXPECT_EQ(ReadSetting(setting::VobDir), folder);

    // A trailer search needs a title.
    type("txtTitle", QStringLiteral("   "));
    // A title of spaces only counts as missing, so the search stops at a message.
    child<QPushButton>("cmdInsertL")->click();
    ASSERT_EQ(services().messages.size(), 1u);
    EXPECT_EQ(services().messages.front().text,
              QStringLiteral("Please enter a Title to search for."));
}
