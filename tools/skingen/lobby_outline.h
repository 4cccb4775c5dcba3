#pragma once

#include <QImage>
#include <QList>
#include <QPainterPath>

// The solid pieces whose union is the lobby window's outline. Everything outside them is the
// key colour; the art is painted inside them.
namespace skingen::lobby {

QPainterPath roofPath();
QPainterPath ridgePath();
QPainterPath ridgeEndCurl(bool right);
QPainterPath pearlPath();
QPainterPath bodyPath();
QPainterPath pillarPath(bool right);
QPainterPath plinthPath(bool right);
QPainterPath apronPath();

// A hanging tassel: cord, knot, bead and fringe, as one solid, hanging from top.
QPainterPath tasselPath(QPointF top);
// A small bell under an upturned eave tip.
QPainterPath bellPath(QPointF top);

// All of the above, in painting order.
QList<QPainterPath> outlinePieces();

// Width of the ink line painted around every piece; the hard mask covers it.
inline constexpr qreal kOutlineWidth = 2.0;

// 0xff where the skin is, 0 outside, over the lobby's device pixels at the scale: each piece
// filled without anti-aliasing and grown by the ink outline, so that every pixel is either
// skin or key colour.
QImage hardMask(qreal scale, const QList<QPainterPath>& pieces);

} // namespace skingen::lobby
