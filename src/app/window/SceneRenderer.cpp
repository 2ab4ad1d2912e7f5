/*
 * Draws a frame's DrawLists with OpenGL: the sky, solid instanced meshes, ground shadows, glowing
 * surfaces, then camera-facing sprites. Init builds the shader programs, a vertex array per
 * primitive mesh and a shared quad, and has to succeed before anything is drawn. Draw and
 * DrawPicture upload all their instances into one buffer, and each batch then points its mesh's
 * instance attributes at its own run. Solid geometry writes depth; the later passes test against
 * it and blend without writing, so their order matters. GL state and uniforms persist between
 * passes and frames, which is why so much is set again.
 */
#include "SceneRenderer.h"

#include <glm/gtc/type_ptr.hpp>

#include <algorithm>

namespace horde {

namespace {
// The state solid geometry is drawn in, for the scene and for the cards' model pictures alike.
void SetSolidState() {
    // Sets the whole state rather than differences, because the sky and the blended passes switch
    // several of these off or over.
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    // The world is left-handed: a triangle counter-clockwise from outside shows clockwise.
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CW);
}

// Instanced surfaces: the instance's rows of its world matrix, then its colour.
constexpr const char* kMeshVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 iRow0;
layout(location = 3) in vec4 iRow1;
layout(location = 4) in vec4 iRow2;
layout(location = 5) in vec4 iColor;
uniform mat4 uViewProj;
out vec3 vWorld;
out vec3 vNormal;
out vec4 vColor;
void main() {
    vec4 p = vec4(aPos, 1.0);
    vWorld = vec3(dot(iRow0, p), dot(iRow1, p), dot(iRow2, p));
    // The cofactor matrix carries normals through any scale, up to a length.
    vec3 c0 = vec3(iRow0.x, iRow1.x, iRow2.x);
    vec3 c1 = vec3(iRow0.y, iRow1.y, iRow2.y);
    vec3 c2 = vec3(iRow0.z, iRow1.z, iRow2.z);
    vNormal = mat3(cross(c1, c2), cross(c2, c0), cross(c0, c1)) * aNormal;
    vColor = iColor;
    gl_Position = uViewProj * vec4(vWorld, 1.0);
}
)";

constexpr const char* kLitFragment = R"(#version 330 core
in vec3 vWorld;
in vec3 vNormal;
in vec4 vColor;
uniform vec3 uSunDir;
uniform vec3 uSunColor;
uniform vec3 uEye;
uniform vec3 uFogColor;
uniform vec2 uFog;  // start, end (metres from the eye)
uniform int uPointCount;
uniform vec4 uPointPos[8];  // xyz, range
uniform vec3 uPointColor[8];
out vec4 outColor;
void main() {
    vec3 n = normalize(vNormal);
    // Sky from above, warm ground bounce from below.
    vec3 ambient = mix(vec3(0.30, 0.27, 0.24), vec3(0.52, 0.56, 0.64), n.y * 0.5 + 0.5);
    vec3 light = ambient + uSunColor * max(dot(n, -uSunDir), 0.0) * 0.75;
    for (int i = 0; i < uPointCount; ++i) {
        vec3 d = uPointPos[i].xyz - vWorld;
        float dist = length(d);
        float fall = clamp(1.0 - dist / uPointPos[i].w, 0.0, 1.0);
        light += uPointColor[i] * fall * fall * max(dot(n, d / max(dist, 1e-4)), 0.0) * 0.6;
    }
    vec3 c = vColor.rgb * light;
    // Faint tiles on what faces up (the ground, tops of crates), so running reads as motion.
    if (n.y > 0.9) {
        vec2 cell = floor(vWorld.xz / 2.0);
        c *= 0.95 + 0.05 * mod(cell.x + cell.y, 2.0);
    }
    float fog = smoothstep(uFog.x, uFog.y, distance(vWorld, uEye));
    outColor = vec4(mix(c, uFogColor, fog), vColor.a);
}
)";

