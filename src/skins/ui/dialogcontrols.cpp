#include "skins/ui/dialogcontrols.h"

#include "shell/ui/windowplacement.h"
#include "skins/ui/skinnedbutton.h"

#include <QDialog>
#include <QLabel>

void MakeFixedSizeDialog(QDialog& dialog, int widthTwips, int heightTwips) {
    dialog.setModal(true);
    dialog.setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                          Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    dialog.setFixedSize(TwipsToPixels(widthTwips, dialog.logicalDpiX()),
                        TwipsToPixels(heightTwips, dialog.logicalDpiY()));
}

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

std::pair<SkinnedButton*, SkinnedButton*> MakeOkCancel(QDialog& dialog,
                                                       const std::function<void()>& onOk) {
    SkinnedButton* ok = MakeButton(QStringLiteral("cmdOK"), QStringLiteral("&OK"), &dialog);
    QObject::connect(ok, &QAbstractButton::clicked, &dialog, onOk);
    SkinnedButton* cancel =
        MakeButton(QStringLiteral("cmdCancel"), QStringLiteral("&Cancel"), &dialog);
    QObject::connect(cancel, &QAbstractButton::clicked, &dialog, &QDialog::reject);
    QWidget::setTabOrder(ok, cancel);
    return {ok, cancel};
}
