/*
 * Turns the widgets of a scene into textured quads on the CPU and draws them in as few OpenGL
 * calls as their order allows. Draw walks the widgets back to front and hands them to Shape and
 * Text, which both end in Push. Push appends to one vertex list and joins neighbouring quads of
 * the same texture into a run. Flush uploads the list once, draws run after run and calls the
 * model painter between them. The lists grow until Flush empties them, so Init must have succeeded
 * first and the GL context must be current.
 */
#include "UiRenderer.h"

#include <glm/gtc/type_ptr.hpp>

#include <cmath>

#include "platform/core/Core.h"
#include "platform/ui/ModelView.h"
#include "platform/ui/Ui.h"

namespace horde {

namespace {

// Pixels with y up become clip coordinates: in an 800 x 600 window the point (400, 300) lands on
// (0, 0) and (800, 600) on (1, 1). The locations must match the attribute numbers set in Init.
constexpr const char* kVertex = R"(#version 330 core
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aLocal;
layout(location = 2) in vec2 aHalf;
layout(location = 3) in vec2 aUv;
layout(location = 4) in vec4 aColor;
layout(location = 5) in vec4 aParams;
uniform vec2 uScreen;
out vec2 vLocal;
out vec2 vHalf;
out vec2 vUv;
out vec4 vColor;
out vec4 vParams;
void main() {
    vLocal = aLocal;
    vHalf = aHalf;
    vUv = aUv;
    vColor = aColor;
    vParams = aParams;
    gl_Position = vec4(aPos / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Signed distances in pixels (negative inside), then coverage over about one pixel.
constexpr const char* kFragment = R"(#version 330 core
in vec2 vLocal;
in vec2 vHalf;
in vec2 vUv;
in vec4 vColor;
in vec4 vParams;
uniform sampler2D uAtlas;
out vec4 outColor;
float segment(vec2 p, vec2 a, vec2 b) {
    vec2 pa = p - a, ba = b - a;
    float h = clamp(dot(pa, ba) / dot(ba, ba), 0.0, 1.0);
    return length(pa - ba * h);
}
void main() {
    int shape = int(vParams.x + 0.5);
    if (vParams.x < -0.5) {
        outColor = vec4(vColor.rgb, vColor.a * texture(uAtlas, vUv).r);
        return;
    }
    vec2 p = vLocal;
    vec2 b = vHalf;
    float m = min(b.x, b.y);
    float line = vParams.w;
    bool filled = vParams.y > 0.5;
    float d;
    bool stroke = false;
    if (shape == 0) {  // rounded rectangle
        float r = min(vParams.z, m);
        vec2 q = abs(p) - b + r;
        d = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r;
    } else if (shape == 1) {  // circle or ellipse
        d = (length(p / b) - 1.0) * m;
    } else if (shape == 2) {  // triangle pointing up
        vec2 a = vec2(-b.x, -b.y), c = vec2(b.x, -b.y), t = vec2(0.0, b.y);
        vec2 n1 = normalize(vec2(t.y - a.y, a.x - t.x));
        vec2 n2 = normalize(vec2(c.y - t.y, t.x - c.x));
        d = max(max(dot(p - a, -n1), dot(p - t, -n2)), -b.y - p.y);
    } else if (shape == 3) {  // cross
        float s = m * 0.8;
        d = min(segment(p, vec2(-s, -s), vec2(s, s)), segment(p, vec2(-s, s), vec2(s, -s))) - line * 0.5;
        stroke = true;
    } else if (shape == 4) {  // tick
        d = min(segment(p, vec2(-0.65, 0.0) * m, vec2(-0.15, -0.5) * m),
                segment(p, vec2(-0.15, -0.5) * m, vec2(0.7, 0.55) * m)) - line * 0.5;
        stroke = true;
    } else {  // three stripes
        float w = b.x * 0.85;
        float y = b.y * 0.6;
        d = min(min(segment(p, vec2(-w, -y), vec2(w, -y)), segment(p, vec2(-w, 0.0), vec2(w, 0.0))),
                segment(p, vec2(-w, y), vec2(w, y))) - line * 0.5;
        stroke = true;
    }
    if (!filled && !stroke)
        d = abs(d + line * 0.5) - line * 0.5;
    float cover = clamp(0.5 - d, 0.0, 1.0);
    if (cover <= 0.0) discard;
    outColor = vec4(vColor.rgb, vColor.a * cover);
}
)";

Color WithAlpha(Color c, float a) {
    c.a *= a;
    return c;
}

}  // namespace

// Builds the program, the font cache, the vertex layout and the white texture, in that order, and
// stops at the first failure. What was made before a failure stays in the members and is released
// by the destructor.
bool UiRenderer::Init(std::string& error) {
    program_ = GlProgram(kVertex, kFragment, error);
    if (!program_.id())
        return false;
    if (!text_.Init(error))
        return false;
    glGenVertexArrays(1, &vao_);
    glBindVertexArray(vao_);
    glGenBuffers(1, &vbo_);
    // glVertexAttribPointer records the buffer bound at the time of the call, so the buffer has to
    // be bound before the layout below is described.
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    // A field added to Vertex needs an attribute here and an input in the shader; offsetof keeps
    // the present ones right if fields move.
    const GLsizei stride = sizeof(Vertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(Vertex, pos)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(Vertex, local)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(Vertex, half)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(Vertex, uv)));
    glEnableVertexAttribArray(4);
    // Reads the colour as four floats in a row, so Color must keep that layout.
    glVertexAttribPointer(4, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(Vertex, color)));
    glEnableVertexAttribArray(5);
    glVertexAttribPointer(5, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(Vertex, params)));
    glBindVertexArray(0);
    // Shapes sample a white texel, so one program and one texture unit serve both.
    glGenTextures(1, &white_);
    glBindTexture(GL_TEXTURE_2D, white_);
    const unsigned char one = 255;
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, 1, 1, 0, GL_RED, GL_UNSIGNED_BYTE, &one);
    // The default minifying filter expects mipmaps, and without them the texture would count as
    // incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    const std::string gl = GlErrors();
    if (!gl.empty()) {
        error = "OpenGL errors while setting up the interface: " + gl;
        return false;
    }
    return true;
}

