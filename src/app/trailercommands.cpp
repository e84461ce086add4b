#include "app/trailercommands.h"

#include "editor/discwriter.h"
#include "mainwin/ui/mainwindow.h"
#include "shell/services.h"
#include "store/catalogue.h"
#include "trailers/ui/trailerplayer.h"
#include "trailers/ui/trailersearch.h"

namespace {

// The main window as the trailer search and its player see it.
class ShownDiscTrailers final : public TrailerSearchHost, public TrailerDisc {
public:
    ShownDiscTrailers(MainWindow& main, Catalogue& catalogue)
        : m_main(main), m_catalogue(catalogue) {}

    QWidget* trailerWindow() override { return &m_main; }
    bool isEntryForm() const override { return false; }
    void prepareForTrailers() override {
        m_main.stopSlideShow();
        if (m_main.isThumbView()) m_main.ShowNormalView();
    }
    QString storedTrailer() const override { return m_main.shownTrailer(); }
    TrailerDisc* trailerDisc() override { return this; }

    QString title() const override { return m_main.shownTitle(); }
    QString savedSize() const override { return m_main.shownTrailerSize(); }

    Status saveDefault(const QString& address, const QString& trailerHW) override {
        Recordset& rows = m_catalogue.mainRecordset();
        if (Status s = rows.SetValue(QStringLiteral("trailer"), address); !s) return s;
        if (Status s = rows.SetValue(QStringLiteral("trailerHW"), trailerHW); !s) return s;
        if (Status s = rows.Update(); !s) {
            rows.CancelUpdate().ignore();
            return s;
        }
        // The labels show the height and the width only.
        const QStringList numbers = trailerHW.split(QLatin1Char(';'));
        m_main.showSavedTrailer(address, numbers.mid(0, 2).join(QLatin1Char(';')));
        return Status::ok();
    }

    // In a selection of discs with or without trailers the disc just given one may leave it:
    // the window moves on to the next disc and shows the selection again from there.
    void playerClosed(bool defaultSaved) override {
        if (!defaultSaved || !m_main.windowTitle().contains(QLatin1StringView("Trailers"))) return;
        m_main.NextDVD(kRightArrow);
        const Result<bool> any = ReturnToDisc(m_catalogue.mainRecordset(), m_main.shownId());
        if (!any) return ShowError(any.error().number, any.error().description);
        m_main.ShowDVD();
    }

private:
    static constexpr int kRightArrow = 39;
    MainWindow& m_main;
    Catalogue& m_catalogue;
};

}  // namespace

void FindTrailersForShownDisc(MainWindow& main, Catalogue& catalogue) {
    if (!catalogue.isAvailable()) return;
    ShownDiscTrailers shown(main, catalogue);
    // The title is read once the window shows one disc: the thumbnail view gives way first.
    shown.prepareForTrailers();
    // With no disc shown there is nothing to find a trailer for, nor to save one to.
    const Recordset& rows = catalogue.mainRecordset();
    if (rows.IsBOF() || rows.IsEOF()) return;
    SearchTrailers(shown, main.shownTitle());
}
