#pragma once

#include <QModelIndex>
#include <QString>

class QAbstractItemView;

// The tool tip a list shows when the pointer rests on an item ("" when it shows none).
QString ToolTipAt(QAbstractItemView& view, const QModelIndex& index);
