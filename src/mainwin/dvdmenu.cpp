#include "mainwin/dvdmenu.h"

#include <algorithm>

namespace dvdmenu {

int YearColumnWidth(const QString& caption) {
    return caption.indexOf(kYearCaption) > 0 ? kYearWidth : 0;
}

Layout LayOut(QSize inner) {
    Layout layout;
    const int left = inner.width() - 94;
    // Close sits at the bottom, Print a little further above it than the others are
    // above each other.
    int top = inner.height() - 43;
    layout.buttons[Close] = QRect(QPoint(left, top), kButtonSize);
    top -= 45;
    layout.buttons[Print] = QRect(QPoint(left, top), kButtonSize);
    for (int button = Delete; button >= Go; --button) {
        top -= 39;
        layout.buttons[static_cast<size_t>(button)] = QRect(QPoint(left, top), kButtonSize);
    }
    layout.label = QRect(7, 7, std::max(inner.width() - 110, 1), 17);
    const int listWidth = inner.width() - 110;
    const int listHeight = inner.height() - 35;
    if (listWidth > 1 && listHeight > 1) layout.list = QRect(7, 25, listWidth, listHeight);
    return layout;
}

}  // namespace dvdmenu
