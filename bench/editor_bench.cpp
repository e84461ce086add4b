// The entry form on a catalogue of the size a large collection reaches, drawn offscreen on
// a 1920×1080 screen. The file is named by SHELVIO_BENCH_CATALOGUE (bench/run.sh makes one
// with generate_catalogue). The benchmark saves into a copy of it, made once per run, so the
// shared catalogue stays as it was generated; each disc it adds is deleted again before the
// next, so that every save finds the same catalogue.
#include "benchwindow.h"

#include "editor/ui/entryform.h"
#include "shell/programfolder.h"
#include "shell/settingnames.h"
#include "shell/settings.h"
#include "store/recordset.h"

#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include <chrono>

namespace {

using namespace bench;

// A cover as the covers of the catalogue are: 360 × 510, about 30 KB.
QString makeCoverFile() {
    QImage picture(360, 510, QImage::Format_RGB32);
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            picture.setPixel(x, y, qRgb(x * 7 % 256, y * 3 % 256, (x ^ y) % 256));
    const QString path = ProgramFile(QStringLiteral("bench-cover.jpg"));
    picture.save(path, "JPG", 75);
    return path;
}

// Fills the form with a disc that passes every check; the title is new each time, so no
// duplicate question is asked.
bool fillForm(EntryForm& form, int number, const QString& coverPath) {
    const auto line = [&form](const char* name) {
        return form.findChild<QLineEdit*>(QString::fromLatin1(name));
    };
    auto* rating = form.findChild<QComboBox*>(QStringLiteral("cbRating"));
    auto* owner = form.findChild<QComboBox*>(QStringLiteral("cbOwner"));
    auto* genres = form.findChild<QListWidget*>(QStringLiteral("lGenre"));
    auto* cover = form.findChild<QLabel*>(QStringLiteral("cover"));
    if (!line("txtTitle") || !line("txtYear") || !rating || !owner || !genres || !cover ||
        genres->count() == 0)
        return false;
    line("txtTitle")->setText(QStringLiteral("Benchmark Disc %1").arg(number));
    line("txtYear")->setText(QStringLiteral("2026"));
    rating->setCurrentText(QStringLiteral("PG"));
    owner->setCurrentText(QStringLiteral("Family"));
    genres->item(0)->setCheckState(Qt::Checked);
    QPixmap preview;
    preview.load(coverPath);
    cover->setPixmap(preview);
    WriteSetting(setting::PicDir, coverPath);
    return true;
}

// Saving a new disc with its cover and showing it (target: at most 30 ms): the checks, the
// duplicate-title look-up, the row with its cover written, the main window filled and
// drawn on it, the form cleared.
void SaveNewDisc(benchmark::State& state) {
    const QString copy = catalogueCopy(state);
    if (copy.isEmpty()) return;
    WriteSetting(setting::DBPath, copy);
    ShownMainWindow shown;
    if (!openMainWindow(state, shown) || !holdsEveryDisc(state, shown)) return;
    const QString coverPath = makeCoverFile();
    Recordset& rows = shown.catalogue.mainRecordset();
    shown.window->setEditMode(false);
    EntryForm form(*shown.window, shown.catalogue);
    form.show();
    QCoreApplication::processEvents();
    auto* add = form.findChild<QPushButton*>(QStringLiteral("cmdAdd"));
    auto* shownTitle = shown.window->findChild<QLabel*>(QStringLiteral("title"));
    int number = 0;
    for (auto _ : state) {
        state.PauseTiming();
        if (!add || !shownTitle || !fillForm(form, ++number, coverPath)) {
            fail(state, QStringLiteral("the entry form is missing a control"));
            break;
        }
        const QString title = QStringLiteral("Benchmark Disc %1").arg(number);
        state.ResumeTiming();

        add->click();
        shown.window->repaint();

        state.PauseTiming();
        const bool saved = shownTitle->text() == title &&
                           rows.Text(QStringLiteral("title")) == title &&
                           rows.ActualSize(QStringLiteral("cover")) > 0;
        if (!noMessageShown(state)) break;
        if (!saved) {
            fail(state, QStringLiteral("the new disc was not saved and shown"));
            break;
        }
        // Back to the catalogue as generated, on its last disc.
        if (!rows.Delete() || !rows.MovePrevious()) {
            fail(state, QStringLiteral("the new disc could not be deleted again"));
            break;
        }
        state.ResumeTiming();
    }
}
BENCHMARK(SaveNewDisc)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    return bench::RunWindowBenchmarks(argc, argv, "editor_bench");
}
