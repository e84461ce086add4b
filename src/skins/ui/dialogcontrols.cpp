#include "skins/ui/dialogcontrols.h"

#include "skins/ui/skinnedbutton.h"

#include <QLabel>

QLabel* MakeLabel(const QString& name, const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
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