// Fog lowers the alpha instead of mixing in the fog colour: these surfaces are added to the scene,
// so a fog colour here would brighten what is already fogged. At the fog's end they add nothing.
constexpr const char* kGlowFragment = R"(#version 330 core
in vec3 vWorld;
in vec3 vNormal;
in vec4 vColor;
uniform vec3 uEye;
uniform vec2 uFog;
out vec4 outColor;
void main() {
    float fog = smoothstep(uFog.x, uFog.y, distance(vWorld, uEye));
    outColor = vec4(vColor.rgb, vColor.a * (1.0 - fog));
}
)";

// Camera-facing squares from one point each: a quad corner in aCorner, the record per instance.
constexpr const char* kSpriteVertex = R"(#version 330 core
layout(location = 0) in vec2 aCorner;
layout(location = 1) in vec4 iCentreSize;
layout(location = 2) in vec4 iColor;
uniform mat4 uViewProj;
uniform vec3 uRight;
uniform vec3 uUp;
uniform int uFlat;  // 1: lying on the ground (shadows)
out vec2 vCorner;
out vec4 vColor;
out vec3 vWorld;
void main() {
    vec3 c = iCentreSize.xyz;
    float s = iCentreSize.w;
    vec3 w = uFlat == 1 ? c + vec3(aCorner.x * s, 0.03, aCorner.y * s)
                        : c + (uRight * aCorner.x + uUp * aCorner.y) * s * 0.5;
    vCorner = aCorner;
    vColor = iColor;
    vWorld = w;
    gl_Position = uViewProj * vec4(w, 1.0);
}
)";

// Rounds the square off to a disc: the corners lie at 1.41 from the centre and are discarded, and
// alpha falls from full in the middle through 0.75 at half the radius to 0 at the rim. Fading by
// alpha suits both blend modes the sprites are drawn with.
constexpr const char* kSpriteFragment = R"(#version 330 core
in vec2 vCorner;
in vec4 vColor;
in vec3 vWorld;
uniform vec3 uEye;
uniform vec2 uFog;
out vec4 outColor;
void main() {
    float r = length(vCorner);
    if (r > 1.0) discard;
    float soft = 1.0 - r * r;
    float fog = smoothstep(uFog.x, uFog.y, distance(vWorld, uEye));
    outColor = vec4(vColor.rgb, vColor.a * soft * (1.0 - fog));
}
)";

// The sky behind everything: the horizon's fog colour low down, the sky's colour higher up,
// by the height of each pixel's direction from the eye.
constexpr const char* kSkyVertex = R"(#version 330 core
layout(location = 0) in vec2 aCorner;
out vec2 vNdc;
void main() {
    vNdc = aCorner;
    gl_Position = vec4(aCorner, 0.0, 1.0);
}
)";

// Takes each pixel's point on the far plane back to world space; the divide by w has to come
// before subtracting the eye. The blend reaches the full sky colour at dir.y = 0.35, about 20
// degrees up, and everything below the horizon keeps the horizon colour.
constexpr const char* kSkyFragment = R"(#version 330 core
in vec2 vNdc;
uniform mat4 uInvViewProj;
uniform vec3 uEye;
uniform vec3 uSky;
uniform vec3 uHorizon;
out vec4 outColor;
void main() {
    vec4 far = uInvViewProj * vec4(vNdc, 1.0, 1.0);
    vec3 dir = normalize(far.xyz / far.w - uEye);
    outColor = vec4(mix(uHorizon, uSky, smoothstep(0.0, 0.35, dir.y)), 1.0);
}
)";

// glUniform3f writes to the program in use, whichever `p` is passed, so glUseProgram(p.id()) has
// to come first.
void Uniform(const GlProgram& p, const char* name, Vec3 v) {
    glUniform3f(p.Uniform(name), v.x, v.y, v.z);
}

}  // namespace

