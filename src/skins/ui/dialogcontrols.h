#pragma once

#include <QAbstractItemView>
#include <QString>

#include <functional>
#include <utility>

class QDialog;
class QLabel;
class QTreeView;
class QWidget;
class SkinnedButton;

// The controls every dialog makes the same way, named so that they can be found by name.

// A modal dialog of one size (given in twips) with a title bar and a close box only.
void MakeFixedSizeDialog(QDialog& dialog, int widthTwips, int heightTwips);

// A caption or value label that shows its text as it is (no markup, no access keys).
QLabel* MakeLabel(const QString& name, const QString& text, QWidget* parent);

// A command button in the skin's look.
SkinnedButton* MakeButton(const QString& name, const QString& caption, QWidget* parent,
                          const QString& toolTip = {});

// A dialog's "&OK" (cmdOK, running `onOk`) and "&Cancel" (cmdCancel, rejecting the dialog),
// OK before Cancel in the tab order. Neither is pressed by Enter typed in another control.
std::pair<SkinnedButton*, SkinnedButton*> MakeOkCancel(QDialog& dialog,
                                                       const std::function<void()>& onOk);

// A list of rows to pick from, all of one height: no tree, no editing, the whole row
// selected and shown with the focus. The view then lays out any number of rows without
// asking for their contents.
void MakeRowList(QTreeView& view,
                 QAbstractItemView::SelectionMode mode = QAbstractItemView::SingleSelection);

// A list of names that may begin alike ("Academy Award: Best Supporting Actor" and "…Actress"):
// a name too long for its place is shortened in the middle, so that both ends show and the
// names stay told apart, and the whole name shows as its tool tip.
void ShowNamesDistinct(QAbstractItemView& list);