// GL ignores names that are still 0, so this also serves after an Init that stopped early. The
// context must still be current.
UiRenderer::~UiRenderer() {
    glDeleteVertexArrays(1, &vao_);
    glDeleteBuffers(1, &vbo_);
    glDeleteTextures(1, &white_);
}

// Adds one quad as two triangles. Shape, shape, text, shape gives three runs of 12, 6 and 6
// vertices, because joining the last shape to the first run would draw it under the text.
void UiRenderer::Push(const Vertex (&q)[4], GLuint texture) {
    // After a model the texture may be unchanged, but a joined run would be drawn before the
    // model, so cut_ forces a new one.
    if (runs_.empty() || runs_.back().texture != texture || cut_)
        runs_.push_back({texture, vertices_.size(), 0});
    cut_ = false;
    // The triangles share the diagonal from corner 0 to corner 2, so callers must give the corners
    // in order around the quad.
    for (int i : {0, 1, 2, 0, 2, 3})
        vertices_.push_back(q[i]);
    runs_.back().count += 6;
}

void UiRenderer::Shape(const Rect& r, float rotationDeg, Color c, float shape, bool filled,
                       float corner, float line) {
    // An empty rectangle would also make the shader divide by a half size of 0.
    if (r.w <= 0 || r.h <= 0 || c.a <= 0)
        return;
    const Vec2 centre = r.center();
    const Vec2 half{r.w * 0.5f, r.h * 0.5f};
    // A rotated shape needs room for its corners: the quad grows to the diagonal.
    const float a = glm::radians(rotationDeg);
    const float cs = std::cos(a), sn = std::sin(a);
    // For a turned 30 x 40 rectangle the half diagonal is 25, so the quad reaches 26 pixels each
    // way from the centre.
    const float reach = rotationDeg != 0 ? glm::length(half) + 1 : 0;
    // The extra pixel holds the soft edge: coverage falls to 0 half a pixel outside the outline,
    // and a tight quad would cut that off.
    const Vec2 ext = rotationDeg != 0 ? Vec2{reach, reach} : half + Vec2{1, 1};
    const Vec2 offsets[4] = {{-ext.x, -ext.y}, {ext.x, -ext.y}, {ext.x, ext.y}, {-ext.x, ext.y}};
    Vertex q[4];
    for (int i = 0; i < 4; ++i) {
        // The quad stays upright and the shape turns inside it. At 90 degrees the offset (0, e)
        // becomes local (e, 0), so the shape's right side points up: positive angles turn
        // counterclockwise.
        const Vec2 o = offsets[i];
        // The shape's own axes: the screen offset turned back by its rotation.
        const Vec2 local{cs * o.x + sn * o.y, -sn * o.x + cs * o.y};
        // The half size and parameters are equal at all four corners and so stay constant across
        // the quad, while the local position varies and tells the shader where each pixel lies.
        q[i] = {centre + o, local, half, {0, 0}, c, {shape, filled ? 1.0f : 0.0f, corner, line}};
    }
    Push(q, white_);
}

