#pragma once

#include <QMainWindow>
#include <QPixmap>

#include <array>
#include <functional>

#include "mainwin/keys/keymap.h"
#include "mainwin/selection/mainselection.h"
#include "mainwin/thumbs/thumbpager.h"
#include "output/ui/exportcommands.h"
#include "output/ui/printcommands.h"

class Catalogue;
class ThumbFrame;
namespace mainlayout {
class OneDiscLayout;
struct LayoutInput;
}  // namespace mainlayout
class PictureButton;
class QActionGroup;
class QCheckBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QTimer;
class WindowSkinner;

// The main window: one selection of discs, one disc shown at a time.
class MainWindow final : public QMainWindow {
    Q_OBJECT
public:
    explicit MainWindow(Catalogue& catalogue, QWidget* parent = nullptr);
    ~MainWindow() override;

    // The creation steps: skin, Skins menu, the complete list, the saved placement.
    void Initialise();

    // Opens a selection and shows its first disc, under the selection's caption with its
    // count.
    // Rows already opened on it (as the main selection opens) are shown as they are.
    void ShowDVD(const Selection& selection, std::unique_ptr<Recordset> opened = {});
    // Shows the current disc of the open selection again (after a move, a Find, an edit);
    // the caption keeps its text and renews its count.
    void ShowDVD();
    // Opens the current selection again from its statement, the caption kept as ShowDVD()
    // keeps it.
    void ReopenDVD();
    void PrevDVD(int keyCode);
    void NextDVD(int keyCode);
    void ShowFirst();
    void ShowLast();
    void ShowNormalView();
    void ShowThumbView();
    // Fills the thumbnail page from the open selection, or from `selection` opened anew
    // (see the pager); failures go to the caller.
    Status FillThumbPage(bool forward);
    Status FillThumbPage(bool forward, const Selection& selection,
                         std::unique_ptr<Recordset> opened = {});
    bool isThumbView() const;
    void ShowMenu();
    void ShowTotalValue();
    // File > Export DVD List: the selection as a text list, or as a web page (the drop-down
    // layout with dhtml).
    void ExportTextList();
    void ExportWebPage(bool dhtml);
    // Stored rating (hover false) or a preview up to star `index` (hover true).
    void ShowStars(bool hover, int index);
    // Shows the current disc's cover, decoded from the catalogue's bytes.
    void ShowCover(QLabel* picture);

    // File > Print, Selected DVD: the window as it shows the current disc, maximised and in
    // its printer-friendly look, on one landscape page of Shelvio.pdf in the program folder,
    // which the desktop then opens (preview) or prints. The skin comes back in every case.
    void PrintSelectedDisc(bool preview);
    // The printer-friendly look (normal false): black on white, without the buttons, the
    // background picture and the title's outline; normal true puts the skin's look back.
    void SetPrintLook(bool normal);

    void ApplyMainSkin();
    void BuildSkinsMenu();
    // The captions of the Skins menu items, in menu order.
    QStringList skinMenuNames() const;
    // A skin just installed: its Skins menu item, appended at the end when the menu has
    // none, is chosen as from the menu.
    void ChooseInstalledSkin(const QString& name);
    void FrmResize();
    void FontResize();
    void vis(bool visible);

