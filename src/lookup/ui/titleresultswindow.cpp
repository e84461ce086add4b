#include "lookup/ui/titleresultswindow.h"

#include "shell/placement.h"
#include "skins/ui/dialogcontrols.h"
#include "skins/ui/skinnedbutton.h"

#include <QEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QTreeWidget>

namespace titleresults {

std::optional<Layout> LayOut(QSize inner) {
    const int width = inner.width();
    const int height = inner.height();
    if (width <= kSmallestInner || height <= kSmallestInner) return std::nullopt;
    Layout layout;
    const int top = height - 43;
    layout.cancel = QRect(QPoint(width - 94, top), kButtonSize);
    layout.insert = QRect(QPoint(width - 190, top), kButtonSize);
    layout.label = QRect(7, 6, width - 15, 17);
    layout.list = QRect(7, 25, width - 15, height - 70);
    if (layout.list.width() > 21) layout.titleWidth = layout.list.width() - 22;
    return layout;
}

}  // namespace titleresults

using namespace titleresults;

namespace {

constexpr int kUrlColumn = 0;
constexpr int kTitleColumn = 1;

TitleResultsRunner& currentRunner() {
    static TitleResultsRunner runner;
    return runner;
}

}  // namespace

TitleResultsWindow::TitleResultsWindow(const QList<ResultEntry>& results, QWidget* parent)
    : SkinnedDialog(parent, QStringLiteral("frmFndTitle2"), placement::TitleResults,
                    Frame::CloseOnly) {
    setWindowTitle(QStringLiteral("Title Search"));
    resize(pixelsOf(kFirstWidthTwips, kFirstHeightTwips));
    createControls();
    applySkin();
    placeControls();
    loadList(results);
}

TitleResultsWindow::~TitleResultsWindow() = default;

void TitleResultsWindow::createControls() {
    m_lTitles = MakeLabel(QStringLiteral("lTitles"), QStringLiteral("Select DVD:"), this);

    m_lstTitles = new QTreeWidget(this);
    m_lstTitles->setObjectName(QStringLiteral("lstTitles"));
    m_lstTitles->setColumnCount(2);
    m_lstTitles->setHeaderLabels({QStringLiteral("URL"), QStringLiteral("Title")});
    m_lstTitles->setRootIsDecorated(false);
    m_lstTitles->setItemsExpandable(false);
    m_lstTitles->setUniformRowHeights(true);
    m_lstTitles->setAllColumnsShowFocus(true);
    m_lstTitles->setSelectionMode(QAbstractItemView::SingleSelection);
    m_lstTitles->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_lstTitles->setEditTriggers(QAbstractItemView::NoEditTriggers);
    QHeaderView* header = m_lstTitles->header();
    header->setStretchLastSection(false);
    header->setMinimumSectionSize(0);
    header->setSectionsMovable(false);
    // The address travels with its row, out of sight.
    header->resizeSection(kUrlColumn, 0);
    m_lstTitles->setColumnHidden(kUrlColumn, true);
    m_lstTitles->installEventFilter(this);
    connect(m_lstTitles, &QTreeWidget::itemDoubleClicked, this, [this] { insertSelected(); });
    useRemoteKeys({m_lstTitles});
    focusOnActivation(*m_lstTitles);

    m_cmdInsert = MakeButton(QStringLiteral("cmdInsert"), QStringLiteral("&Insert"), this);
    m_cmdCancel = MakeButton(QStringLiteral("cmdCancel"), QStringLiteral("&Cancel"), this);
    connect(m_cmdInsert, &QAbstractButton::clicked, this, [this] { insertSelected(); });
    connect(m_cmdCancel, &QAbstractButton::clicked, this, [this] { reject(); });
    setTabOrder(m_lstTitles, m_cmdInsert);
    setTabOrder(m_cmdInsert, m_cmdCancel);
}

void TitleResultsWindow::applySkin() {
    const auto [heading, text, back] = skin({m_cmdInsert, m_cmdCancel});
    SetPaletteRole(m_lTitles, QPalette::WindowText, heading);
    SetPaletteRole(m_lstTitles, QPalette::Text, text);
    SetPaletteRole(m_lstTitles, QPalette::Base, back);
    SetPaletteRole(m_lstTitles, QPalette::AlternateBase, back);
    SetPaletteRole(m_lstTitles->header(), QPalette::Button, back);
    SetPaletteRole(m_lstTitles->header(), QPalette::ButtonText, heading);
}

void TitleResultsWindow::loadList(const QList<ResultEntry>& results) {
    m_lstTitles->clear();
    m_lstTitles->header()->resizeSection(kTitleColumn, std::max(m_lstTitles->width() - 24, 0));
    QList<QTreeWidgetItem*> rows;
    rows.reserve(results.size());
    for (const ResultEntry& result : results)
        rows.append(new QTreeWidgetItem(QStringList{result.address, result.text}));
    m_lstTitles->addTopLevelItems(rows);
    if (!rows.isEmpty()) m_lstTitles->setCurrentItem(rows.first());
}

void TitleResultsWindow::insertSelected() {
    const QTreeWidgetItem* row = m_lstTitles->currentItem();
    if (!row || !row->isSelected()) return;
    m_chosen = ResultEntry{row->text(kUrlColumn), row->text(kTitleColumn)};
    accept();
}

void TitleResultsWindow::placeControls() {
    const QRect inner = contentsRect();
    const std::optional<Layout> layout = LayOut(inner.size());
    if (!layout) return;
    m_lTitles->setGeometry(layout->label.translated(inner.topLeft()));
    m_cmdCancel->setGeometry(layout->cancel.translated(inner.topLeft()));
    m_cmdInsert->setGeometry(layout->insert.translated(inner.topLeft()));
    m_lstTitles->setGeometry(layout->list.translated(inner.topLeft()));
    if (m_lstTitles->topLevelItemCount() > 0 && layout->titleWidth)
        m_lstTitles->header()->resizeSection(kTitleColumn, *layout->titleWidth);
}

std::optional<QSize> TitleResultsWindow::sizeRule(QSize) const {
    if (LayOut(contentsRect().size())) return std::nullopt;
    // The snap size is the outer size, frame included.
    return pixelsOf(kSnapWidthTwips, kSnapHeightTwips);
}

bool TitleResultsWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_lstTitles && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
            (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
            insertSelected();
            return true;
        }
    }
    return SkinnedDialog::eventFilter(watched, event);
}

void RunTitleResultsWindow(TitleResultsWindow& window) {
    if (const TitleResultsRunner& runner = currentRunner())
        runner(window);
    else
        window.exec();
}

TitleResultsRunner SetTitleResultsRunner(TitleResultsRunner runner) {
    return std::exchange(currentRunner(), std::move(runner));
}
