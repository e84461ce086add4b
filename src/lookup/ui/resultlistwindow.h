#pragma once

#include "lookup/titlesearch.h"
#include "skins/ui/elidedlabel.h"
#include "skins/ui/skinneddialog.h"

#include <optional>

class QLabel;
class QTreeWidget;
class SkinnedButton;

// What the web searches' result windows share: a heading (lTitles), the rows found
// (lstTitles: the address rides along out of sight in the "URL" column beside the "Title"
// shown), the go button (cmdInsert) and Cancel (cmdCancel), in the skin's colours. The go
// button, Enter in the list and a double click on a row go to the selected row; the
// remote's Left and Right leave the list. Each window gives its own caption, texts, layout
// and size rule.
class ResultListWindow : public SkinnedDialog {
    Q_OBJECT
public:
    ~ResultListWindow() override;

    // The row gone to; none when the window was cancelled or closed otherwise.
    const std::optional<ResultEntry>& chosen() const { return m_chosen; }
    // Takes the selected row and closes; with no row selected the window stays.
    void goSelected();

    // Where the controls go inside the frame, and the "Title" column's width once the list
    // has rows (none: as it is).
    struct Places {
        QRect heading, go, cancel, list;
        std::optional<int> titleWidth;
    };

protected:
    struct Texts {
        QString caption;    // the title bar
        QString heading;    // lTitles
        QString goCaption;  // cmdInsert
    };
    ResultListWindow(QWidget* parent, const QString& name, PlacementFamily placement,
                     const Texts& texts);

    // Called last by the window's constructor, once its size is set: puts on the skin, places
    // the controls and loads one row per result, in their order, the first selected; the
    // "Title" column is the list's width less `titleMargin`. (The skin places the controls,
    // which only the finished window can do.)
    void skinAndLoad(const QList<ResultEntry>& results, int titleMargin);
    // Once the list has rows, the "Title" column takes this width.
    void widenTitleColumn(int width);
    // Puts the heading, the go button, Cancel and the list in their places.
    void placeAt(const Places& places);

    QLabel* heading() const { return m_lTitles; }
    QTreeWidget* list() const { return m_lstTitles; }
    SkinnedButton* goButton() const { return m_cmdInsert; }
    SkinnedButton* cancelButton() const { return m_cmdCancel; }

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void createControls(const Texts& texts);
    void applySkin();
    void loadList(const QList<ResultEntry>& results, int titleWidth);

    ElidedLabel* m_lTitles = nullptr;
    QTreeWidget* m_lstTitles = nullptr;
    SkinnedButton* m_cmdInsert = nullptr;
    SkinnedButton* m_cmdCancel = nullptr;
    std::optional<ResultEntry> m_chosen;
};