// Builds every program before checking any, and returns before creating buffers if one has no id.
bool SceneRenderer::Init(std::string& error) {
    lit_ = GlProgram(kMeshVertex, kLitFragment, error);
    glow_ = GlProgram(kMeshVertex, kGlowFragment, error);
    sprite_ = GlProgram(kSpriteVertex, kSpriteFragment, error);
    sky_ = GlProgram(kSkyVertex, kSkyFragment, error);
    if (!lit_.id() || !glow_.id() || !sprite_.id() || !sky_.id())
        return false;

    glGenBuffers(1, &instanceVbo_);
    for (int i = 0; i < kPrimitiveCount; ++i) {
        const MeshData data = BuildPrimitive(static_cast<PrimitiveMesh>(i));
        Mesh& m = meshes_[i];
        glGenVertexArrays(1, &m.vao);
        glBindVertexArray(m.vao);
        glGenBuffers(1, &m.vbo);
        glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
        glBufferData(GL_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(data.vertices.size() * sizeof(MeshVertex)),
                     data.vertices.data(), GL_STATIC_DRAW);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), nullptr);
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                              reinterpret_cast<void*>(offsetof(MeshVertex, normal)));
        glGenBuffers(1, &m.ibo);
        // The index buffer binding is stored in the vertex array, so DrawOne gets it back by
        // binding `vao` alone. Indices are 16-bit, matching GL_UNSIGNED_SHORT in the draw call.
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ibo);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(data.indices.size() * sizeof(uint16_t)),
                     data.indices.data(), GL_STATIC_DRAW);
        m.indexCount = static_cast<GLsizei>(data.indices.size());
        glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
        // Locations 2 to 5 are the three matrix rows and the colour; a divisor of 1 advances them
        // once per instance. Their pointers are left to DrawOne, because the offset differs for
        // each batch.
        for (GLuint a = 2; a <= 5; ++a) {
            glEnableVertexAttribArray(a);
            glVertexAttribDivisor(a, 1);
        }
    }

    // Two triangles over -1..1, used directly as clip-space positions by the sky and as corner
    // offsets by the sprites.
    const float corners[] = {-1, -1, 1, -1, 1, 1, -1, -1, 1, 1, -1, 1};
    glGenVertexArrays(1, &quadVao_);
    glBindVertexArray(quadVao_);
    glGenBuffers(1, &quadVbo_);
    glBindBuffer(GL_ARRAY_BUFFER, quadVbo_);
    glBufferData(GL_ARRAY_BUFFER, sizeof corners, corners, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 2 * sizeof(float), nullptr);
    glGenBuffers(1, &pointVbo_);
    glBindBuffer(GL_ARRAY_BUFFER, pointVbo_);
    // Unlike the mesh instances, sprites are uploaded from offset 0 every time, so these pointers
    // are set once. Giving the buffer new storage later keeps its name, and the vertex array stays
    // valid.
    for (GLuint a = 1; a <= 2; ++a) {
        glEnableVertexAttribArray(a);
        glVertexAttribDivisor(a, 1);
        glVertexAttribPointer(a, 4, GL_FLOAT, GL_FALSE, sizeof(SpriteRecord),
                              reinterpret_cast<void*>(a == 1 ? 0 : offsetof(SpriteRecord, color)));
    }
    glBindVertexArray(0);
    const std::string gl = GlErrors();
    if (!gl.empty()) {
        error = "OpenGL errors while setting up: " + gl;
        return false;
    }
    return true;
}

// The GL context must still be current here. Names still 0 after an Init that stopped early are
// ignored by the glDelete calls.
SceneRenderer::~SceneRenderer() {
    for (Mesh& m : meshes_) {
        glDeleteVertexArrays(1, &m.vao);
        glDeleteBuffers(1, &m.vbo);
        glDeleteBuffers(1, &m.ibo);
    }
    glDeleteBuffers(1, &instanceVbo_);
    glDeleteVertexArrays(1, &quadVao_);
    glDeleteBuffers(1, &quadVbo_);
    glDeleteBuffers(1, &pointVbo_);
}

