#pragma once

#include <QWidget>

class Catalogue;

// The window the program opens until the full main window arrives: it names the open
// catalogue and how many discs it holds, and keeps its placement like the main window.
class SummaryWindow final : public QWidget {
    Q_OBJECT
public:
    explicit SummaryWindow(Catalogue& catalogue, QWidget* parent = nullptr);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    Catalogue& m_catalogue;
};
