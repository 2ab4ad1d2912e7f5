#pragma once
// Draws the interface over the 3D view: every visible widget in the toolkit's drawing order,
// sprites as shapes worked out per pixel (rounded rectangles, circles, triangles, crosses,
// ticks, bars; filled or outlined, rotated), labels as text from the glyph atlases, each in
// its colour times the alpha the toolkit computed. The canvas is letterboxed into the window.
#include "Gl.h"

#include <functional>
#include <string>
#include <vector>

#include "TextAtlas.h"
#include "platform/core/Template.h"
#include "platform/ui/Canvas.h"

namespace horde {

class Scene;
class Widget;
struct Color;

class UiRenderer {
  public:
    bool Init(std::string& error);
    ~UiRenderer();

    // Draws the scene's interface into a window of `width` x `height` pixels.
    void Draw(Scene& scene, int width, int height);

    // For the window's own messages (no widget behind them): a line of text centred on a
    // canvas point.
    void AddText(std::string_view text, Vec2 canvasCentre, float canvasHeight, Color color);
    // Draws what AddText queued and forgets it; call inside Draw's pass or after it.
    void Flush(int width, int height);

    int drawCalls() const { return drawCalls_; }

    // A model picture (a ModelView widget) in the drawing order: the painter draws it into
    // `pixels` (from the bottom left) between the widgets under it and those over it.
    struct ModelSlot {
        Rect pixels;
        TemplateRef model;
        float yaw = 0;
    };
    using ModelPainter = std::function<void(const ModelSlot&)>;
    void SetModelPainter(ModelPainter painter) { painter_ = std::move(painter); }

  private:
    struct Vertex {
        Vec2 pos;    // pixels, y up
        Vec2 local;  // pixels from the shape's centre, in its own (unrotated) axes
        Vec2 half;   // half the shape's size, pixels
        Vec2 uv;     // atlas coordinates (text)
        Color color;
        Vec4 params;  // shape (-1: text), filled, corner radius, line width (pixels)
    };
    struct Run {
        GLuint texture = 0;
        size_t first = 0, count = 0;
    };
    void Shape(const Rect& pixels, float rotationDeg, Color c, float shape, bool filled,
               float corner, float line);
    void Text(std::string_view text, const Rect& pixels, float heightPx, int align, Color c);
    void Push(const Vertex (&quad)[4], GLuint texture);

    GlProgram program_;
    GLuint vao_ = 0, vbo_ = 0, white_ = 0;
    std::vector<Vertex> vertices_;
    std::vector<Run> runs_;
    struct PlacedModel {
        size_t run;  // drawn before this run
        ModelSlot slot;
    };
    std::vector<PlacedModel> models_;
    ModelPainter painter_;
    bool cut_ = false;  // the next quad starts a run of its own (a model lies under it)
    std::vector<GlyphQuad> glyphs_;
    size_t capacity_ = 0;
    Letterbox box_;
    TextCache text_;
    int drawCalls_ = 0;
};

}  // namespace horde