    // What the window shows, for the commands of other windows: the selection, and the
    // text of the id box (the shown disc's id, "ID" before any disc was shown).
    const MainSelection& selection() const { return m_selection; }
    QString shownId() const;
    bool isSlideShowRunning() const;
    void stopSlideShow();
    // Whether the CHECKED OUT banner is up: the shown disc is lent.
    bool isCheckOutBannerShown() const;
    // The shown disc's title, and its stored trailer and trailer window size as the hidden
    // labels tTrailer and tTrailerHW hold them.
    QString shownTitle() const;
    QString shownTrailer() const;
    QString shownTrailerSize() const;
    // After a trailer was saved as the disc's default: the labels take the address and the
    // size ("height;width"), and the trailer button is lit.
    void showSavedTrailer(const QString& address, const QString& size);
    // The shown disc's cover, as the cover picture holds it (null without one).
    QPixmap coverPicture() const;
    // The hidden check box ckEdit: the entry form opens on the current disc when checked,
    // for a new disc otherwise.
    bool isEditMode() const;
    void setEditMode(bool edit);
    // Who opens the settings window when the catalogue is not available.
    void setOpenSettingsHandler(std::function<void()> handler) {
        m_openSettings = std::move(handler);
    }
    // Who opens the dialogs of the window and runs the commands that other parts of the
    // program provide; tests put stand-ins here instead of modal windows. A command that
    // is not given does nothing.
    struct Dialogs {
        std::function<void()> dvdMenu, additionalInfo, slideShow;
        std::function<void()> newDisc, editDisc, deleteDisc, settings;
        std::function<void()> search, checkOutIn, history;
        std::function<void()> print;
        // File > Import..., and the collection files of File > Export DVD List.
        std::function<void()> importCollection, exportCsv, exportTellico;
        std::function<void()> trailers;  // Ctrl+T, the film-strip button, the remote's key
        std::function<void()> about;
        std::function<void()> update, detectRepair;  // Help > Auto Update, Detect and Repair
    };
    void setDialogs(Dialogs dialogs) { m_dialogs = std::move(dialogs); }
    Dialogs& dialogs() { return m_dialogs; }
    // The export commands, whose jobs and clock tests replace.
    ExportCommands& exportCommands() { return m_export; }
    // The print commands, whose jobs, clock and dialog tests replace.
    PrintCommands& printCommands() { return m_print; }

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void createControls();
    void runKeyCommand(const KeyCommand& command);
    void showDVD(const Selection* opening, bool keepCaption,
                 std::unique_ptr<Recordset> opened = {});
    void showThumbStep(const thumbs::ThumbStep& step, const thumbs::ShownSelection& shown);
    thumbs::ShownSelection shownSelection() const;
    void keepRestoredShape();
    mainlayout::LayoutInput layoutInput() const;
    void applyLayout(const mainlayout::OneDiscLayout& layout);
    void createMenus();
    void runCommand(const std::function<void()>& command);
    void fillFromCurrentRow();
    void applyHoverFor(QObject* watched);
    void runQuickFilter(const Selection& selection);
    void filterOnCastName();
    void starClicked(int index);
    void chooseSkin(int index);
    QAction* addSkinItem(const QString& name, QActionGroup* group);
    void showEmptyHint(bool show);
    QPixmap skinPicture(const QString& name) const;
    // The colours of the one-disc view: the skin's, or black on white for printing.
    struct DiscColours;
    static DiscColours skinDiscColours();
    void applyDiscColours(const DiscColours& colours);
    QList<QWidget*> hiddenForPrint() const;

    Catalogue& m_catalogue;
    MainSelection m_selection;
    QWidget* m_client = nullptr;
    QLabel* m_bkgrnd = nullptr;
    QLabel* m_cover = nullptr;
    std::array<QLabel*, 5> m_stars{};
    QPixmap m_starEmpty, m_starFilled;            // the hidden star0 and star1 pictures
    QPixmap m_trailPicture, m_trailLitPicture;    // the trailer button, plain and lit
    std::array<QWidget*, 34> m_layoutControls{};  // the one-disc view's controls, in layout order
    QLabel* m_oscar = nullptr;
    QLabel* m_tOscar = nullptr;
    QLabel* m_out = nullptr;
    QLabel* m_title = nullptr;
    QLabel* m_titleSb = nullptr;
    QLabel* m_titleSo = nullptr;
    QLabel *m_lYear = nullptr, *m_tYear = nullptr, *m_lRating = nullptr, *m_tRating = nullptr;
    QLabel *m_lRun = nullptr, *m_tRun = nullptr, *m_lRatio = nullptr, *m_tRatio = nullptr;
    QLabel *m_lStar = nullptr, *m_tStar = nullptr, *m_lDir = nullptr, *m_tDir = nullptr;
    QLabel *m_lSynop = nullptr, *m_tLib = nullptr, *m_tTrailer = nullptr, *m_tTrailerHW = nullptr;
    QLabel* m_empty = nullptr;
    QPlainTextEdit* m_tStar2 = nullptr;
    QPlainTextEdit* m_tSynop = nullptr;
    PictureButton *m_cmdPrev = nullptr, *m_cmdNext = nullptr, *m_cmdMenu = nullptr,
                  *m_cmdInfo = nullptr, *m_cmdTrail = nullptr;
    QLineEdit* m_txtSQL = nullptr;
    QLineEdit* m_id = nullptr;
    QLineEdit* m_thumbId = nullptr;
    QCheckBox* m_ckEdit = nullptr;
    QTimer* m_timer1 = nullptr;
    QMenu* m_skinsMenu = nullptr;
    WindowSkinner* m_skinner = nullptr;  // the main window's own, kept for its lifetime
    bool m_controlsVisible = true;
    bool m_printLook = false;  // SetPrintLook(false) is in force
    bool m_shaping = false;
    bool m_captionShown = false;  // a selection's caption has been put up
    int m_synopsisPointerY = 0;
    std::function<void()> m_openSettings;
    Dialogs m_dialogs;
    ExportCommands m_export;
    PrintCommands m_print;
    ThumbFrame* m_thumbs = nullptr;  // fThumb: shown exactly in the thumbnail view
    MainKeyMap m_keys;
};
