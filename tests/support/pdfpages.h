#pragma once

#include <QImage>
#include <QString>

// A PDF as poppler's tools see it, for the tests of the printed pages.

// A field of pdfinfo's report ("Pages", "Page size"), "" when the tool fails or lacks it.
QString PdfInfoField(const QString& pdf, const QString& field);

// The first page drawn by pdftoppm at `dpi` pixels per inch into `pngPrefix`.png; a null
// picture when the tool fails.
QImage RenderFirstPdfPage(const QString& pdf, int dpi, const QString& pngPrefix);
