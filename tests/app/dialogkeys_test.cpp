/*
 * Opens every dialog in kDialogs over a main window holding two discs and a loan history. In each
 * dialog it focuses every enabled, visible input that is not a push button and types Return and
 * then Enter. A case fails when the key closed the dialog, showed a message, asked for a file,
 * opened a document or another modal window, or changed the catalogue, the settings or the main
 * window. state() takes a text snapshot of all of these before and after each key. After a failure
 * the dialog is rebuilt, so later inputs start from its first state.
 */
#include "mainwindowfixture.h"

#include "catalogue/ui/namedialog.h"
#include "catalogue/ui/settingswindow.h"
#include "editor/ui/entryform.h"
#include "lending/ui/checkoutdialog.h"
#include "lending/ui/historywindow.h"
#include "lookup/ui/titleresultswindow.h"
#include "mainwin/ui/addinfowindow.h"
#include "mainwin/ui/dvdmenuwindow.h"
#include "mainwin/ui/slideshowwindow.h"
#include "output/ui/printdialog.h"
#include "search/ui/searchwindow.h"
#include "shell/settingnames.h"
#include "shell/settings.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

namespace {

// Enter in a dialog's text boxes, lists, drop-downs and check boxes does nothing unless the
// window gives it a meaning of its own: no button of a dialog presses itself for Enter.

struct DialogOpening {
    // References, so each case's lambda builds its dialog on the fixture's own main window and
    // catalogue, which outlive every dialog.
    MainWindow& main;
    Catalogue& catalogue;
};

struct DialogCase {
    // Used as the test's name by PrintTo and INSTANTIATE_TEST_SUITE_P, so it must be a valid test
    // name, unique among the cases.
    const char* name;
    std::function<std::unique_ptr<QDialog>(DialogOpening)> open;
    // Inputs where Enter has a meaning of its own, tested with their windows.
    QStringList enterHasAMeaning;
};

std::unique_ptr<QDialog> entryForm(DialogOpening at, bool edit) {
    // The mode goes on the main window, not the form: the form is given only the main window and
    // the catalogue.
    at.main.setEditMode(edit);
    return std::make_unique<EntryForm>(at.main, at.catalogue);
}

std::unique_ptr<QDialog> nameDialog(DialogOpening at, NameDialog::List list,
                                    std::optional<ReferenceEntry> renaming) {
    return std::make_unique<NameDialog>(list, at.catalogue, std::move(renaming), &at.main);
}

std::unique_ptr<QDialog> settingsWindow(DialogOpening at) {
    // The skin catalogue asks a site where nothing answers: its list stays empty.
    WriteSetting(setting::VendorSite, QStringLiteral("http://127.0.0.1:9"));
    // Every call back into the main window is an action Enter must not cause.
    SettingsWindow::MainWindowLink link;
    link.showCompleteList = [] { ADD_FAILURE() << "complete list shown"; };
    link.frmResize = [] { ADD_FAILURE() << "settings window closed"; };
    link.showSameSelection = [] { ADD_FAILURE() << "selection shown again"; };
    auto window = std::make_unique<SettingsWindow>(at.catalogue, std::move(link), &at.main);
    // Any attempt to open a name dialog is reported and declined, so Enter can never leave the
    // test stuck in a modal loop.
    window->setNameDialogRunner([](NameDialog& dialog) {
        ADD_FAILURE() << "name dialog opened: " << dialog.windowTitle().toStdString();
        return int(QDialog::Rejected);
    });
    return window;
}

const DialogCase kDialogs[] = {
    {"EntryFormNew",
     [](DialogOpening at) { return entryForm(at, false); },
     {QStringLiteral("txtTitle")}},
    {"EntryFormEdit",
     [](DialogOpening at) { return entryForm(at, true); },
     {QStringLiteral("txtTitle")}},
    {"CheckOut",
     [](DialogOpening at) {
         // A fixed date keeps the dialog's contents the same from run to run.
         return std::make_unique<CheckOutDialog>(at.main, at.catalogue, QDate(2026, 1, 15));
     },
     {}},
    {"History",
     [](DialogOpening at) {
         return std::make_unique<HistoryWindow>(at.main, at.catalogue,
                                                [] { return QDate(2026, 1, 15); });
     },
     {}},
    {"Search",
     [](DialogOpening at) { return std::make_unique<SearchWindow>(at.main, at.catalogue); },
     {}},
    {"Settings", settingsWindow, {}},
    {"AddOwner",
     [](DialogOpening at) { return nameDialog(at, NameDialog::List::Owners, std::nullopt); },
     {}},
    {"EditOwner",
     [](DialogOpening at) {
         return nameDialog(at, NameDialog::List::Owners,
                           ReferenceEntry{1, QStringLiteral("Family")});
     },
     {}},
    {"AddGenre",
     [](DialogOpening at) { return nameDialog(at, NameDialog::List::Genres, std::nullopt); },
     {}},
    {"EditGenre",
     [](DialogOpening at) {
         return nameDialog(at, NameDialog::List::Genres,
                           ReferenceEntry{1, QStringLiteral("Action")});
     },
     {}},
    {"TitleResults",
     [](DialogOpening at) -> std::unique_ptr<QDialog> {
         // Two rows give the list a current item for pressEnter to select.
         const QList<ResultEntry> results{
             {QStringLiteral("http://127.0.0.1:9/Exec/v4_item.asp?item_id=1"),
              QStringLiteral("Alien")},
             {QStringLiteral("http://127.0.0.1:9/Exec/v4_item.asp?item_id=2"),
              QStringLiteral("Aliens")}};
         return std::make_unique<TitleResultsWindow>(results, &at.main);
     },
     {QStringLiteral("lstTitles")}},
    {"DvdMenu",
     [](DialogOpening at) { return std::make_unique<DvdMenuWindow>(at.main, at.catalogue); },
     {QStringLiteral("lstTitles")}},
    {"AdditionalInfo",
     [](DialogOpening at) { return std::make_unique<AddInfoWindow>(at.main, at.catalogue); },
     {}},
    {"SlideShow", [](DialogOpening at) { return std::make_unique<SlideShowWindow>(at.main); }, {}},
    {"Print", [](DialogOpening at) { return std::make_unique<PrintDialog>(&at.main); }, {}},
};

// Lets gtest print a case by its name in failure messages instead of its raw bytes.
void PrintTo(const DialogCase& dialog, std::ostream* out) {
    *out << dialog.name;
}

class DialogEnterKeyTest : public MainWindowFixture,
                           public ::testing::WithParamInterface<DialogCase> {
protected:
    void SetUp() override {
        // Alien has every field filled, a cover and an open loan, and Zulu a returned loan, so
        // every dialog that shows such data has something Enter could act on.
        CatalogueFixture::SetUp();
        const qint64 alien =
            addDisc(QStringLiteral("Alien"), 1979,
                    QStringLiteral("rating, genre, owner, purch, out, outto"),
                    QStringLiteral("'R', '~Action', 'Family', '1999-03-04', '2026-01-10', 'Ann'"));
        setCover(alien, QByteArray("cover"));
        const qint64 zulu = addDisc(QStringLiteral("Zulu"), 1964);
        // The newest loan, listed first, is still open.
        runRaw(QStringLiteral("INSERT INTO history (title, chkname, chkout, chkin, dvdid) VALUES "
                              "('Zulu (1964)', 'Cy', '2025-06-01', '2025-06-09', %1),"
                              "('Alien (1979)', 'Ann', '2026-01-10', NULL, %2)")
                   .arg(zulu)
                   .arg(alien));
        WriteSetting(setting::DefOwner, QStringLiteral("Family"));
        UseTestSkin();
        ASSERT_NO_FATAL_FAILURE(showMainWindow());
    }

    // Everything an action could change: the catalogue's rows, the settings and what the
    // main window shows.
    QString state() {
        QString all;
        // Table names come from sqlite_master in name order, so two snapshots list them the same
        // way.
        const QStringList tables =
            queryRaw(QStringLiteral("SELECT group_concat(name, ',') FROM (SELECT name FROM "
                                    "sqlite_master WHERE type = 'table' ORDER BY name)"))
                .split(QLatin1Char(','));
        for (const QString& table : tables) {
            // Builds one SQL expression that quotes every column and joins them with commas, e.g.
            // quote("title") || ',' || quote("year"), so each row becomes a single text value.
            const QString columns = queryRaw(
                QStringLiteral("SELECT group_concat('quote(\"' || name || '\")', ' || '','' || ') "
                               "FROM pragma_table_info('%1')")
                    .arg(table));
            // Rows are joined with ' | ' in the order SQLite returns them.
            all += table + QStringLiteral(": ") +
                   queryRaw(QStringLiteral("SELECT group_concat(%1, ' | ') FROM \"%2\"")
                                .arg(columns, table)) +
                   QLatin1Char('\n');
        }
        QFile settings(SettingsFilePath());
        // A settings file that cannot be opened just adds nothing, so the snapshots still compare.
        if (settings.open(QIODevice::ReadOnly)) all += QString::fromUtf8(settings.readAll());
        // The main window's title and the text of its id box stand for what it shows.
        return all + m_main->windowTitle() + QLatin1Char('\n') +
               m_main->findChild<QLineEdit*>(QStringLiteral("id"))->text();
    }

    std::unique_ptr<QDialog> open() {
        std::unique_ptr<QDialog> dialog = GetParam().open({*m_main, m_catalogue});
        dialog->show();
        // The dialog is made active so key clicks reach it, and messages from building it are
        // cleared so that only Enter's messages count.
        QApplication::setActiveWindow(dialog.get());
        services().messages.clear();
        return dialog;
    }

    // The widgets a user can put the focus in and type Enter, buttons aside (Enter presses
    // the button that has the focus). The same window always lists them in the same order.
    static QList<QWidget*> inputs(QDialog& dialog) {
        QList<QWidget*> found;
        // Each call lists the children in the same order, so the test can index inputs by position
        // across calls and across a rebuilt dialog.
        for (QWidget* widget : dialog.findChildren<QWidget*>())
            if (widget->focusPolicy() != Qt::NoFocus && widget->isVisibleTo(&dialog) &&
                widget->isEnabled() && !qobject_cast<QPushButton*>(widget))
                found << widget;
        return found;
    }
    // The box's name, or for a part of a box (the text box of a drop-down) the box's name.
    static QString nameOf(const QWidget* widget) {
        // Walks up to the first named widget, skipping Qt's internal qt_ names; e.g. the line edit
        // inside a combo box reports the combo's name. A widget with no named ancestor gives its
        // class name.
        for (const QWidget* named = widget; named; named = named->parentWidget())
            if (!named->objectName().isEmpty() && !named->objectName().startsWith(u"qt_"))
                return named->objectName();
        return QString::fromLatin1(widget->metaObject()->className());
    }

    // What Enter in `name` did that it should not have; empty when nothing happened.
    QString pressEnter(QDialog& dialog, QWidget* input, Qt::Key key) {
        // A list with rows gets its first row made current, so Enter acts on an item as it would
        // for a user.
        if (auto* view = qobject_cast<QAbstractItemView*>(input);
            view && view->model() && view->model()->rowCount() > 0)
            view->setCurrentIndex(view->model()->index(0, 0));
        input->setFocus();
        const QString before = state();
        services().messages.clear();
        QStringList opened;
        // A window Enter opened modally is noted and closed, so the test goes on.
        QTimer guard;
        // A zero-interval timer fires on each pass of any event loop, including a modal one that
        // Enter starts inside keyClick, so such a window is closed and keyClick can return.
        guard.setInterval(0);
        QObject::connect(&guard, &QTimer::timeout, &guard, [&] {
            QWidget* modal = QApplication::activeModalWidget();
            if (modal && modal != &dialog) {
                opened << modal->windowTitle();
                modal->close();
            }
        });
        guard.start();
        QTest::keyClick(input, key);
        guard.stop();

        QStringList done;
        // The checks run in a fixed order and are joined with commas, e.g. "closed the window,
        // changed data".
        if (!dialog.isVisible()) done << QStringLiteral("closed the window");
        for (const MessageBoxRequest& message : services().messages)
            done << QStringLiteral("showed \"%1\"").arg(message.text);
        if (!services().fileRequests.empty()) done << QStringLiteral("asked for a file");
        if (!services().shellRequests.empty()) done << QStringLiteral("opened a document");
        for (const QString& title : opened) done << QStringLiteral("opened \"%1\"").arg(title);
        if (state() != before) done << QStringLiteral("changed data");
        return done.join(QStringLiteral(", "));
    }
};

TEST_P(DialogEnterKeyTest, EnterInAnInputPressesNoButton) {
    std::unique_ptr<QDialog> dialog = open();
    // The count is taken once; inputs() is called again for each index because a rebuilt dialog
    // has new widgets.
    const qsizetype count = inputs(*dialog).size();
    ASSERT_GT(count, 0) << "no input found in " << dialog->objectName().toStdString();
    for (qsizetype i = 0; i < count; ++i) {
        QWidget* input = inputs(*dialog).at(i);
        // Matched through nameOf, so a combo's inner line edit is skipped along with its box.
        if (GetParam().enterHasAMeaning.contains(nameOf(input))) continue;
        for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter}) {
            // Looked up again by index, so the second key reaches the rebuilt dialog's widget if
            // the first key failed.
            const QString done = pressEnter(*dialog, inputs(*dialog).at(i), key);
            if (done.isEmpty()) continue;
            ADD_FAILURE() << (key == Qt::Key_Return ? "Return" : "Enter") << " in "
                          << nameOf(input).toStdString() << " (" << input->metaObject()->className()
                          << "): " << done.toStdString();
            // Start again from a window in its first state.
            dialog = open();
            input = inputs(*dialog).at(i);
        }
    }
}

// Each case's name becomes the test's suffix, e.g.
// EveryDialog/DialogEnterKeyTest.EnterInAnInputPressesNoButton/Search.
INSTANTIATE_TEST_SUITE_P(EveryDialog, DialogEnterKeyTest, ::testing::ValuesIn(kDialogs),
                         [](const ::testing::TestParamInfo<DialogCase>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
