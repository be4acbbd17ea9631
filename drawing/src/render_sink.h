// Where the renderer's walk over a drawing sends its device-space geometry: onto cairo, or
// into a bounding box for the extents.
#pragma once

#include <cairo.h>

#include <cstdint>
#include <string>
#include <vector>

#include "tessellate.h"

namespace drawing::detail {

struct StrokeStyle {
    uint32_t rgb = 0;
    double width = 1;            // pixels
    std::vector<double> dashes;  // on, off, on… in pixels; empty: solid
    double dash_offset = 0;
    bool operator==(const StrokeStyle&) const = default;
};

// One run of text, positioned and sized on the device.
struct TextRun {
    std::u16string text;  // plain, '\n' between lines
    std::string family;
    Point3 anchor;
    double angle = 0;   // radians, device coordinates (y down)
    double height = 1;  // cap height in pixels
    double width_factor = 1;
    double oblique = 0;  // degrees
    int halign = 0;      // 0 left, 1 centre, 2 right
    int valign = 0;      // 0 baseline, 1 bottom, 2 middle, 3 top
    double wrap = 0;     // wrap width in pixels, 0 none
    // Fit the first line to this width in pixels (TEXT aligned and fit), 0 not.
    double fit = 0;
    uint32_t rgb = 0;
};

class Sink {
public:
    virtual ~Sink() = default;
    virtual void Stroke(const Points& points, const StrokeStyle& style) = 0;
    virtual void Fill(const std::vector<Points>& rings, uint32_t rgb) = 0;
    virtual void Text(const TextRun& run) = 0;
    virtual void Dot(const Point3& p, uint32_t rgb, double size) = 0;
    virtual void PushClip(const std::vector<Points>& rings) = 0;
    virtual void PopClip() = 0;
    virtual bool Drawing() const = 0;  // false while measuring extents
};

class BoundsSink : public Sink {
public:
    void Stroke(const Points& points, const StrokeStyle&) override { AddAll(points); }
    void Fill(const std::vector<Points>& rings, uint32_t) override {
        for (const Points& r : rings) {
            AddAll(r);
        }
    }
    void Text(const TextRun& run) override;
    void Dot(const Point3& p, uint32_t, double) override { Add(p); }
    void PushClip(const std::vector<Points>&) override {}
    void PopClip() override {}
    bool Drawing() const override { return false; }

    bool Empty() const { return m_empty; }
    Point3 Min() const { return m_min; }
    Point3 Max() const { return m_max; }

private:
    void Add(const Point3& p);
    void AddAll(const Points& points) {
        for (const Point3& p : points) {
            Add(p);
        }
    }
    bool m_empty = true;
    Point3 m_min, m_max;
};

class CairoSink : public Sink {
public:
    explicit CairoSink(cairo_t* cr) : m_cr(cr) {}
    ~CairoSink() override { Flush(); }
    void Stroke(const Points& points, const StrokeStyle& style) override;
    void Fill(const std::vector<Points>& rings, uint32_t rgb) override;
    void Text(const TextRun& run) override;
    void Dot(const Point3& p, uint32_t rgb, double size) override;
    void PushClip(const std::vector<Points>& rings) override;
    void PopClip() override;
    bool Drawing() const override { return true; }
    void Flush();

private:
    void SetColor(uint32_t rgb);
    cairo_t* m_cr;
    bool m_pending = false;  // a path of m_style waits to be stroked
    StrokeStyle m_style;
};

}  // namespace drawing::detail
