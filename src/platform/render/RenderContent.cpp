#include "RenderContent.h"

#include "Camera.h"
#include "Light.h"
#include "MeshRenderer.h"

namespace horde {
namespace {

bool ReadColor(const Json& j, Color& out, const CompileContext& ctx) {
    return ReadFloats(j, &out.r, 3, 4, ctx);
}

Json WriteColor(const Color& c) {
    return Codec<Color>::Write(c);
}

bool ReadMaterial(const Json& j, Material& m, const CompileContext& ctx) {
    if (j.is_array())
        return ReadColor(j, m.color, ctx);
    if (!j.is_object()) {
        ctx.Error("expected a material (an object or a colour), got " + JsonTypeName(j));
        return false;
    }
    bool ok = true;
    for (const auto& [key, value] : j.items()) {
        const CompileContext at = ctx.At(key);
        if (key == "name") {
            if (value.is_string())
                m.name = value.get<std::string>();
            else
                at.Error("expected a string, got " + JsonTypeName(value)), ok = false;
        } else if (key == "color") {
            ok = ReadColor(value, m.color, at) && ok;
        } else if (key == "enableInstancing") {
            if (value.is_boolean())
                m.enableInstancing = value.get<bool>();
            else
                at.Error("expected true or false, got " + JsonTypeName(value)), ok = false;
        } else if (key == "colors") {
            if (!value.is_object()) {
                at.Error("expected an object of named colours, got " + JsonTypeName(value));
                ok = false;
                continue;
            }
            for (const auto& [property, colour] : value.items()) {
                const CompileContext pat = at.At(property);
                if (property == Material::kMainColor && j.contains("color")) {
                    pat.Error("the main colour is given twice (\"color\" and \"_Color\")");
                    ok = false;
                    continue;
                }
                Color c;
                if (ReadColor(colour, c, pat))
                    m.SetColor(property, c);
                else
                    ok = false;
            }
        } else {
            at.Error("unknown material field (name, color, colors, enableInstancing)");
            ok = false;
        }
    }
    return ok;
}

void NotNegative(float v, const char* field, const CompileContext& ctx) {
    if (v < 0)
        ctx.At(field).Error("must not be negative");
}

}  // namespace

Setter<std::shared_ptr<Material>> Codec<std::shared_ptr<Material>>::Compile(
    const Json& j, const CompileContext& ctx) {
    if (j.is_null())
        return AssignSetter(std::shared_ptr<Material>());
    auto m = std::make_shared<Material>();
    if (!ReadMaterial(j, *m, ctx))
        return nullptr;
    return AssignSetter(std::move(m));
}

Json Codec<std::shared_ptr<Material>>::Write(const std::shared_ptr<Material>& v) {
    if (!v)
        return nullptr;
    Json out = Json::object();
    if (!v->name.empty())
        out["name"] = v->name;
    out["color"] = WriteColor(v->color);
    if (!v->colors().empty()) {
        Json colors = Json::object();
        for (const auto& [n, c] : v->colors())
            colors[n] = WriteColor(c);
        out["colors"] = std::move(colors);
    }
    out["enableInstancing"] = v->enableInstancing;
    return out;
}

Setter<ParticleBurst> Codec<ParticleBurst>::Compile(const Json& j, const CompileContext& ctx) {
    if (!j.is_object())
        return ctx.Error("expected a burst {\"time\": seconds, \"count\": n}, got " +
                         JsonTypeName(j)),
               nullptr;
    ParticleBurst b;
    bool ok = true;
    for (const auto& [key, value] : j.items()) {
        const CompileContext at = ctx.At(key);
        if (key == "time") {
            if (value.is_number() && value.get<float>() >= 0)
                b.time = value.get<float>();
            else
                at.Error("expected seconds of 0 or more, got " + value.dump()), ok = false;
        } else if (key == "count") {
            if (value.is_number_integer() && value.get<long long>() >= 0 &&
                value.get<long long>() <= 1'000'000)
                b.count = value.get<int>();
            else
                at.Error("expected a whole number of particles of 0 or more, got " + value.dump()),
                    ok = false;
        } else {
            at.Error("unknown burst field (time, count)");
            ok = false;
        }
    }
    if (!ok)
        return nullptr;
    return AssignSetter(b);
}

Json Codec<ParticleBurst>::Write(const ParticleBurst& v) {
    return Json{{"time", v.time}, {"count", v.count}};
}

void RegisterRenderTypes() {
    auto& r = ComponentRegistry::Get();
    r.RegisterEnum<PrimitiveMesh>("PrimitiveMesh", {{"Cube", PrimitiveMesh::Cube},
                                                    {"Sphere", PrimitiveMesh::Sphere},
                                                    {"Capsule", PrimitiveMesh::Capsule},
                                                    {"Cylinder", PrimitiveMesh::Cylinder},
                                                    {"Plane", PrimitiveMesh::Plane},
                                                    {"Quad", PrimitiveMesh::Quad}});
    r.RegisterEnum<LightType>("LightType", {{"Directional", LightType::Directional},
                                            {"Point", LightType::Point},
                                            {"Spot", LightType::Spot}});
    r.RegisterEnum<ParticleShape>(
        "ParticleShape", {{"Sphere", ParticleShape::Sphere}, {"Cone", ParticleShape::Cone}});

    // The designer's "material" is the shared one: every copy of a template draws with it.
    r.Register<MeshRenderer>("MeshRenderer")
        .Field("mesh", &MeshRenderer::mesh)
        .Field("material", &MeshRenderer::sharedMaterial);

    r.Register<Light>("Light")
        .Field("lightType", &Light::lightType)
        .Field("color", &Light::color)
        .Field("intensity", &Light::intensity)
        .Field("range", &Light::range)
        .Field("spotAngle", &Light::spotAngle)
        .Validate([](const Light& l, const CompileContext& ctx) {
            NotNegative(l.intensity, "intensity", ctx);
            NotNegative(l.range, "range", ctx);
            if (!(l.spotAngle > 0 && l.spotAngle < 180))
                ctx.At("spotAngle").Error("must be between 0 and 180 degrees");
        });

    r.Register<Camera>("Camera")
        .Field("fieldOfView", &Camera::fieldOfView)
        .Field("nearClipPlane", &Camera::nearClipPlane)
        .Field("farClipPlane", &Camera::farClipPlane)
        .Field("backgroundColor", &Camera::backgroundColor)
        .Validate([](const Camera& c, const CompileContext& ctx) {
            if (!(c.fieldOfView > 0 && c.fieldOfView < 180))
                ctx.At("fieldOfView").Error("must be between 0 and 180 degrees");
            if (!(c.nearClipPlane > 0))
                ctx.At("nearClipPlane").Error("must be above 0");
            if (!(c.farClipPlane > c.nearClipPlane))
                ctx.At("farClipPlane").Error("must be beyond nearClipPlane");
        });

    r.Register<ParticleSystem>("ParticleSystem")
        .Field("playOnAwake", &ParticleSystem::playOnAwake)
        .Field("looping", &ParticleSystem::looping)
        .Field("duration", &ParticleSystem::duration)
        .Field("emissionEnabled", &ParticleSystem::emissionEnabled)
        .Field("rateOverTime", &ParticleSystem::rateOverTime)
        .Field("bursts", &ParticleSystem::bursts)
        .Field("startLifetime", &ParticleSystem::startLifetime)
        .Field("startSpeed", &ParticleSystem::startSpeed)
        .Field("startSize", &ParticleSystem::startSize)
        .Field("startColor", &ParticleSystem::startColor)
        .Field("gravityModifier", &ParticleSystem::gravityModifier)
        .Field("shape", &ParticleSystem::shape)
        .Field("shapeAngle", &ParticleSystem::shapeAngle)
        .Field("maxParticles", &ParticleSystem::maxParticles)
        .Field("randomSeed", &ParticleSystem::randomSeed)
        .Validate([](const ParticleSystem& p, const CompileContext& ctx) {
            if (!(p.duration > 0))
                ctx.At("duration").Error("must be above 0");
            if (!(p.startLifetime > 0))
                ctx.At("startLifetime").Error("must be above 0");
            NotNegative(p.rateOverTime, "rateOverTime", ctx);
            NotNegative(p.startSize, "startSize", ctx);
            if (p.maxParticles < 0)
                ctx.At("maxParticles").Error("must not be negative");
            if (!(p.shapeAngle >= 0 && p.shapeAngle <= 180))
                ctx.At("shapeAngle").Error("must be between 0 and 180 degrees");
            for (size_t i = 0; i < p.bursts.size(); ++i)
                if (p.bursts[i].time >= p.duration)
                    ctx.At("bursts").At(i).At("time").Error(
                        "is not inside the cycle (duration), so it never fires");
        });
}

}  // namespace horde
