#pragma once
// Drawing vocabulary shared by every picture: the palette, shapes, bevelled panels, gems and
// outlined text. All of it is plain cairo; sizes are in pixels of the target picture.

#include "Surface.h"

#include <cairo.h>

#include <filesystem>
#include <string>
#include <vector>

namespace gen {

struct Color
{
    double r = 1, g = 0, b = 1;
    Color mix(const Color& o, double t) const { return {r + (o.r - r) * t, g + (o.g - g) * t, b + (o.b - b) * t}; }
    Color lighter(double t) const { return mix({1, 1, 1}, t); }
    Color darker(double t) const { return mix({0, 0, 0}, t); }
};

/// Reads "name #rrggbb" lines. Unknown names answer magenta so mistakes show.
bool loadPalette(const std::filesystem::path& file);
Color pal(const std::string& name);
Color hex(const std::string& text);

enum class Face { Sans, SansBold, Serif, SerifBold, SerifCondBold };
/// Points the text faces at the font folder (DejaVu). Returns false when a face is missing.
bool initFaces(const std::filesystem::path& fontDir);
void shutdownFaces();
std::filesystem::path facePath(Face face);

void setColor(cairo_t* cr, const Color& c, double alpha = 1.0);
void roundRect(cairo_t* cr, double x, double y, double w, double h, double r);
void star(cairo_t* cr, double cx, double cy, double rOuter, double rInner, int points, double rotDeg = -90);
void ellipse(cairo_t* cr, double cx, double cy, double rx, double ry);

/// Soft dark ellipse used under everything that stands on the ground.
void groundShadow(cairo_t* cr, double cx, double cy, double rx, double ry, double alpha = 0.35);

/// The alpha of every pixel of a painted figure and the box round its painted pixels.
struct FigureMask
{
    int width = 0, height = 0;
    std::vector<int> alpha;
    int x0 = 0, y0 = 0, x1 = -1, y1 = -1; // x1 < 0: nothing is painted
    bool empty() const { return x1 < 0; }
    int at(int x, int y) const
    {
        return x < 0 || y < 0 || x >= width || y >= height ? 0 : alpha[static_cast<size_t>(y) * width + x];
    }
};
/// Reads the mask of a surface (flushing it first).
FigureMask figureMask(const Surface& s);

/// Finishes a painted figure the way every sprite is finished: edges facing the light (upper left)
/// get a thin bright rim, edges facing away a shade, and the whole silhouette a dark outline of
/// 'width' pixels drawn around it (outside the painted pixels). rim: 0..1 strength of the rim.
void inkFigure(Surface& s, const Color& ink, double width, double rim = 0.35);

/// A vertical gradient fill of the current path.
void fillVertical(cairo_t* cr, double y0, double y1, const Color& top, const Color& bottom, double alpha = 1.0);

enum class PanelKind { Wood, Stone, Parchment, Dark };
/// A framed panel: outer frame with bevel, inner field, thin gold rim.
void panel(cairo_t* cr, double x, double y, double w, double h, PanelKind kind, double radius = 14);

/// A button body filling (x, y, w, h). lit = hovered/active look.
void buttonBody(cairo_t* cr, double x, double y, double w, double h, const Color& base, bool lit, double radius = 12);
/// Round button with a glyph drawn by the caller afterwards.
void roundButton(cairo_t* cr, double cx, double cy, double r, const Color& base, bool lit);

/// A faceted gem (crystal) centred at (cx, cy).
void gem(cairo_t* cr, double cx, double cy, double size, const Color& c);
/// A gold coin.
void coin(cairo_t* cr, double cx, double cy, double r);
/// A glossy sphere.
void sphere(cairo_t* cr, double cx, double cy, double r, const Color& c);

enum class Align { Left, Center, Right };
struct TextStyle
{
    Face face = Face::SerifBold;
    double size = 24;
    Color fill{1, 1, 1};
    Color outline{0.1, 0.07, 0.04};
    double outlineWidth = 3;
    bool shadow = true;
};
/// Draws text with its baseline-centre / left / right at (x, y).
void drawText(cairo_t* cr, const std::string& text, double x, double y, const TextStyle& style, Align align = Align::Center);
/// Draws text centred in a box (both axes).
void drawTextInBox(cairo_t* cr, const std::string& text, double x, double y, double w, double h, const TextStyle& style);
double textWidth(cairo_t* cr, const std::string& text, const TextStyle& style);

/// Sets the font face and size on a context (for callers that use cairo's text API directly).
void useFace(cairo_t* cr, Face face, double size);

} // namespace gen
