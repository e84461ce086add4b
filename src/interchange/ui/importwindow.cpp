/*
 * A pre-import review dialog over an ImportSession, with Import and Cancel buttons. The
 * constructor builds the controls, skins them and shows the plan the session already holds. A
 * changed CSV column, covers folder or duplicate option either prepares the session again or just
 * redraws the counts, warnings and preview from it. Import hands the session a progress callback
 * that repaints and pumps events, so Cancel can set a flag the callback reports back. The shared
 * flags m_importing and m_cancelRequested decide which controls are enabled and what closing the
 * window does.
 */
#include "interchange/ui/importwindow.h"

#include "shell/services.h"
#include "skins/ui/dialogcontrols.h"
#include "skins/ui/skinnedbutton.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QRadioButton>
#include <QScreen>
#include <QTableWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

using namespace interchange;

namespace {

// The progress bar and the Cancel button are looked at this often while the import writes.
constexpr qint64 kRepaintMilliseconds = 50;
// The most warnings listed; the rest are counted.
constexpr qsizetype kMostWarningsListed = 200;

// The count of headings sets how many columns get tooltips and width limits, and their order must
// match the fields showPreview puts in each row.
const QStringList kPreviewHeadings{
    QStringLiteral("Title"),   QStringLiteral("Year"),   QStringLiteral("Rating"),
    QStringLiteral("Runtime"), QStringLiteral("Genres"), QStringLiteral("Owner"),
    QStringLiteral("Out To"),  QStringLiteral("Cover"),  QStringLiteral("Import")};

// CollectionKind::Unknown gives an empty name, so the title then has only "Import" and
// "Collection" around it.
QString kindName(CollectionKind kind) {
    switch (kind) {
        case CollectionKind::Tellico:
            return QStringLiteral("Tellico");
        case CollectionKind::DvdProfiler:
            return QStringLiteral("DVD Profiler");
        case CollectionKind::Gcstar:
            return QStringLiteral("GCstar");
        case CollectionKind::Csv:
            return QStringLiteral("CSV");
        case CollectionKind::Unknown:
            break;
    }
    return {};
}

// Word wrap lets a long list of genre or owner names grow downwards instead of widening the
// dialog.
QLabel* wrappedLabel(const QString& name, QWidget* parent) {
    QLabel* label = MakeLabel(name, QString(), parent);
    label->setWordWrap(true);
    return label;
}

}  // namespace

// createControls must come before applySkin, which reads the button and list pointers it sets, and
// showPlan then fills the labels from the prepared session.
ImportWindow::ImportWindow(QWidget* parent, ImportSession session, std::shared_ptr<Database> db)
    : SkinnedDialog(parent, QStringLiteral("frmImport"), placement::ImportWindow, Frame::CloseOnly),
      m_session(std::move(session)),
      m_db(std::move(db)) {
    setWindowTitle(QStringLiteral("Import ") + kindName(m_session.kind()) +
                   QStringLiteral(" Collection"));
    createControls();
    applySkin();
    showPlan();
    // Large enough for the first rows, small enough for a 1280 x 1024 screen.
    const QSize screen =
        parent && parent->screen() ? parent->screen()->availableSize() : QSize(1280, 1024);
    // Example: a 1920 x 1080 screen gives min(1120, 1728) by min(720, 864), so 1120 x 720, and a
    // 1024 x 768 screen gives 921 x 614.
    resize(std::min(1120, screen.width() * 9 / 10), std::min(720, screen.height() * 8 / 10));
}

ImportWindow::~ImportWindow() = default;

