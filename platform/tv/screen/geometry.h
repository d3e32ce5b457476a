#pragma once
// Points and rectangles in character cells.
//
// A rectangle is left, top, right, bottom: the right column and the bottom
// row lie outside it, so TRect(0, 0, 10, 2) is ten columns by two rows.

namespace tv {

struct TPoint {
    int x = 0;
    int y = 0;
    friend bool operator==(const TPoint&, const TPoint&) = default;
    TPoint operator+(TPoint o) const { return {x + o.x, y + o.y}; }
    TPoint operator-(TPoint o) const { return {x - o.x, y - o.y}; }
};

struct TRect {
    TPoint a;  // top-left, inside
    TPoint b;  // bottom-right, outside

    TRect() = default;
    TRect(int ax, int ay, int bx, int by) : a{ax, ay}, b{bx, by} {}
    TRect(TPoint pa, TPoint pb) : a(pa), b(pb) {}

    int Width() const { return b.x - a.x; }
    int Height() const { return b.y - a.y; }
    bool Empty() const { return a.x >= b.x || a.y >= b.y; }
    bool Contains(TPoint p) const { return p.x >= a.x && p.x < b.x && p.y >= a.y && p.y < b.y; }

    // Moves both corners by (dx, dy).
    TRect& Move(int dx, int dy) {
        a.x += dx;
        a.y += dy;
        b.x += dx;
        b.y += dy;
        return *this;
    }
    // Grows every side outwards by (dx, dy); negative values shrink it.
    TRect& Grow(int dx, int dy) {
        a.x -= dx;
        a.y -= dy;
        b.x += dx;
        b.y += dy;
        return *this;
    }
    // The overlap of this rectangle and r (may be empty).
    TRect& Intersect(const TRect& r);
    // The smallest rectangle holding both.
    TRect& Union(const TRect& r);

    friend bool operator==(const TRect&, const TRect&) = default;
};

inline TRect& TRect::Intersect(const TRect& r) {
    if (r.a.x > a.x)
        a.x = r.a.x;
    if (r.a.y > a.y)
        a.y = r.a.y;
    if (r.b.x < b.x)
        b.x = r.b.x;
    if (r.b.y < b.y)
        b.y = r.b.y;
    return *this;
}

inline TRect& TRect::Union(const TRect& r) {
    if (r.a.x < a.x)
        a.x = r.a.x;
    if (r.a.y < a.y)
        a.y = r.a.y;
    if (r.b.x > b.x)
        b.x = r.b.x;
    if (r.b.y > b.y)
        b.y = r.b.y;
    return *this;
}

}  // namespace tv
