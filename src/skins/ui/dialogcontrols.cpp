/*
 * Builds dialog controls the same way in every dialog. It makes a modal dialog of fixed size from
 * twips, plain-text labels and skinned buttons with object names so they can be found, an
 * OK/Cancel pair, lists of uniform rows, and name lists shortened in the middle. WholeNameTips is
 * the delegate ShowNamesDistinct installs, so a shortened name can still be read in full on hover.
 */
#include "skins/ui/dialogcontrols.h"

#include <QTreeView>

#include "shell/ui/windowplacement.h"
#include "skins/ui/skinnedbutton.h"

#include <QAbstractItemView>
#include <QDialog>
#include <QHelpEvent>
#include <QLabel>
#include <QStyledItemDelegate>
#include <QToolTip>

namespace {

// Gives each item its whole text as tool tip, unless the item has a tip of its own.
class WholeNameTips final : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // Handles only tool-tip requests over a real item. Every other help event, and a hover over
    // empty space, keeps the base behaviour.
    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override {
        if (event->type() != QEvent::ToolTip || !index.isValid())
            return QStyledItemDelegate::helpEvent(event, view, option, index);
        // An item's own tool tip wins, and its display text is used only when it has none.
        QString tip = index.data(Qt::ToolTipRole).toString();
        if (tip.isEmpty()) tip = index.data(Qt::DisplayRole).toString();
        // An empty tip hides any tip still showing from another item. Passing option.rect makes
        // the shown tip close once the mouse leaves this item's rectangle.
        if (tip.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(event->globalPos(), tip, view, option.rect);
        // Returning true marks the event as handled, so the base delegate does not show a tip of
        // its own.
        return true;
    }
};

}  // namespace

void MakeFixedSizeDialog(QDialog& dialog, int widthTwips, int heightTwips) {
    dialog.setModal(true);
    // CustomizeWindowHint with only the title and close hints keeps the minimise and maximise
    // buttons off the frame.
    dialog.setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                          Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    // Each axis is converted with the dialog's own logical DPI. The fixed size stops the user from
    // resizing the dialog.
    dialog.setFixedSize(TwipsToPixels(widthTwips, dialog.logicalDpiX()),
                        TwipsToPixels(heightTwips, dialog.logicalDpiY()));
}

QLabel* MakeLabel(const QString& name, const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    // Plain text shows "&" and any markup in the text as typed.
    label->setTextFormat(Qt::PlainText);
    return label;
}

SkinnedButton* MakeButton(const QString& name, const QString& caption, QWidget* parent,
                          const QString& toolTip) {
    auto* button = new SkinnedButton(caption, parent);
    button->setObjectName(name);
    button->setToolTip(toolTip);
    return button;
}

std::pair<SkinnedButton*, SkinnedButton*> MakeOkCancel(QDialog& dialog,
                                                       const std::function<void()>& onOk) {
    SkinnedButton* ok = MakeButton(QStringLiteral("cmdOK"), QStringLiteral("&OK"), &dialog);
    // The dialog is the connection's context, so the connection ends when the dialog is destroyed.
    QObject::connect(ok, &QAbstractButton::clicked, &dialog, onOk);
    SkinnedButton* cancel =
        MakeButton(QStringLiteral("cmdCancel"), QStringLiteral("&Cancel"), &dialog);
    QObject::connect(cancel, &QAbstractButton::clicked, &dialog, &QDialog::reject);
    // Set explicitly so OK always comes right before Cancel, whatever order the caller adds other
    // controls in.
    QWidget::setTabOrder(ok, cancel);
    return {ok, cancel};
}

void MakeRowList(QTreeView& view, QAbstractItemView::SelectionMode mode) {
    view.setRootIsDecorated(false);
    view.setItemsExpandable(false);
    // With uniform heights the view measures one row and takes the others as the same height.
    view.setUniformRowHeights(true);
    view.setAllColumnsShowFocus(true);
    view.setSelectionMode(mode);
    view.setSelectionBehavior(QAbstractItemView::SelectRows);
    // Rows are only picked, never edited in place.
    view.setEditTriggers(QAbstractItemView::NoEditTriggers);
}

void ShowNamesDistinct(QAbstractItemView& list) {
    // Shortening the middle keeps both the start and the end of the name in view.
    list.setTextElideMode(Qt::ElideMiddle);
    // The delegate is parented to the list, so it is deleted with it. It replaces any delegate the
    // list had before.
    list.setItemDelegate(new WholeNameTips(&list));
}
