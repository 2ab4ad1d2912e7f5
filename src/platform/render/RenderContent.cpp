/*
 * Converts materials and particle bursts between JSON and their C++ values. Compile checks the
 * whole value, reports each problem at its own path through the CompileContext, and returns a
 * setter only when everything was accepted; a null setter means failure. Write goes the other way
 * and produces the object form that Compile reads.
 */
#include "RenderContent.h"

#include "Camera.h"
#include "Light.h"
#include "MeshRenderer.h"
#include "platform/content/Excerpt.h"

namespace horde {
namespace {

bool ReadColor(const Json& j, Color& out, const CompileContext& ctx) {
    // Hands over the address of `r` as the start of a float array, so Color's channels must lie
    // next to each other in order. Three or four numbers are accepted, which makes alpha the
    // optional one.
    return ReadFloats(j, &out.r, 3, 4, ctx);
}

Json WriteColor(const Color& c) {
    return Codec<Color>::Write(c);
}

bool ReadMaterial(const Json& j, Material& m, const CompileContext& ctx) {
    // Shorthand: a bare array such as [1, 0, 0] is a whole material with that main colour and
    // defaults for the rest.
    if (j.is_array())
        return ReadColor(j, m.color, ctx);
    if (!j.is_object()) {
        ctx.Error("expected a material (an object or a colour), got " + JsonTypeName(j));
        return false;
    }
    // Errors only clear this flag and the loop goes on, so one pass reports the problems of every
    // field.
    bool ok = true;
    for (const auto& [key, value] : j.items()) {
        const CompileContext at = ctx.At(key);
        if (key == "name") {
            if (value.is_string())
                m.name = value.get<std::string>();
            else
                at.Error("expected a string, got " + JsonTypeName(value)), ok = false;
        } else if (key == "color") {
            // ReadColor stands before `&& ok` so that it still runs, and reports, after an earlier
            // field has failed.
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
                // Looks in `j` itself, so the clash is found whichever key comes first. "_Color"
                // on its own is fine: SetColor stores it as the main colour.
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

}  // namespace

Setter<std::shared_ptr<Material>> Codec<std::shared_ptr<Material>>::Compile(
    const Json& j, const CompileContext& ctx) {
    // JSON null is a valid value: it compiles to a setter that assigns an empty pointer, unlike
    // the null setter returned on failure.
    if (j.is_null())
        return AssignSetter(std::shared_ptr<Material>());
    // The Material is made once per compiled value and the setter holds the pointer, which is how
    // renderers built from the same content come to share it.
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
    // The main colour is written even at its default, whereas an empty name or an empty colour
    // list is left out. As colors() does not contain "_Color", reading the result back cannot
    // report the colour as given twice.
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
    // Missing keys keep their defaults, so {"count": 20} is a burst of 20 at the start of the
    // cycle.
    ParticleBurst b;
    bool ok = true;
    for (const auto& [key, value] : j.items()) {
        const CompileContext at = ctx.At(key);
        if (key == "time") {
            float seconds = 0;
            if (!value.is_number())
                at.Error("expected seconds of 0 or more, got " + JsonTypeName(value)), ok = false;
            else if (!ReadFloat(value, seconds, at))
                ok = false;
            else if (seconds < 0)
                at.Error("expected seconds of 0 or more, got " + Excerpt(value)), ok = false;
            else
                b.time = seconds;
        } else if (key == "count") {
            // Accepts only JSON integers, so 10.5 is an error. The range is tested as long long
            // before narrowing to int: 3000000000 is refused here rather than wrapped.
            if (value.is_number_integer() && value.get<long long>() >= 0 &&
                value.get<long long>() <= 1'000'000)
                b.count = value.get<int>();
            else
                at.Error("expected a whole number of particles of 0 or more, got " +
                         Excerpt(value)),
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

}  // namespace horde