// Lays the line out at the atlas's own size and scales it to heightPx. Nothing is clipped: text
// wider than the rectangle runs over its edges.
void UiRenderer::Text(std::string_view text, const Rect& r, float heightPx, int align, Color c) {
    if (text.empty() || c.a <= 0 || heightPx < 1)
        return;
    TextAtlas* atlas = text_.For(heightPx);
    if (!atlas)
        return;
    const float k = heightPx / static_cast<float>(atlas->pixelSize());
    // The list is a member so that its memory is reused from one text to the next.
    glyphs_.clear();
    const float width = atlas->Layout(text, glyphs_) * k;
    // Alignment 0 is left, 2 is right and any other value centred. A width of 120 centred in a
    // rectangle of 100 starts 10 pixels left of it.
    const float x0 = align == 0 ? r.x : align == 2 ? r.x + r.w - width : r.x + (r.w - width) * 0.5f;
    // The line centred in the rectangle: half its height above the middle is the ascent.
    const float lineH = (atlas->ascent() + atlas->descent()) * k;
    // With ascent 24, descent 6 and scale 1 in a rectangle 40 high at y = 0, the baseline is 20 -
    // 15 + 6 = 11, and the line fills 5 to 35.
    const float baseline = r.y + r.h * 0.5f - lineH * 0.5f + atlas->descent() * k;
    // A shape of -1 sends the shader to its atlas branch, which does not read the local position
    // or half size left at zero below.
    const Vec4 params{-1, 0, 0, 0};
    for (const GlyphQuad& g : glyphs_) {
        const Vec2 lo{x0 + g.min.x * k, baseline + g.min.y * k};
        const Vec2 hi{x0 + g.max.x * k, baseline + g.max.y * k};
        Vertex q[4] = {
            {{lo.x, lo.y}, {}, {}, {g.uvMin.x, g.uvMin.y}, c, params},
            {{hi.x, lo.y}, {}, {}, {g.uvMax.x, g.uvMin.y}, c, params},
            {{hi.x, hi.y}, {}, {}, {g.uvMax.x, g.uvMax.y}, c, params},
            {{lo.x, hi.y}, {}, {}, {g.uvMin.x, g.uvMax.y}, c, params},
        };
        Push(q, atlas->texture());
    }
}

void UiRenderer::AddText(std::string_view text, Vec2 canvasCentre, float canvasHeight,
                         Color color) {
    // Uses the letterbox of the last Draw. Text queued before Draw lies under the widgets; text
    // queued after it waits for the next Flush.
    const Vec2 p = box_.ToPixel(canvasCentre);
    const float h = canvasHeight * box_.scale;
    // Text centres in the rectangle, so its middle is what counts: it lies on the point both ways,
    // and the size merely leaves room.
    Text(text, Rect{p.x - 4000, p.y - h, 8000, 2 * h}, h, 1, color);
}