void ImportWindow::createControls() {
    m_lblFile = MakeLabel(QStringLiteral("lblFile"), QString(), this);
    m_lblFile->setToolTip(m_session.path());

    m_lblAdded = wrappedLabel(QStringLiteral("lblAdded"), this);
    m_lblMatched = wrappedLabel(QStringLiteral("lblMatched"), this);
    m_optSkip = new QRadioButton(QStringLiteral("&Skip them"), this);
    m_optSkip->setObjectName(QStringLiteral("optSkip"));
    m_optUpdate =
        new QRadioButton(QStringLiteral("&Update them with what the file fills in"), this);
    m_optUpdate->setObjectName(QStringLiteral("optUpdate"));
    // Both buttons emit toggled on a switch, the one going off too, so only the one turning on
    // redraws the plan.
    m_optSkip->setChecked(true);
    for (QRadioButton* option : {m_optSkip, m_optUpdate})
        connect(option, &QRadioButton::toggled, this, [this](bool on) {
            if (on) showPlan();
        });
    m_lblNewGenres = wrappedLabel(QStringLiteral("lblNewGenres"), this);
    m_lblNewOwners = wrappedLabel(QStringLiteral("lblNewOwners"), this);

    m_lblWarnings = MakeLabel(QStringLiteral("lblWarnings"), QString(), this);
    m_txtWarnings = new QPlainTextEdit(this);
    m_txtWarnings->setObjectName(QStringLiteral("txtWarnings"));
    m_txtWarnings->setReadOnly(true);
    m_txtWarnings->setMaximumHeight(90);

    m_tvPreview = new QTreeWidget(this);
    m_tvPreview->setObjectName(QStringLiteral("tvPreview"));
    // The preview is only for reading, so no row can be selected.
    MakeRowList(*m_tvPreview, QAbstractItemView::NoSelection);
    m_tvPreview->setHeaderLabels(kPreviewHeadings);
    m_tvPreview->header()->setStretchLastSection(false);
    // Only the title column stretches; the others get fixed widths from fitPreviewColumns.
    m_tvPreview->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    m_tvPreview->setTextElideMode(Qt::ElideRight);

    m_prgImport = new QProgressBar(this);
    m_prgImport->setObjectName(QStringLiteral("prgImport"));
    // Hidden until setImporting(true) shows it for the length of an import.
    m_prgImport->hide();
    m_cmdImport = MakeButton(QStringLiteral("cmdImport"), QStringLiteral("&Import"), this);
    m_cmdCancel = MakeButton(QStringLiteral("cmdCancel"), QStringLiteral("&Cancel"), this);
    // Enter typed in the columns or the folder box does not start the import.
    for (SkinnedButton* button : {m_cmdImport, m_cmdCancel}) {
        button->setAutoDefault(false);
        button->setDefault(false);
    }
    connect(m_cmdImport, &QAbstractButton::clicked, this, [this] { runImport(); });
    // Cancel goes through reject, which during an import only asks the import to stop.
    connect(m_cmdCancel, &QAbstractButton::clicked, this, [this] { reject(); });

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_lblFile);
    // Adds the CSV or DVD Profiler controls to the vertical layout just made, so they sit between
    // the file name and the counts.
    createChoices();
    auto* counts = new QGridLayout;
    counts->setColumnStretch(1, 1);
    counts->addWidget(m_lblAdded, 0, 0, 1, 2);
    counts->addWidget(m_lblMatched, 1, 0, 1, 2);
    auto* options = new QHBoxLayout;
    options->addSpacing(16);
    options->addWidget(m_optSkip);
    options->addWidget(m_optUpdate);
    options->addStretch(1);
    counts->addLayout(options, 2, 0, 1, 2);
    counts->addWidget(
        MakeLabel(QStringLiteral("lblGenresCaption"), QStringLiteral("New genres:"), this), 3, 0,
        Qt::AlignTop);
    counts->addWidget(m_lblNewGenres, 3, 1);
    counts->addWidget(
        MakeLabel(QStringLiteral("lblOwnersCaption"), QStringLiteral("New owners:"), this), 4, 0,
        Qt::AlignTop);
    counts->addWidget(m_lblNewOwners, 4, 1);
    layout->addLayout(counts);
    layout->addWidget(m_lblWarnings);
    layout->addWidget(m_txtWarnings);
    layout->addWidget(MakeLabel(QStringLiteral("lblPreview"),
                                QStringLiteral("The first discs as they will be kept:"), this));
    layout->addWidget(m_tvPreview, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_prgImport, 1);
    buttons->addStretch(0);
    buttons->addWidget(m_cmdImport);
    buttons->addWidget(m_cmdCancel);
    layout->addLayout(buttons);
    focusOnActivation(*m_cmdImport);
}

