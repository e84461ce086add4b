#pragma once

#include "editor/discwriter.h"
#include "lookup/ui/onlinetarget.h"
#include "store/discrefs.h"
#include "trailers/ui/trailersearch.h"

#include <QDialog>

class Catalogue;
class MainWindow;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class SkinnedButton;

// frmNew: the one window through which a disc enters the catalogue or is changed. The main
// window's edit-mode box says which: checked, the form opens on the shown disc and Update
// writes it back; unchecked, Add appends a new disc and the form stays open for the next
// one. Whatever is saved is shown in the main window. The title lookup fills it from the
// catalogue site; the trailer search finds its trailer address.
class EntryForm final : public QDialog, public OnlineLookupTarget, public TrailerSearchHost {
    Q_OBJECT
public:
    // Loads the form: skin, owner list, the current disc in edit mode, genres. A step that
    // fails is shown in the error box and the steps after it are left out.
    EntryForm(MainWindow& main, Catalogue& catalogue);

    // Add / Update: validates, then saves (see the class comment).
    void save();
    // Cancel, and the end of an edit: closes the form and shows the disc the main selection
    // was on, or the complete list when the selection has become empty.
    void closeAndReturn();
    // The cover buttons: a picture file, or the clipboard.
    void insertCover();
    void pasteCover();
    // The trailer buttons: a trailer search for the typed title, whose chosen player goes
    // into the trailer box; or a video file.
    void searchTrailers();
    void chooseVideoFile();

    // The form as it stands, as the disc it would save.
    DiscEntry entry() const;
    bool isEditMode() const { return m_editMode; }

    // What the title lookup reads and fills.
    QWidget* lookupWindow() override { return this; }
    QString titleText() const override;
    void setTitleText(const QString& title) override;
    void applyTitleArticleRule() override { leaveTitle(); }
    QString mediaText() const override;
    void focusTitle() override;
    void setField(Field field, const QString& value) override;
    void clearForTitlePage() override;
    QStringList genreEntries() const override;
    void checkGenres(const QStringList& entries) override;
    void showCoverFile(const QString& path) override;
    QString yearText() const override;
    void setMediaText(const QString& media) override;
    QString barcodeText() const override;
    void setBarcodeText(const QString& barcode) override;
    void setReferences(qint64 tmdbId, const QString& imdbId) override;
    void addNoteLine(const QString& line) override;
    // What the disc will be saved with besides its row: the barcode box, its media and the
    // references a lookup found.
    DiscRefs references() const;

    // What the trailer search reads and fills.
    QWidget* trailerWindow() override { return this; }
    bool isEntryForm() const override { return true; }
    void setTrailerAddress(const QString& address) override;

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void createControls();
    void placeControls();
    void applySkin();
    Status loadOwners();
    void loadDisc();
    Status loadGenres(const QString& genreValue);
    void showEntry(const DiscEntry& disc);
    void addNewDisc(const DiscEntry& disc);
    void clearForNextDisc();
    void leaveTitle();
    void reportSaveFailure(const Error& error);
    // The find button: the title lookup of the source chosen beside it.
    void findTitle();
    // The barcode box's menu: its own edit commands, and reading a barcode from a picture.
    void showBarcodeMenu(const QPoint& at);
    void readBarcodePictureFile();
    // After the row is written: the disc's references, or the failure shown.
    void saveReferences(qint64 discId);
    void loadReferences(qint64 discId);

    MainWindow& m_main;
    Catalogue& m_catalogue;
    bool m_editMode = false;

    QLineEdit *m_txtTitle = nullptr, *m_txtRunTime = nullptr, *m_txtLibId = nullptr,
              *m_txtDir = nullptr, *m_txtYear = nullptr, *m_txtPrice = nullptr,
              *m_txtTrailer = nullptr, *m_txtId = nullptr;
    QComboBox *m_cbMedia = nullptr, *m_cbRating = nullptr, *m_cbOwner = nullptr,
              *m_cbRatio = nullptr, *m_cbSource = nullptr;
    QLineEdit* m_txtBarcode = nullptr;
    DiscRefs m_refs;  // the references a lookup found, or the edited disc's
    QDateEdit* m_DTPurch = nullptr;
    QPlainTextEdit *m_txtStar = nullptr, *m_txtSpecial = nullptr, *m_txtSynop = nullptr,
                   *m_txtNote = nullptr;
    QListWidget* m_lGenre = nullptr;
    QLabel* m_cover = nullptr;
    SkinnedButton *m_cmdAdd = nullptr, *m_cmdCancel = nullptr, *m_cmdFnd = nullptr,
                  *m_cmdInsert = nullptr, *m_cmdPaste = nullptr, *m_cmdInsertL = nullptr,
                  *m_cmdInsertF = nullptr;
    QList<QLabel*> m_labels;
};

// The purchase date box shows nothing for a disc without a purchase date; this is the
// date it holds then.
QDate NoPurchaseDate();