void SceneRenderer::Draw(const DrawLists& lists, const ViewSetup& view, int width, int height) {
    drawCalls_ = 0;
    glViewport(0, 0, width, height);
    const Color& sky = view.background;
    glClearColor(sky.r, sky.g, sky.b, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    const Mat4 viewProj = view.projection * view.view;
    const Vec3 fogColor{view.fogColor.r, view.fogColor.g, view.fogColor.b};
    // With the depth test off nothing is written to the depth buffer either, so all geometry lands
    // in front of the sky. Culling has to go too: the quad is wound counter-clockwise, which
    // SetSolidState treats as a back face.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glUseProgram(sky_.id());
    const Mat4 inverse = glm::inverse(viewProj);
    glUniformMatrix4fv(sky_.Uniform("uInvViewProj"), 1, GL_FALSE, glm::value_ptr(inverse));
    Uniform(sky_, "uEye", view.position);
    Uniform(sky_, "uSky", Vec3{sky.r, sky.g, sky.b});
    Uniform(sky_, "uHorizon", fogColor);
    glBindVertexArray(quadVao_);
    glDrawArrays(GL_TRIANGLES, 0, 6);
    ++drawCalls_;
    SetSolidState();

    // Without surroundings of its own, fog from a fixed distance to most of the far plane:
    // the corridor fades into the sky.
    const bool ownFog = view.fogEnd > view.fogStart;
    // The fallback ends at three quarters of the far plane, within 60 to 170, and starts at 30% of
    // that: a far plane of 200 gives 45 to 150, one of 300 gives 51 to 170.
    const float fogEnd = ownFog ? view.fogEnd : std::clamp(view.farClip * 0.75f, 60.0f, 170.0f);
    const float fogStart = ownFog ? view.fogStart : fogEnd * 0.3f;

    // Done once for both the solid and the glowing batches, whose offsets refer to this upload.
    UploadInstances(lists);
    auto drawBatch = [&](const DrawBatch& b) { DrawOne(b); };

    glUseProgram(lit_.id());
    glUniformMatrix4fv(lit_.Uniform("uViewProj"), 1, GL_FALSE, glm::value_ptr(viewProj));
    Uniform(lit_, "uSunDir", lists.sunDirection);
    Uniform(lit_, "uSunColor", lists.sunColor);
    Uniform(lit_, "uEye", view.position);
    Uniform(lit_, "uFogColor", fogColor);
    glUniform2f(lit_.Uniform("uFog"), fogStart, fogEnd);
    const int points = static_cast<int>(lists.pointLights.size());
    glUniform1i(lit_.Uniform("uPointCount"), points);
    for (int i = 0; i < points; ++i) {
        const PointLightRecord& l = lists.pointLights[static_cast<size_t>(i)];
        const std::string pos = "uPointPos[" + std::to_string(i) + "]";
        const std::string col = "uPointColor[" + std::to_string(i) + "]";
        glUniform4f(lit_.Uniform(pos.c_str()), l.position.x, l.position.y, l.position.z, l.range);
        Uniform(lit_, col.c_str(), l.color);
    }
    // solidBatches splits the list: with 5 batches and a value of 3, batches 0 to 2 are drawn here
    // and 3 and 4 in the glow pass.
    for (uint32_t i = 0; i < lists.solidBatches; ++i)
        if (lists.batches[i].count)
            drawBatch(lists.batches[i]);

    // Ground shadows: dark discs, blended, over the ground but under nothing else.
    glEnable(GL_BLEND);
    // The depth test stays on, so solid things still hide what is behind them, but translucent
    // surfaces no longer block one another.
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    if (!lists.shadows.empty()) {
        std::vector<SpriteRecord> discs;
        discs.reserve(lists.shadows.size());
        // The flat branch of the sprite shader scales corners by the full size, the camera-facing
        // one by half. So a shadow's size is its radius, while a particle's is its width.
        for (const ShadowRecord& s : lists.shadows)
            discs.push_back({s.centre, s.radius, {0.05f, 0.04f, 0.03f, 0.55f}});
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glUseProgram(sprite_.id());
        glUniform1i(sprite_.Uniform("uFlat"), 1);
        glUniformMatrix4fv(sprite_.Uniform("uViewProj"), 1, GL_FALSE, glm::value_ptr(viewProj));
        Uniform(sprite_, "uEye", view.position);
        glUniform2f(sprite_.Uniform("uFog"), fogStart, fogEnd);
        // Pulls the discs slightly towards the camera in depth; with the shader's 0.03 lift this
        // keeps them from flickering against the ground.
        glEnable(GL_POLYGON_OFFSET_FILL);
        glPolygonOffset(-1, -1);
        DrawSprites(discs, false);
        glDisable(GL_POLYGON_OFFSET_FILL);
    }

    // Glowing surfaces, added over the scene.
    glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    glUseProgram(glow_.id());
    glUniformMatrix4fv(glow_.Uniform("uViewProj"), 1, GL_FALSE, glm::value_ptr(viewProj));
    Uniform(glow_, "uEye", view.position);
    glUniform2f(glow_.Uniform("uFog"), fogStart, fogEnd);
    for (uint32_t i = lists.solidBatches; i < lists.batches.size(); ++i)
        if (lists.batches[i].count)
            drawBatch(lists.batches[i]);

    // Particles and halos face the camera: its right and up are the view matrix's rows.
    glUseProgram(sprite_.id());
    // The shadow pass leaves this at 1 in the same program, and without the reset particles would
    // lie flat.
    glUniform1i(sprite_.Uniform("uFlat"), 0);
    glUniformMatrix4fv(sprite_.Uniform("uViewProj"), 1, GL_FALSE, glm::value_ptr(viewProj));
    // glm indexes column first, so view[0][0], view[1][0], view[2][0] is the first row.
    Uniform(sprite_, "uRight", Vec3{view.view[0][0], view.view[1][0], view.view[2][0]});
    Uniform(sprite_, "uUp", Vec3{view.view[0][1], view.view[1][1], view.view[2][1]});
    Uniform(sprite_, "uEye", view.position);
    glUniform2f(sprite_.Uniform("uFog"), fogStart, fogEnd);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // Drawn in list order; nothing here sorts by depth. The additive sprites follow, so the
    // blended ones do not cover their light.
    DrawSprites(lists.blended, false);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    DrawSprites(lists.additive, true);

    // glClear obeys the depth mask, and both Draw and DrawPicture clear before setting it. Left
    // off, the next depth clear would do nothing.
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glBindVertexArray(0);
}

// All instances in one upload; each batch points the instance attributes at its run.
void SceneRenderer::UploadInstances(const DrawLists& lists) {
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    // Capacity at least doubles when it grows and never shrinks: from 1000 bytes, a need of 1200
    // gives 2000 and a need of 5000 gives 5000.
    const size_t bytes = lists.instances.size() * sizeof(InstanceRecord);
    if (bytes > instanceCapacity_)
        instanceCapacity_ = std::max(bytes, instanceCapacity_ * 2);
    // Asking for fresh storage each time lets the driver keep the old contents for draws still in
    // flight instead of waiting for them. It also discards the previous lists' instances, so their
    // batches can no longer be drawn.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceCapacity_), nullptr,
                 GL_STREAM_DRAW);
    if (bytes)
        glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), lists.instances.data());
}

