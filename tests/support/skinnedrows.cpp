#include "skinnedrows.h"

#include "skins/contrast.h"
#include "skins/skinstate.h"

#include <QRegularExpression>
#include <QStringList>

#include <gtest/gtest.h>

void ExpectSelectedRowsReadInEverySkin(const std::function<QPalette()>& listPaletteInSkin) {
    const QStringList skins =
        ListSkinNames(SkinsFolder()).filter(QRegularExpression(QStringLiteral("^Default - ")));
    ASSERT_EQ(skins.size(), 5);
    for (const QString& skin : skins) {
        ChooseSkin(CurrentSkin(), skin, QSize(1920, 1080));
        const QPalette palette = listPaletteInSkin();
        EXPECT_GE(ContrastRatio(palette.color(QPalette::Active, QPalette::HighlightedText),
                                palette.color(QPalette::Active, QPalette::Highlight)),
                  4.5)
            << skin.toStdString();
    }
}
