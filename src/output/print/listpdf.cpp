#include "output/print/listpdf.h"

#include "output/outputerrors.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QPainter>
#include <QPdfWriter>
#include <QTextLayout>

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace output {

namespace {

constexpr double kRowPoints = 10;      // the rows, as the page's cells
constexpr double kTitlePoints = 16;    // the header's title
constexpr double kSmallPoints = 9;     // the date, the total, the page number
constexpr double kRulePoints = 0.25;   // every line drawn
constexpr double kCellPadding = 0.02;  // inches above and below a cell's text
constexpr double kCellGap = 0.06;      // inches kept clear at a cell's right
constexpr qint64 kProgressEvery = 256;

// The history's four columns share the width as 400, 200, 100 and 100 of 800.
constexpr double kHistoryShares[] = {0.5, 0.25, 0.125, 0.125};

enum class RowStyle { Plain, Heading, Total };

// A rectangle of the page in inches, from its top-left corner, y growing downwards.
struct Box {
    double left, top, width, height;
    double bottom() const { return top + height; }
};

// The pages' geometry. The measures are given from the page's bottom-left corner, y growing
// upwards, as rectangles (x, bottom, width, height); here they become rectangles from the
// top-left corner, as the painter draws.
class Geometry {
public:
    Geometry(const PrintPage& margins, QSizeF inches, double dotsPerInch)
        : W(inches.width()),
          H(inches.height()),
          T(margins.top),
          B(margins.bottom),
          L(margins.left),
          R(margins.right),
          m_dpi(dotsPerInch) {}

    // A rectangle given from the bottom-left corner.
    Box fromBottom(double x, double y, double width, double height) const {
        return {x, H - y - height, width, height};
    }
    double yFromBottom(double y) const { return H - y; }
    QRectF dots(const Box& box) const {
        return {box.left * m_dpi, box.top * m_dpi, box.width * m_dpi, box.height * m_dpi};
    }
    double dots(double inches) const { return inches * m_dpi; }
    QPointF dotsFromBottom(double x, double y) const { return {x * m_dpi, yFromBottom(y) * m_dpi}; }

    // The disc lists' column width and its two places on a page.
    double columnWidth() const { return (W - L - R) / 2 - 0.25; }
    Box listColumn(int column) const {
        const double x = column == 0 ? L : L + columnWidth() + 0.5;
        return fromBottom(x, B + 0.25, columnWidth(), H - B - T - 0.7);
    }
    // The history's column: below the header on the first page; later pages keep the same
    // top edge as the first page's table heading would leave, and stay clear of the footer.
    Box historyColumn(int page) const {
        if (page == 0) return fromBottom(L, B + 0.3, W - L - R, H - B - T - 0.7);
        return fromBottom(L, B + 0.3, W - L - R, H - T - B - 1.55);
    }

    const double W, H, T, B, L, R;

private:
    double m_dpi;
};

QFont FontOf(double points, bool bold = false) {
    QFont font(ListFontFamily());
    font.setStyleHint(QFont::SansSerif);
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}

// A small drawn mark in place of a missing logo: a disc with its hole.
void DrawOwnLogo(QPainter& painter, const QRectF& box) {
    const double side = std::min(box.width(), box.height()) * 0.9;
    const QRectF disc(box.center() - QPointF(side / 2, side / 2), QSizeF(side, side));
    painter.save();
    painter.setBrush(QColor(60, 60, 60));
    painter.drawEllipse(disc);
    painter.setBrush(Qt::white);
    const double hole = side * 0.22;
    painter.drawEllipse(QRectF(disc.center() - QPointF(hole / 2, hole / 2), QSizeF(hole, hole)));
    painter.restore();
}

// Lays the rows out and draws them; the state of one print.
class ListPdf {
public:
    ListPdf(QPdfWriter& writer, const ListPdfContent& content, const std::vector<ListRow>& rows)
        : m_writer(writer),
          m_content(content),
          m_rows(rows),
          m_geometry(content.page, ListPaper(content.page.paper).size(QPageSize::Inch),
                     writer.resolution()),
          m_rowFont(FontOf(kRowPoints)),
          m_boldFont(FontOf(kRowPoints, true)),
          m_rowMetrics(m_rowFont, &writer),
          m_boldMetrics(m_boldFont, &writer) {
        m_history = content.kind == ListPrint::History;
        m_cells = CellCount(content.kind);
        m_frameWidth =
            m_history ? m_geometry.W - m_geometry.L - m_geometry.R : m_geometry.columnWidth();
    }

    Result<std::optional<int>> run(const std::function<bool(qint64, qint64)>& progress) {
        const qint64 total = 2 * static_cast<qint64>(m_rows.size());
        qint64 done = 0;
        const auto tick = [&]() {
            ++done;
            return !progress || done % kProgressEvery != 0 || progress(done, total);
        };

        setCellWidths();
        m_heights.reserve(static_cast<size_t>(rowCount()));
        m_wrapped.reserve(static_cast<size_t>(rowCount()));
        for (qint64 i = 0; i < rowCount(); ++i) {
            m_heights.push_back(static_cast<float>(measure(i)));
            if (isDataRow(i) && !tick()) return std::optional<int>();
        }
        m_pages = place(nullptr);

        QPainter painter;
        if (!painter.begin(&m_writer))
            return Error{kFileAccessError, QStringLiteral("The PDF could not be started.")};
        m_painter = &painter;
        painter.setPen(QPen(Qt::black, m_geometry.dots(kRulePoints / 72.0)));
        const bool drawn = place([&](qint64 i) { return !isDataRow(i) || tick(); }) >= 0;
        painter.end();
        m_painter = nullptr;
        if (!drawn) return std::optional<int>();
        return std::optional<int>(m_pages);
    }

private:
    // The rows drawn: the history's headings first, the price list's total last.
    qint64 rowCount() const {
        return static_cast<qint64>(m_rows.size()) + (m_history ? 1 : 0) + (m_content.total ? 1 : 0);
    }
    bool isDataRow(qint64 i) const { return style(i) == RowStyle::Plain; }
    RowStyle style(qint64 i) const {
        if (m_history && i == 0) return RowStyle::Heading;
        if (m_content.total && i == rowCount() - 1) return RowStyle::Total;
        return RowStyle::Plain;
    }
    ListRow row(qint64 i) const {
        switch (style(i)) {
            case RowStyle::Heading:
                return {{QStringLiteral("Title"), QStringLiteral("Borrower"), QStringLiteral("Out"),
                         QStringLiteral("In")}};
            case RowStyle::Total:
                return {{QStringLiteral("Total:    "), *m_content.total}};
            case RowStyle::Plain:
                break;
        }
        return m_rows[static_cast<size_t>(i - (m_history ? 1 : 0))];
    }

    // The cells' widths in dots: the history's shares of the page; the library IDs and the
    // prices as wide as the widest of them, within limits, the titles taking the rest.
    void setCellWidths() {
        const double width = m_geometry.dots(m_frameWidth);
        const double gap = m_geometry.dots(kCellGap);
        m_widths.assign(static_cast<size_t>(m_cells), width);
        if (m_history) {
            for (int c = 0; c < 4; ++c)
                m_widths[static_cast<size_t>(c)] = width * kHistoryShares[c];
            return;
        }
        if (m_cells == 1) return;
        const int narrow = m_content.kind == ListPrint::WithLibraryId ? 0 : 1;
        double widest = 0;
        for (const ListRow& r : m_rows)
            widest = std::max(widest,
                              m_rowMetrics.horizontalAdvance(r.cells[static_cast<size_t>(narrow)]));
        if (m_content.total)
            widest = std::max(widest, m_boldMetrics.horizontalAdvance(*m_content.total));
        // The library ID keeps three blanks after it, as the page does.
        if (narrow == 0) widest += m_rowMetrics.horizontalAdvance(QStringLiteral("   "));
        const double cell = std::min(widest + gap, width * 0.4);
        m_widths[static_cast<size_t>(narrow)] = cell;
        m_widths[static_cast<size_t>(1 - narrow)] = width - cell;
    }

    const QFont& fontOf(RowStyle s) const { return s == RowStyle::Plain ? m_rowFont : m_boldFont; }
    const QFontMetricsF& metricsOf(RowStyle s) const {
        return s == RowStyle::Plain ? m_rowMetrics : m_boldMetrics;
    }
    double textWidth(int cell) const {
        return std::max(1.0, m_widths[static_cast<size_t>(cell)] - m_geometry.dots(kCellGap));
    }

    // Wraps a text too long for its cell, at word boundaries or, for a word longer than the
    // cell, anywhere: no text runs into the next cell or column.
    void wrap(QTextLayout& layout, double width) const {
        QTextOption option;
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout.setTextOption(option);
        layout.beginLayout();
        double y = 0;
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(width);
            line.setPosition(QPointF(0, y));
            y += line.height();
        }
        layout.endLayout();
    }
    bool fitsOneLine(const QString& text, int cell, RowStyle s) const {
        return metricsOf(s).horizontalAdvance(text) <= textWidth(cell);
    }
    // The row's height; which of its cells wrap is noted for the drawing.
    double measure(qint64 i) {
        const RowStyle s = style(i);
        const ListRow r = row(i);
        double height = metricsOf(s).height();
        std::uint8_t wrapped = 0;
        for (int c = 0; c < m_cells; ++c) {
            const QString& text = r.cells[static_cast<size_t>(c)];
            if (fitsOneLine(text, c, s)) continue;
            wrapped |= static_cast<std::uint8_t>(1u << c);
            QTextLayout layout(text, fontOf(s), &m_writer);
            wrap(layout, textWidth(c));
            height = std::max(height, layout.boundingRect().height());
        }
        m_wrapped.push_back(wrapped);
        return height + 2 * m_geometry.dots(kCellPadding);
    }

    // The frame (column of a page) the rows flow through in turn.
    Box frame(int index) const {
        if (m_history) return m_geometry.historyColumn(index);
        return m_geometry.listColumn(index % 2);
    }
    int pageOf(int frameIndex) const { return m_history ? frameIndex : frameIndex / 2; }

    // Places every row, frame after frame, and draws each when `draw` is given (false from it
    // stops: -1). Returns the number of pages.
    int place(const std::function<bool(qint64)>& draw) {
        int frameIndex = 0;
        if (draw) startPage(0);
        QRectF box = m_geometry.dots(frame(frameIndex));
        double y = box.top();
        for (qint64 i = 0; i < rowCount(); ++i) {
            const double height = m_heights[static_cast<size_t>(i)];
            // A row that does not fit goes on in the next frame; one taller than a whole frame
            // stands alone in one.
            if (y + height > box.bottom() && y > box.top()) {
                ++frameIndex;
                box = m_geometry.dots(frame(frameIndex));
                y = box.top();
                if (draw) enterFrame(frameIndex);
            }
            if (draw) {
                if (!draw(i)) return -1;
                drawRow(i, QRectF(box.left(), y, box.width(), height));
            }
            y += height;
        }
        return pageOf(frameIndex) + 1;
    }

    void enterFrame(int frameIndex) {
        if (!m_history && frameIndex % 2 == 1) {
            // The right column: the rule between the columns, a quarter inch left of it.
            const double x = m_geometry.L + m_geometry.columnWidth() + 0.25;
            m_painter->drawLine(m_geometry.dotsFromBottom(x, m_geometry.B + 0.3),
                                m_geometry.dotsFromBottom(x, m_geometry.H - m_geometry.T - 0.5));
            return;
        }
        m_writer.newPage();
        startPage(pageOf(frameIndex));
    }

    void startPage(int page) {
        QPainter& p = *m_painter;
        const Geometry& g = m_geometry;
        const double W = g.W, H = g.H, T = g.T, B = g.B, L = g.L, R = g.R;

        const QRectF logoBox = g.dots(g.fromBottom(L, H - T - 0.4, 0.5, 0.5));
        if (m_content.logo.isNull()) {
            DrawOwnLogo(p, logoBox);
        } else {
            const QSizeF fitted =
                QSizeF(m_content.logo.size()).scaled(logoBox.size(), Qt::KeepAspectRatio);
            p.drawImage(
                QRectF(logoBox.center() - QPointF(fitted.width() / 2, fitted.height() / 2), fitted),
                m_content.logo);
        }

        p.setFont(FontOf(kTitlePoints, true));
        p.drawText(g.dots(g.fromBottom(L, H - T - 0.5, W - L - R, 0.5)), Qt::AlignCenter,
                   m_content.title);

        p.drawLine(g.dotsFromBottom(L, H - T - 0.42), g.dotsFromBottom(W - R, H - T - 0.42));
        p.drawLine(g.dotsFromBottom(L, H - T - 0.39), g.dotsFromBottom(W - R, H - T - 0.39));

        p.setFont(FontOf(kSmallPoints));
        p.drawText(g.dots(g.fromBottom(W - R - 1, H - T - 0.3, 1, 0.25)),
                   Qt::AlignRight | Qt::AlignVCenter, m_content.date);
        p.drawText(g.dots(g.fromBottom(W - R - 1, H - T - 0.45, 1, 0.25)),
                   Qt::AlignRight | Qt::AlignVCenter,
                   QStringLiteral("Total:  ") + QString::number(m_content.count));

        p.setFont(FontOf(kSmallPoints, true));
        p.drawText(g.dots(g.fromBottom(L, B, W - L - R, 0.25)), Qt::AlignCenter,
                   QStringLiteral("Page %1 of %2").arg(page + 1).arg(m_pages));
        p.drawLine(g.dotsFromBottom(L, B + 0.22), g.dotsFromBottom(W - R, B + 0.22));
    }

    void drawRow(qint64 i, const QRectF& box) {
        QPainter& p = *m_painter;
        const RowStyle s = style(i);
        const ListRow r = row(i);
        p.setFont(fontOf(s));
        const QFontMetricsF& metrics = metricsOf(s);
        const double padding = m_geometry.dots(kCellPadding);
        double x = box.left();
        for (int c = 0; c < m_cells; ++c) {
            const QString& text = r.cells[static_cast<size_t>(c)];
            const double width = textWidth(c);
            if (!(m_wrapped[static_cast<size_t>(i)] & (1u << c))) {
                const double left =
                    rightAligned(c, s) ? x + width - metrics.horizontalAdvance(text) : x;
                p.drawText(QPointF(left, box.top() + padding + metrics.ascent()), text);
            } else {
                QTextLayout layout(text, fontOf(s), &m_writer);
                wrap(layout, width);
                layout.draw(&p, QPointF(x, box.top() + padding));
            }
            x += m_widths[static_cast<size_t>(c)];
        }
        // Each row is underlined, as the page's cells are.
        p.drawLine(QPointF(box.left(), box.bottom()), QPointF(box.right(), box.bottom()));
    }

    // The price and the total's words stand right in their cells.
    bool rightAligned(int cell, RowStyle s) const {
        return m_content.kind == ListPrint::WithPrice && (cell == 1 || s == RowStyle::Total);
    }

    QPdfWriter& m_writer;
    const ListPdfContent& m_content;
    const std::vector<ListRow>& m_rows;
    Geometry m_geometry;
    QFont m_rowFont, m_boldFont;
    QFontMetricsF m_rowMetrics, m_boldMetrics;
    bool m_history = false;
    int m_cells = 1;
    double m_frameWidth = 0;
    std::vector<double> m_widths;
    std::vector<float> m_heights;
    std::vector<std::uint8_t> m_wrapped;  // per row, a bit for each cell that wraps
    int m_pages = 1;
    QPainter* m_painter = nullptr;
};

}  // namespace