namespace {
// A plain rectangle over the whole canvas is a backdrop, a dimming or a fade: it covers the
// whole window, bars included, or a fade to black would leave the 3D view bright beside it.
bool CoversCanvas(const Widget& w) {
    // The cast gives null for other widgets, which ends the test. An outline, a round corner or a
    // rotation also rules a sprite out, since stretching would move edges meant to be seen. A
    // rectangle starting at x = -10 must be at least 10 wider than the canvas to pass.
    const auto* s = dynamic_cast<const Sprite*>(&w);
    const Rect& r = w.worldRect();
    return s && s->shape == SpriteShape::RoundedRect && s->filled && s->cornerRadius <= 0 &&
           s->rotation == 0 && r.x <= 0 && r.y <= 0 && r.x + r.w >= kCanvasRect.w &&
           r.y + r.h >= kCanvasRect.h;
}
}  // namespace

void UiRenderer::Draw(Scene& scene, int width, int height) {
    // Set before the early return, so that AddText has this window's letterbox even when the scene
    // has no UiSystem.
    box_ = Letterbox::For(width, height);
    UiSystem* ui = scene.FindSystem<UiSystem>();
    if (!ui)
        return;
    const auto toPixels = [&](const Rect& c) {
        // The corner goes through ToPixel, but the size is just scaled, as an offset belongs to
        // positions alone.
        const Vec2 lo = box_.ToPixel({c.x, c.y});
        return Rect{lo.x, lo.y, c.w * box_.scale, c.h * box_.scale};
    };
    const PopupList* open = nullptr;
    const Widget* openWidget = nullptr;
    for (Widget* w : ui->DrawOrder()) {
        const float alpha = w->worldAlpha();
        const Rect r = CoversCanvas(*w)
                           ? Rect{0, 0, static_cast<float>(width), static_cast<float>(height)}
                           : toPixels(w->worldRect());
        const Color c = WithAlpha(w->color, alpha);
        const Object& o = w->gameObject();
        if (const auto* s = dynamic_cast<const Sprite*>(w)) {
            // Corner radius and line width follow the vertical scale: a radius of 8 at a widget
            // scale of 2 and a letterbox scale of 0.5 stays 8 pixels.
            const float px = box_.scale * w->worldScale().y;
            if (const auto* bar = o.GetComponent<ProgressBar>()) {
                // The track faint, the filled part full.
                Shape(r, 0, WithAlpha(c, 0.35f), static_cast<float>(s->shape), s->filled,
                      s->cornerRadius * px, s->lineWidth * px);
                // Drawn after the track to lie over it, and filled even when the sprite is an
                // outline. Neither part uses the sprite's rotation.
                Shape(toPixels(bar->FillRect()), 0, c, static_cast<float>(s->shape), true,
                      s->cornerRadius * px, s->lineWidth * px);
            } else {
                Shape(r, s->rotation, c, static_cast<float>(s->shape), s->filled,
                      s->cornerRadius * px, s->lineWidth * px);
            }
        } else if (const auto* m = dynamic_cast<const ModelView*>(w)) {
            // A slot carries no alpha, so a fading model appears or vanishes at one half. Calling
            // an empty painter would throw, hence the check.
            if (m->model && alpha > 0.5f && painter_) {
                // The number of runs so far is the index of the next one. With two runs queued the
                // model gets 2 and is painted after runs 0 and 1; cut_ makes sure the next quad
                // opens run 2.
                models_.push_back({runs_.size(), {r, m->model, m->yaw}});
                cut_ = true;
            }
        } else if (const auto* l = dynamic_cast<const Label*>(w)) {
            const float size = l->fontSize * w->worldScale().y * box_.scale;
            if (l->outline.a > 0) {
                const Color rim = WithAlpha(l->outline, l->outline.a * c.a);
                // The rim is 5 % of the text size but at least 1.5 pixels: 2 at size 40, 1.5 at
                // size 20.
                const float d = std::max(1.5f, size * 0.05f);
                // The outline is the same text drawn eight times around its place, before the text
                // itself covers the middle. An outlined label therefore costs nine times the
                // quads.
                for (const Vec2 o : {Vec2{-d, 0}, Vec2{d, 0}, Vec2{0, -d}, Vec2{0, d}, Vec2{-d, -d},
                                     Vec2{d, d}, Vec2{-d, d}, Vec2{d, -d}})
                    Text(l->drawnText(), Rect{r.x + o.x, r.y + o.y, r.w, r.h}, size,
                         static_cast<int>(l->align), rim);
            }
            Text(l->drawnText(), r, size, static_cast<int>(l->align), c);
        }
        // Just remembered here, because widgets later in the order would cover the list. If
        // several are open, the last in drawing order is shown.
        if (const auto* p = o.GetComponent<PopupList>(); p && p->isOpen()) {
            open = p;
            openWidget = w;
        }
    }
    // An open list lies in front of everything.
    if (open) {
        const float a = openWidget->worldAlpha();
        for (int i = 0; i < static_cast<int>(open->items.size()); ++i) {
            const Rect r = toPixels(open->ItemRect(i));
            const bool chosen = i == open->selectedIndex();
            // The line width has no effect on a filled rectangle.
            Shape(r, 0,
                  chosen ? Color{0.95f, 0.78f, 0.25f, a} : Color{0.16f, 0.16f, 0.2f, 0.95f * a}, 0,
                  true, 8 * box_.scale, 2);
            // Text takes 55 % of the row: 22 pixels in a row of 40.
            Text(open->items[static_cast<size_t>(i)], r, r.h * 0.55f, 1,
                 chosen ? Color{0.1f, 0.1f, 0.1f, a} : Color{1, 1, 1, a});
        }
    }
    Flush(width, height);
}