// The choices only some kinds of file ask for.
void ImportWindow::createChoices() {
    // Safe only because createControls has installed a QVBoxLayout before calling this.
    auto* layout = static_cast<QVBoxLayout*>(this->layout());
    if (m_session.kind() == CollectionKind::Csv) {
        layout->addWidget(MakeLabel(QStringLiteral("lblColumns"),
                                    QStringLiteral("What each column of the file holds:"), this));
        const QStringList& header = m_session.csvHeader();
        // One row per column of the file's header, in the header's order, which prepareAgain
        // relies on when it reads the boxes back.
        m_tblColumns = new QTableWidget(int(header.size()), 2, this);
        m_tblColumns->setObjectName(QStringLiteral("tblColumns"));
        m_tblColumns->setHorizontalHeaderLabels(
            {QStringLiteral("Column in the file"), QStringLiteral("Imported as")});
        m_tblColumns->verticalHeader()->hide();
        m_tblColumns->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
        m_tblColumns->setEditTriggers(QAbstractItemView::NoEditTriggers);
        m_tblColumns->setMaximumHeight(150);
        const std::vector<CsvField> choices = CsvFieldChoices();
        const std::vector<CsvField>& mapped = m_session.csvMapping().columns;
        for (int row = 0; row < header.size(); ++row) {
            auto* name = new QTableWidgetItem(header[row]);
            name->setToolTip(header[row]);
            m_tblColumns->setItem(row, 0, name);
            auto* field = new QComboBox(m_tblColumns);
            field->setObjectName(QStringLiteral("cboField%1").arg(row));
            for (const CsvField choice : choices)
                field->addItem(CsvFieldCaption(choice), int(choice));
            // Columns past the end of the current mapping start as Ignored: a 5-column header with
            // a 3-field mapping shows rows 3 and 4 as Ignored.
            const CsvField now =
                size_t(row) < mapped.size() ? mapped[size_t(row)] : CsvField::Ignored;
            // Each choice's data is its CsvField as an int, so findData picks the entry for the
            // mapped field.
            field->setCurrentIndex(field->findData(int(now)));
            // activated fires only on a user's pick, not on the setCurrentIndex above, so building
            // the table does not read the file again.
            connect(field, &QComboBox::activated, this, [this] { prepareAgain(); });
            m_tblColumns->setCellWidget(row, 1, field);
            m_columnFields.push_back(field);
        }
        layout->addWidget(m_tblColumns);
    } else if (m_session.kind() == CollectionKind::DvdProfiler) {
        auto* row = new QHBoxLayout;
        row->addWidget(
            MakeLabel(QStringLiteral("lblImages"), QStringLiteral("Covers from folder:"), this));
        m_txtImages = new QLineEdit(m_session.imagesFolder(), this);
        m_txtImages->setObjectName(QStringLiteral("txtImages"));
        m_txtImages->setPlaceholderText(QStringLiteral("no covers"));
        // editingFinished comes on Enter and on losing focus; comparing trimmed text skips a new
        // read when the folder did not change.
        connect(m_txtImages, &QLineEdit::editingFinished, this, [this] {
            if (m_txtImages->text().trimmed() != m_session.imagesFolder().trimmed()) prepareAgain();
        });
        row->addWidget(m_txtImages, 1);
        m_cmdImages = MakeButton(QStringLiteral("cmdImages"), QStringLiteral("&Browse..."), this);
        m_cmdImages->setAutoDefault(false);
        connect(m_cmdImages, &QAbstractButton::clicked, this, [this] { chooseImagesFolder(); });
        row->addWidget(m_cmdImages);
        layout->addLayout(row);
    }
}

// The covers-folder button and the column table exist only for some kinds of file, so they are
// skinned only when created.
void ImportWindow::applySkin() {
    QList<SkinnedButton*> buttons{m_cmdImport, m_cmdCancel};
    if (m_cmdImages) buttons << m_cmdImages;
    const SkinColors colors = skin(buttons);
    QList<QWidget*> lists{m_tvPreview, m_txtWarnings};
    if (m_tblColumns) lists << m_tblColumns;
    for (QWidget* list : lists) {
        SetPaletteRole(list, QPalette::Text, colors.text);
        SetPaletteRole(list, QPalette::Base, colors.back);
    }
}

void ImportWindow::placeControls() {
    // The file's name shows whole; a long folder is shortened in the middle.
    const QString text = QStringLiteral("From: ") + QDir::toNativeSeparators(m_session.path());
    // 24 pixels are kept for margins, with 80 as a floor: a 500-pixel-wide window gives a
    // 476-pixel label.
    const int width = std::max(contentsRect().width() - 24, 80);
    m_lblFile->setText(m_lblFile->fontMetrics().elidedText(text, Qt::ElideMiddle, width));
}