QPageSize ListPaper(const QString& paper) {
    return QPageSize(paper == QLatin1StringView("Letter") ? QPageSize::Letter : QPageSize::A4);
}

QString ListPrintTitle(ListPrint kind, const QString& caption, qint64 count) {
    if (kind == ListPrint::History) return QStringLiteral("Checkout History");
    return QString(caption)
        .remove(QStringLiteral("Shelvio:  "))
        .remove(QLatin1Char('(') + QString::number(count) + QLatin1Char(')'))
        .trimmed();
}

QString ListFontFamily() {
    static const QString family = [] {
        const QStringList installed = QFontDatabase::families();
        for (const QString& wanted :
             {QStringLiteral("DejaVu Sans"), QStringLiteral("Liberation Sans")})
            if (installed.contains(wanted)) return wanted;
        QFont sans;
        sans.setStyleHint(QFont::SansSerif);
        return sans.defaultFamily();
    }();
    return family;
}

Result<std::optional<int>> DrawListPdf(
    QPdfWriter& writer, const ListPdfContent& content, const std::vector<ListRow>& rows,
    const std::function<bool(qint64 done, qint64 total)>& progress) {
    writer.setPageSize(ListPaper(content.page.paper));
    writer.setPageOrientation(QPageLayout::Portrait);
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    ListPdf pdf(writer, content, rows);
    return pdf.run(progress);
}

}  // namespace output