void UiRenderer::Flush(int width, int height) {
    // Counts the latest Flush alone, and stays 0 when there is nothing to draw.
    drawCalls_ = 0;
    if (vertices_.empty() && models_.empty())
        return;
    // Everything the runs depend on is set in one place, because the painter may change any of it
    // and it must then be set again.
    const auto state = [&] {
        glViewport(0, 0, width, height);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_CULL_FACE);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glUseProgram(program_.id());
        glUniform2f(program_.Uniform("uScreen"), static_cast<float>(width),
                    static_cast<float>(height));
        glUniform1i(program_.Uniform("uAtlas"), 0);
        glActiveTexture(GL_TEXTURE0);
        glBindVertexArray(vao_);
        glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    };
    state();
    const size_t bytes = vertices_.size() * sizeof(Vertex);
    // The buffer size grows to the largest frame so far and does not shrink.
    capacity_ = std::max(capacity_, bytes);
    // Fresh storage on each Flush lets the driver keep the old one for draws still under way
    // instead of waiting for them.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity_), nullptr, GL_STREAM_DRAW);
    if (bytes)
        glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), vertices_.data());
    size_t model = 0;
    // The pictures due before run `i` (all that are left, at the end).
    const auto paint = [&](size_t i) {
        bool painted = false;
        // The index moves forward only, which works because models are queued with run numbers
        // that do not fall. Several models before the same run are painted in their queued order.
        for (; model < models_.size() && models_[model].run <= i; ++model) {
            painter_(models_[model].slot);
            painted = true;
        }
        if (painted)
            state();
    };
    for (size_t i = 0; i < runs_.size(); ++i) {
        paint(i);
        const Run& run = runs_[i];
        glBindTexture(GL_TEXTURE_2D, run.texture);
        glDrawArrays(GL_TRIANGLES, static_cast<GLint>(run.first), static_cast<GLsizei>(run.count));
        ++drawCalls_;
    }
    // Models with no quad after them carry the number of runs as their index, which the loop does
    // not reach.
    paint(runs_.size());
    glBindVertexArray(0);
    // Depth test and face culling stay off, so 3D drawing that follows must switch on what it
    // needs.
    glDisable(GL_BLEND);
    // Clearing keeps the vectors' memory for the next frame. A cut_ left set by a last model does
    // no harm, as the first quad starts a run anyway.
    vertices_.clear();
    runs_.clear();
    models_.clear();
}

}  // namespace horde