// OpenGL 3.3 has no base-instance draw, so the batch's start goes into the attribute pointers: a
// batch with first = 10 begins ten records into the buffer. Needs UploadInstances for the same
// lists and a program in use beforehand.
void SceneRenderer::DrawOne(const DrawBatch& b) {
    const Mesh& m = meshes_[static_cast<int>(b.mesh)];
    glBindVertexArray(m.vao);
    // glVertexAttribPointer records whichever buffer is bound at the call, so this bind must
    // precede the loop.
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    const size_t base = b.first * sizeof(InstanceRecord);
    for (GLuint a = 0; a < 4; ++a)
        glVertexAttribPointer(2 + a, 4, GL_FLOAT, GL_FALSE, sizeof(InstanceRecord),
                              reinterpret_cast<void*>(base + a * sizeof(Vec4)));
    glDrawElementsInstanced(GL_TRIANGLES, m.indexCount, GL_UNSIGNED_SHORT, nullptr,
                            static_cast<GLsizei>(b.count));
    ++drawCalls_;
}

void SceneRenderer::DrawPicture(const DrawLists& lists, const ViewSetup& view, int x, int y, int w,
                                int h) {
    // An empty rectangle or a list without solid batches returns before any GL state changes.
    if (w <= 0 || h <= 0 || lists.solidBatches == 0)
        return;
    glViewport(x, y, w, h);
    // glClear ignores the viewport but obeys the scissor, so only this rectangle loses its depth.
    // Colour is not cleared, which keeps what was already drawn there as the background.
    glEnable(GL_SCISSOR_TEST);
    glScissor(x, y, w, h);
    glClear(GL_DEPTH_BUFFER_BIT);
    SetSolidState();
    UploadInstances(lists);
    // A black sun colour counts as no sun and selects the fallback light.
    const bool sun = lists.sunColor != Vec3{0, 0, 0};
    const Mat4 viewProj = view.projection * view.view;
    glUseProgram(lit_.id());
    glUniformMatrix4fv(lit_.Uniform("uViewProj"), 1, GL_FALSE, glm::value_ptr(viewProj));
    Uniform(lit_, "uSunDir", sun ? lists.sunDirection : glm::normalize(Vec3{0.5f, -0.7f, -0.5f}));
    Uniform(lit_, "uSunColor", sun ? lists.sunColor : Vec3{1, 1, 1});
    Uniform(lit_, "uEye", view.position);
    Uniform(lit_, "uFogColor", Vec3{0, 0, 0});
    // Fog starting at 100000 units leaves the model unfogged; the shader has no switch for it.
    glUniform2f(lit_.Uniform("uFog"), 1e5f, 2e5f);
    // Uniforms outlive a draw, so without this the scene's point lights would light the picture as
    // well.
    glUniform1i(lit_.Uniform("uPointCount"), 0);
    for (uint32_t i = 0; i < lists.solidBatches; ++i)
        if (lists.batches[i].count)
            DrawOne(lists.batches[i]);
    // A scissor left on would clip later clears and drawing to this rectangle. Blending and the
    // viewport are not restored.
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glBindVertexArray(0);
}

// The caller picks the blend function and sets up the sprite program first; this only uploads and
// draws, and an empty list costs no draw call.
void SceneRenderer::DrawSprites(const std::vector<SpriteRecord>& sprites, bool) {
    if (sprites.empty())
        return;
    glBindVertexArray(quadVao_);
    glBindBuffer(GL_ARRAY_BUFFER, pointVbo_);
    const size_t bytes = sprites.size() * sizeof(SpriteRecord);
    if (bytes > pointCapacity_)
        pointCapacity_ = std::max(bytes, pointCapacity_ * 2);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(pointCapacity_), nullptr, GL_STREAM_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), sprites.data());
    // Six corners per instance, one instance per sprite.
    glDrawArraysInstanced(GL_TRIANGLES, 0, 6, static_cast<GLsizei>(sprites.size()));
    ++drawCalls_;
}

}  // namespace horde