// The mapping is rebuilt from the boxes in row order, so box N still stands for column N of the
// file.
void ImportWindow::prepareAgain() {
    if (m_tblColumns) {
        CsvMapping mapping;
        for (QComboBox* field : m_columnFields)
            mapping.columns.push_back(CsvField(field->currentData().toInt()));
        m_session.setCsvMapping(std::move(mapping));
    }
    if (m_txtImages) m_session.setImagesFolder(m_txtImages->text().trimmed());
    // The lambda ends the busy pointer before the plan is redrawn and any error box opens.
    const Status prepared = [this] {
        BusyPointer busy;
        return m_session.prepare(*m_db);
    }();
    // The plan is shown whether or not prepare succeeded, so a failed read leaves the window
    // showing its not-read state behind the error.
    showPlan();
    if (!prepared) ShowError(prepared.error().number, prepared.error().description);
}

void ImportWindow::chooseImagesFolder() {
    // With the folder box empty, browsing starts in the folder of the file being imported.
    const QString folder = QFileDialog::getExistingDirectory(
        this, QStringLiteral("Folder of the DVD Profiler Covers"),
        m_txtImages->text().isEmpty() ? QFileInfo(m_session.path()).absolutePath()
                                      : m_txtImages->text());
    // An empty result means the user cancelled the folder dialog, and nothing changes.
    if (folder.isEmpty()) return;
    m_txtImages->setText(folder);
    prepareAgain();
}

DuplicatePolicy ImportWindow::policy() const {
    return m_optUpdate->isChecked() ? DuplicatePolicy::Update : DuplicatePolicy::Skip;
}

bool ImportWindow::writesAnything() const {
    if (!m_session.isPrepared()) return false;
    const ImportPlan& plan = m_session.plan();
    // Example: 0 discs to add and 3 matches leaves Import disabled under Skip and enables it under
    // Update.
    return !plan.added.empty() || (policy() == DuplicatePolicy::Update && !plan.matches.empty());
}

void ImportWindow::showPlan() {
    const bool prepared = m_session.isPrepared();
    m_cmdImport->setEnabled(writesAnything() && !m_importing);
    // Without a plan, the counts, options, warnings and preview are all cleared or disabled.
    if (!prepared) {
        m_lblAdded->setText(
            QStringLiteral("The file could not be read: nothing will be imported."));
        for (QLabel* label : {m_lblMatched, m_lblNewGenres, m_lblNewOwners}) label->clear();
        m_optSkip->setEnabled(false);
        m_optUpdate->setEnabled(false);
        m_lblWarnings->hide();
        m_txtWarnings->hide();
        m_tvPreview->clear();
        return;
    }
    const ImportPlan& plan = m_session.plan();
    m_lblAdded->setText(AddedCountText(plan));
    m_lblMatched->setText(MatchedCountText(plan));
    const bool anyMatch = !plan.matches.empty();
    m_optSkip->setEnabled(anyMatch && !m_importing);
    m_optUpdate->setEnabled(anyMatch && !m_importing);
    // The genres and owners to create depend on the policy, since updated duplicates can bring in
    // names that skipped ones would not.
    m_lblNewGenres->setText(NamesText(plan.genresToCreate(policy())));
    m_lblNewOwners->setText(NamesText(plan.ownersToCreate(policy())));

    const QStringList& warnings = m_session.outcome().warnings;
    m_lblWarnings->setVisible(!warnings.isEmpty());
    m_txtWarnings->setVisible(!warnings.isEmpty());
    // The English locale keeps the count's digit grouping fixed, e.g. 1,250.
    m_lblWarnings->setText(QStringLiteral("Left out while reading the file (%1):")
                               .arg(QLocale(QLocale::English).toString(warnings.size())));
    // QList::first needs a count no larger than the list, hence the min: 250 warnings list 200
    // lines and then "... and 50 more".
    QStringList listed = warnings.first(std::min(warnings.size(), kMostWarningsListed));
    if (warnings.size() > kMostWarningsListed)
        listed << QStringLiteral("... and %1 more").arg(warnings.size() - kMostWarningsListed);
    m_txtWarnings->setPlainText(listed.join(QLatin1Char('\n')));
    showPreview();
}

