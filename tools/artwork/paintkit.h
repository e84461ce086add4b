#pragma once

#include "shell/result.h"

#include <QBrush>
#include <QColor>
#include <QImage>
#include <QPen>

#include <cstdint>

class QPainter;
class QPainterPath;

// Small drawing helpers shared by every picture of the artwork.

// a when t is 0, b when t is 1.
QColor Mix(const QColor& a, const QColor& b, double t);
// The colour with the given opacity (0 to 1).
QColor Fade(const QColor& colour, double opacity);

// Paints the path blurred by about radius pixels: glows and soft shadows. The shape is
// drawn small, blurred there and enlarged smoothly, so large glows stay cheap.
void PaintBlurred(QPainter& painter, const QPainterPath& path, const QBrush& brush, double radius,
                  const QPen& pen = QPen(Qt::NoPen));

// Adds fine grain (up to amplitude levels either way) so that dark gradients do not band.
// The same seed gives the same grain.
void AddGrain(QImage& image, int amplitude, std::uint32_t seed);

// A transparent picture of the given size to draw on.
QImage TransparentImage(int width, int height);
// An opaque picture filled with the colour.
QImage OpaqueImage(int width, int height, const QColor& fill);

Status SaveJpeg(const QImage& image, const QString& path, int quality);
Status SavePng(const QImage& image, const QString& path);
