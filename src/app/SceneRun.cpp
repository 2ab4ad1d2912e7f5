#include "SceneRun.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "Paths.h"
#include "Types.h"
#include "platform/content/JsonReader.h"
#include "platform/input/InputSystem.h"

namespace horde {

bool ParseFieldPath(const std::string& text, FieldPath& out, std::string& error) {
    out = {};
    const size_t colon = text.find(':');
    out.object = text.substr(0, colon);
    if (out.object.empty() || out.object.front() != '/') {
        error = "\"" + text + "\": an object path starts at the scene root, like /Level/Horde";
        return false;
    }
    if (colon == std::string::npos)
        return true;
    const std::string rest = text.substr(colon + 1);
    const size_t dot = rest.find('.');
    out.component = rest.substr(0, dot);
    if (dot != std::string::npos)
        out.field = rest.substr(dot + 1);
    if (out.component.empty() || (dot != std::string::npos && out.field.empty())) {
        error = "\"" + text + "\": expected PATH:Component.field";
        return false;
    }
    return true;
}

bool ParseValue(const std::string& text, Json& out, std::string& error) {
    JsonParseError e;
    if (auto j = ParseJson(text, e)) {
        out = std::move(*j);
        return true;
    }
    if (e.kind == JsonParseError::Kind::Syntax) {
        out = Json(text);
        return true;
    }
    // The value can be anything in size: quote only its start.
    error = TextExcerpt(text) + ": " + e.message;
    return false;
}

namespace {

struct Located {
    Object* object = nullptr;
    Component* component = nullptr;
    const FieldInfo* field = nullptr;
};

// Finds what a path names in the running scene; the error says which part is unknown.
bool Locate(Scene& scene, const FieldPath& p, Located& out, std::string& error) {
    out = {};
    out.object = scene.FindByPath(p.object);
    if (!out.object) {
        error = "no object at " + p.object;
        return false;
    }
    if (p.component.empty())
        return true;
    const ComponentType* type = ComponentRegistry::Get().Find(p.component);
    if (!type) {
        error = "unknown component type " + p.component;
        return false;
    }
    out.component = out.object->GetComponentByTypeName(p.component);
    if (!out.component) {
        error = p.object + " has no " + p.component;
        return false;
    }
    if (p.field.empty())
        return true;
    out.field = type->FindField(p.field);
    if (!out.field) {
        error = "unknown field " + p.field + " of " + p.component;
        return false;
    }
    return true;
}

Json DumpObject(const Object& o) {
    Json comps = Json::array();
    for (auto& c : o.components())
        comps.push_back(c->typeName().empty() ? "(unregistered)" : c->typeName());
    const Vec3 p = o.transform().position();
    return Json{{"name", o.name()},
                {"tag", o.tag()},
                {"active", o.activeInHierarchy()},
                {"position", {p.x, p.y, p.z}},
                {"rotation", Codec<Vec3>::Write(o.transform().eulerAngles())},
                {"localScale", Codec<Vec3>::Write(o.transform().localScale)},
                {"components", comps}};
}

Json DumpComponent(const Component& c) {
    Json out = Json::object();
    if (const ComponentType* type = ComponentRegistry::Get().Find(c.typeName()))
        for (const FieldInfo& f : type->fields)
            out[f.name] = f.get(c);
    return out;
}

Json Dump(const Located& l) {
    if (l.field)
        return l.field->get(*l.component);
    if (l.component)
        return DumpComponent(*l.component);
    return DumpObject(*l.object);
}

// A click as a player's press and release on the object.
void Click(Object& o) {
    // Refs, not pointers: a handler may destroy its neighbours (or add components) mid-click.
    std::vector<Ref<Component>> refs;
    for (auto& c : o.components())
        refs.emplace_back(c.get());
    const auto send = [&](auto&& message) {
        for (auto& r : refs)
            if (auto* c = r.get(); c && c->isActiveAndEnabled())
                message(*c);
    };
    send([](Component& c) { c.OnPress(true); });
    send([](Component& c) { c.OnPress(false); });
    send([](Component& c) { c.OnClick(); });
}

// The checks that content loading runs on a component's designer values.
ContentErrors Problems(const Component& c, const ContentLibrary& lib) {
    ContentErrors errors;
    if (const ComponentType* type = ComponentRegistry::Get().Find(c.typeName())) {
        const CompileContext ctx{&lib, "--set", "", &errors};
        for (const auto& check : type->validators)
            check(c, ctx);
    }
    return errors;
}

struct Fail {
    SceneRunResult& r;
    SceneRunResult& operator()(int code, std::string message) {
        r.exitCode = code;
        r.error = std::move(message);
        return r;
    }
};

}  // namespace

SceneRunResult RunScene(const SceneRunOptions& o) {
    SceneRunResult result;
    Fail fail{result};
    // Each run starts like a fresh process: no run-wide object or static survives a previous run.
    ProcessState::ResetAll();
    RegisterAllTypes();
    UseDataDir(o.dataDir);
    Random::InitState(o.seed);

    // Parse every argument before loading anything, so a typo costs nothing.
    struct Set {
        FieldPath path;
        Json value;
    };
    std::vector<Set> sets;
    for (const std::string& s : o.sets) {
        const size_t eq = s.find('=');
        Set set;
        std::string error;
        if (eq == std::string::npos)
            return fail(2, "--set " + s + ": expected PATH:Component.field=VALUE");
        if (!ParseFieldPath(s.substr(0, eq), set.path, error))
            return fail(2, "--set " + error);
        if (set.path.field.empty())
            return fail(2, "--set " + s + ": expected PATH:Component.field=VALUE");
        if (!ParseValue(s.substr(eq + 1), set.value, error))
            return fail(2, "--set " + s.substr(0, eq) + "=" + error);
        sets.push_back(std::move(set));
    }
    struct ClickAt {
        std::string path;
        float time;
        bool done = false;
    };
    std::vector<ClickAt> clicks;
    for (const std::string& c : o.clicks) {
        const size_t at = c.rfind('@');
        char* end = nullptr;
        const float t = at == std::string::npos ? 0 : std::strtof(c.c_str() + at + 1, &end);
        if (at == std::string::npos || !end || *end || !std::isfinite(t) || t < 0 ||
            c.front() != '/')
            return fail(2, "--click " + c + ": expected PATH@SECONDS, like /Menu/Play@1.5");
        clicks.push_back({c.substr(0, at), t});
    }
    FieldPath untilPath;
    Json untilValue;
    if (!o.until.empty()) {
        const size_t eq = o.until.find("==");
        std::string error;
        if (eq == std::string::npos)
            return fail(2, "--until " + o.until + ": expected PATH:Component.field==VALUE");
        if (!ParseFieldPath(o.until.substr(0, eq), untilPath, error))
            return fail(2, "--until " + error);
        if (untilPath.field.empty())
            return fail(2, "--until " + o.until + ": expected PATH:Component.field==VALUE");
        if (!ParseValue(o.until.substr(eq + 2), untilValue, error))
            return fail(2, "--until " + o.until.substr(0, eq) + "==" + error);
    }
    std::vector<FieldPath> dumps;
    for (const std::string& d : o.dumps) {
        FieldPath p;
        std::string error;
        if (!ParseFieldPath(d, p, error))
            return fail(2, "--dump " + error);
        dumps.push_back(p);
    }

    // Frames are counted in an int: a run longer than it can count is refused, never wrapped.
    int frames = 1;
    if (o.seconds >= 0 || std::isnan(o.seconds)) {
        const double n = std::ceil(o.seconds / o.frameTime - 1e-4);
        if (!(n <= std::numeric_limits<int>::max()))
            return fail(2, fmt::format("--seconds {}: expected 0 to {:.0f} seconds", o.seconds,
                                       std::numeric_limits<int>::max() * double{o.frameTime}));
        frames = static_cast<int>(n);
    }
    if (o.frames >= 0)
        frames = o.frames;

    ContentLibrary lib(o.content);
    Scene scene;
    scene.SetSceneSource(lib.SceneSource());
    scene.GetSystem<InputSystem>();  // pointer and button edges advance every frame
    std::vector<std::string> errors;
    if (!scene.LoadNow(o.scene, &errors)) {
        std::string all;
        for (auto& e : errors)
            all += (all.empty() ? "" : "\n") + e;
        return fail(1, all.empty() ? "the scene " + o.scene + " does not load" : all);
    }

    // A set goes through the checks content goes through. Only what the sets broke counts: a
    // value the component's own start-up gave it is no fault of the command line.
    struct Touched {
        Ref<Component> component;
        std::string name;
        ContentErrors before;
    };
    std::vector<Touched> touched;
    for (const Set& s : sets) {
        Located l;
        std::string error;
        if (!Locate(scene, s.path, l, error))
            return fail(2, "--set: " + error);
        if (std::none_of(touched.begin(), touched.end(),
                         [&](const Touched& t) { return t.component.get() == l.component; }))
            touched.push_back({Ref<Component>(l.component), s.path.object + ":" + s.path.component,
                               Problems(*l.component, lib)});
        Json value = s.value;
        if (l.field->isReference && value.is_string())
            value = Json{{"ref", value}};
        ContentErrors errs;
        if (!ContentLibrary::ApplyField(*l.component, s.path.field, value, &lib, errs))
            return fail(2, "--set " + s.path.object + ":" + s.path.component + "." + s.path.field +
                               ": " + (errs.empty() ? "cannot be set" : errs.front().message));
    }
    for (const Touched& t : touched) {
        const Component* c = t.component.get();
        for (const ContentError& e : c ? Problems(*c, lib) : ContentErrors{})
            if (std::none_of(t.before.begin(), t.before.end(), [&](const ContentError& b) {
                    return b.pointer == e.pointer && b.message == e.message;
                }))
                return fail(2, "--set " + t.name + (e.pointer.empty() ? "" : " " + e.pointer) +
                                   ": " + e.message);
    }
    for (size_t i = 0; i < dumps.size(); ++i) {
        Located l;
        std::string error;
        if (!Locate(scene, dumps[i], l, error))
            return fail(2, "--dump " + o.dumps[i] + ": " + error);
    }
    if (!o.until.empty()) {
        Located l;
        std::string error;
        if (!Locate(scene, untilPath, l, error))
            return fail(2, "--until: " + error);
    }

    for (int f = 0; f < frames; ++f) {
        for (ClickAt& c : clicks) {
            if (c.done || Time::unscaledTime + 1e-6f < c.time)
                continue;
            c.done = true;
            Object* target = scene.FindByPath(c.path);
            if (!target)
                return fail(2, fmt::format("--click: no object at {} at {} s", c.path, c.time));
            Click(*target);
        }
        scene.Frame(o.frameTime);
        ++result.framesRun;
        if (!o.until.empty()) {
            Located l;
            std::string error;
            if (Locate(scene, untilPath, l, error) && Dump(l) == untilValue) {
                result.untilMet = true;
                break;
            }
        }
    }

    for (size_t i = 0; i < dumps.size(); ++i) {
        Located l;
        std::string error;
        result.dump[o.dumps[i]] = Locate(scene, dumps[i], l, error) ? Dump(l) : Json(nullptr);
    }
    return result;
}

}  // namespace horde