void ImportWindow::showPreview() {
    m_tvPreview->clear();
    // The rows come with the current policy, so each row's fate shows whether a duplicate is
    // skipped or updated.
    for (const PreviewRow& row : m_session.previewRows(kPreviewRows, policy())) {
        auto* item = new QTreeWidgetItem(
            m_tvPreview,
            {row.title, row.year, row.rating, row.runtime, row.genres, row.owner, row.onLoanTo,
             row.hasCover ? QStringLiteral("Yes") : QString(), FateText(row.fate)});
        // The tooltip shows the whole text of a cell that fitPreviewColumns cut short.
        for (int column = 0; column < kPreviewHeadings.size(); ++column)
            item->setToolTip(column, item->text(column));
    }
    fitPreviewColumns();
}

void ImportWindow::fitPreviewColumns() {
    // The title takes what the other columns leave; a long genre list or name is cut, not left
    // to push the title out of sight.
    for (int column = 1; column < kPreviewHeadings.size(); ++column) {
        // Every column but the title is sized to its contents, then held to at most 130 pixels.
        m_tvPreview->resizeColumnToContents(column);
        m_tvPreview->setColumnWidth(column, std::min(m_tvPreview->columnWidth(column), 130));
    }
}

// All choices are disabled while importing because processEvents in importProgressed still
// delivers clicks, which would otherwise prepare the session again in the middle of apply; Cancel
// stays enabled.
void ImportWindow::setImporting(bool importing) {
    m_importing = importing;
    m_prgImport->setVisible(importing);
    m_cmdImport->setEnabled(!importing && writesAnything());
    const bool anyMatch = m_session.isPrepared() && !m_session.plan().matches.empty();
    m_optSkip->setEnabled(!importing && anyMatch);
    m_optUpdate->setEnabled(!importing && anyMatch);
    if (m_tblColumns) m_tblColumns->setEnabled(!importing);
    if (m_txtImages) m_txtImages->setEnabled(!importing);
    if (m_cmdImages) m_cmdImages->setEnabled(!importing);
}

bool ImportWindow::importProgressed(qsizetype done, qsizetype total) {
    // Painting and looking for a click on Cancel after every disc would cost more than the
    // writing itself.
    if (m_sinceRepaint.isValid() && m_sinceRepaint.elapsed() < kRepaintMilliseconds &&
        done != total)
        return !m_cancelRequested;
    m_sinceRepaint.start();
    // A maximum of at least 1 keeps an empty import from giving a 0-to-0 bar, which QProgressBar
    // draws as a busy indicator.
    m_prgImport->setMaximum(int(std::max<qsizetype>(total, 1)));
    m_prgImport->setValue(int(done));
    // Lets a click on Cancel or the window's close reach reject, which sets m_cancelRequested for
    // the value returned below.
    QCoreApplication::processEvents();
    return !m_cancelRequested;
}

void ImportWindow::runImport() {
    // The m_importing check stops a second import from starting while events are pumped during the
    // first.
    if (m_importing || !writesAnything()) return;
    m_cancelRequested = false;
    // An invalid timer makes the first progress call repaint at once.
    m_sinceRepaint.invalidate();
    setImporting(true);
    const Result<ImportSummary> summary = [this] {
        BusyPointer busy;
        return m_session.apply(policy(), *m_db, [this](qsizetype done, qsizetype total) {
            return importProgressed(done, total);
        });
    }();
    setImporting(false);
    if (!summary) {
        // A cancel is reported as information, not as an error.
        if (summary.error().number == kImportCancelled)
            ShowInfo(summary.error().description);
        else
            ShowError(summary.error().number, summary.error().description);
        // A cancelled or failed import leaves the window as it was, to try again.
        return;
    }
    // Kept for the caller, which reads it through summary() after the dialog is accepted.
    m_summary = *summary;
    QString text = SummaryLine(*summary) + QLatin1Char('.');
    // Adds at most the first 10 of the import's warnings to the message.
    if (!summary->warnings.isEmpty())
        text += QStringLiteral("\n\n") +
                summary->warnings.first(std::min<qsizetype>(summary->warnings.size(), 10))
                    .join(QLatin1Char('\n'));
    ShowInfo(text);
    accept();
}

// Sets m_cancelRequested, which importProgressed hands back as false at its next call; the dialog
// itself is not closed here.
void ImportWindow::reject() {
    // The import's own loop is running: the window closes once it has rolled back.
    if (m_importing) {
        m_cancelRequested = true;
        return;
    }
    SkinnedDialog::reject();
}
