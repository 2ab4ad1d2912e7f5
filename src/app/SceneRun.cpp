#include "SceneRun.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "CheckCommand.h"
#include "GameSession.h"
#include "platform/content/JsonReader.h"
#include "platform/ui/Ui.h"

namespace horde {

// Splits at the first ':' and then at the first '.' after it: "/Level/Horde:Foo.bar" gives
// "/Level/Horde", "Foo" and "bar". Further dots stay in the field. On success a field always comes
// with a component, so callers that need both test only the field.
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
    // A separator promises a part after it: "/A:" and "/A:Foo." are refused, while "/A" and
    // "/A:Foo" pass.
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
    // Text that is not JSON is taken as a plain string, which lets LEVEL_START be typed without
    // quotes. Other parse errors mean the text was JSON but not acceptable, so they are reported
    // rather than hidden in a string.
    if (e.kind == JsonParseError::Kind::Syntax) {
        out = Json(text);
        return true;
    }
    // The value can be anything in size: quote only its start.
    error = TextExcerpt(text) + ": " + e.message;
    return false;
}

namespace {

// Filled from left to right, so a field implies a component and a component implies an object. The
// pointers are raw: look the path up again after a frame rather than keep them.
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
    // The type is looked up before the object's component, so a misspelt type name gets a
    // different message from an object that merely lacks that component.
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
    Json out{{"name", o.name()},
             {"tag", o.tag()},
             {"active", o.activeInHierarchy()},
             {"position", {p.x, p.y, p.z}},
             {"rotation", Codec<Vec3>::Write(o.transform().eulerAngles())},
             {"localScale", Codec<Vec3>::Write(o.transform().localScale)},
             {"components", comps}};
    // A widget as a player sees it: shown or not, its text, where it is on the canvas.
    if (const Widget* w = o.GetComponent<Widget>()) {
        // An active widget reports its stored rectangle, which RunScene refreshes with Layout
        // before an object dump. For an inactive one the rectangle is computed here.
        const Rect r = w->isActiveAndEnabled() ? w->worldRect() : w->ComputeWorldRect();
        Json widget{{"active", w->isActiveAndEnabled()},
                    {"visible", w->visible()},
                    {"interactive", w->interactive},
                    {"rect", {r.x, r.y, r.w, r.h}}};
        // What it shows, or will show once shown (a hidden label reads its key when enabled).
        if (const Label* l = o.GetComponent<Label>())
            widget["text"] = l->key.empty() ? l->text : Localization::Get(l->key);
        out["widget"] = std::move(widget);
    }
    return out;
}

// A component whose type is not registered gives an empty object, not an error.
Json DumpComponent(const Component& c) {
    Json out = Json::object();
    if (const ComponentType* type = ComponentRegistry::Get().Find(c.typeName()))
        for (const FieldInfo& f : type->fields)
            out[f.name] = f.get(c);
    return out;
}

// The most exact part that was located decides the form: a field gives its bare value, a component
// an object of its fields, and an object alone its summary. The stop condition has to name a
// field, so it compares bare values.
Json Dump(const Located& l) {
    if (l.field)
        return l.field->get(*l.component);
    if (l.component)
        return DumpComponent(*l.component);
    return DumpObject(*l.object);
}

// The checks that content loading runs on a component's designer values.
ContentErrors Problems(const Component& c, const ContentLibrary& lib) {
    // All validators run and their errors are gathered, so that RunScene can compare the lists
    // from before and after the sets.
    ContentErrors errors;
    if (const ComponentType* type = ComponentRegistry::Get().Find(c.typeName())) {
        const CompileContext ctx{&lib, "--set", "", &errors};
        for (const auto& check : type->validators)
            check(c, ctx);
    }
    return errors;
}

// "X,Y@T" or "PATH@T": the part before the last '@' and the time after it; false when malformed.
bool SplitAt(const std::string& text, std::string& what, float& time) {
    const size_t at = text.rfind('@');
    if (at == std::string::npos || at == 0)
        return false;
    char* end = nullptr;
    time = std::strtof(text.c_str() + at + 1, &end);
    what = text.substr(0, at);
    // The end pointer has to move past '@' and reach the end of the text, which refuses "/A@" and
    // "/A@2s". strtof also reads "nan" and "inf", hence the finite test.
    return end && end != text.c_str() + at + 1 && !*end && std::isfinite(time) && time >= 0;
}

}  // namespace

// The checks run from the plainest cause to the least obvious, so the text returned is the most
// direct reason. No press is sent unless all of them pass.
std::string ClickWidget(Scene& scene, const std::string& path) {
    Object* o = scene.FindByPath(path);
    if (!o)
        return "no object at " + path;
    Widget* w = o->GetComponent<Widget>();
    if (!w)
        return path + " is no widget";
    UiSystem& ui = scene.GetSystem<UiSystem>();
    // Layout comes first because both the centre and the hit test depend on current rectangles.
    ui.Layout();
    if (!w->visible())
        return path + " is hidden";
    if (!w->interactive)
        return path + " takes no presses";
    if (const PopupList* open = ui.openPopup())
        return "the open list " + open->gameObject().Path() + " takes the press before " + path;
    const Vec2 centre = w->worldRect().center();
    // The widget has to be the one hit at its own centre. If another widget is hit there, the
    // press would go to that one, so it is named and nothing is pressed.
    if (Widget* hit = ui.HitTest(centre); hit != w)
        return hit ? path + " is covered by " + hit->gameObject().Path()
                   : path + " is out of the pointer's reach";
    ui.PointerDown(centre);
    ui.PointerUp(centre);
    return {};
}

namespace {

// Strict UTF-8: no overlong forms, no surrogates, nothing past U+10FFFF. The texts of the
// arguments end up in the dumped JSON, which holds nothing else.
bool IsUtf8(std::string_view s) {
    size_t i = 0;
    while (i < s.size()) {
        const auto c = static_cast<unsigned char>(s[i]);
        size_t n = 0;
        uint32_t cp = 0, min = 0;
        if (c < 0x80) {
            ++i;
            continue;
        } else if ((c & 0xE0) == 0xC0) {
            n = 1, cp = c & 0x1F, min = 0x80;
        } else if ((c & 0xF0) == 0xE0) {
            n = 2, cp = c & 0x0F, min = 0x800;
        } else if ((c & 0xF8) == 0xF0) {
            n = 3, cp = c & 0x07, min = 0x10000;
        } else {
            return false;
        }
        for (size_t k = 1; k <= n; ++k) {
            if (i + k >= s.size())
                return false;
            const auto d = static_cast<unsigned char>(s[i + k]);
            if ((d & 0xC0) != 0x80)
                return false;
            cp = (cp << 6) | (d & 0x3F);
        }
        if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
            return false;
        i += n + 1;
    }
    return true;
}

// A run's arguments, parsed before anything loads so that a typo costs nothing.
struct SetValue {
    FieldPath path;
    Json value;
};
struct ClickAt {
    std::string path;  // empty for a click by position
    Vec2 point{0, 0};
    float time;
    std::string given;
    bool done = false;
};
struct ParsedRun {
    std::vector<SetValue> sets;
    std::vector<ClickAt> clicks;  // by time
    FieldPath untilPath;
    Json untilValue;
    std::vector<FieldPath> dumps;
    int frames = 1;
};

// False with the message for exit code 2.
bool ParseRun(const SceneRunOptions& o, ParsedRun& run, std::string& message) {
    const auto refuse = [&](std::string m) {
        message = std::move(m);
        return false;
    };
    const std::pair<const char*, const std::vector<std::string>*> lists[] = {
        {"--set", &o.sets}, {"--click", &o.clicks}, {"--dump", &o.dumps}};
    for (const auto& [name, list] : lists)
        for (const std::string& a : *list)
            if (!IsUtf8(a))
                return refuse(std::string(name) + " " + TextExcerpt(a) + ": not UTF-8 text");
    if (!IsUtf8(o.until))
        return refuse("--until " + TextExcerpt(o.until) + ": not UTF-8 text");
    for (const std::string& s : o.sets) {
        const size_t eq = s.find('=');
        SetValue set;
        std::string error;
        if (eq == std::string::npos)
            return refuse("--set " + s + ": expected PATH:Component.field=VALUE");
        if (!ParseFieldPath(s.substr(0, eq), set.path, error))
            return refuse("--set " + error);
        if (set.path.field.empty())
            return refuse("--set " + s + ": expected PATH:Component.field=VALUE");
        if (!ParseValue(s.substr(eq + 1), set.value, error))
            return refuse("--set " + s.substr(0, eq) + "=" + error);
        run.sets.push_back(std::move(set));
    }
    for (const std::string& c : o.clicks) {
        ClickAt click;
        if (!SplitAt(c, click.path, click.time) || click.path.front() != '/')
            return refuse("--click " + c + ": expected PATH@SECONDS, like /Menu/Play@1.5");
        click.given = "--click " + c;
        run.clicks.push_back(std::move(click));
    }
    for (const std::string& p : o.pointers) {
        ClickAt click;
        std::string xy;
        char* end = nullptr;
        const size_t comma = SplitAt(p, xy, click.time) ? xy.find(',') : std::string::npos;
        if (comma != std::string::npos) {
            click.point.x = std::strtof(xy.c_str(), &end);
            const bool xOk = end == xy.c_str() + comma;
            click.point.y = std::strtof(xy.c_str() + comma + 1, &end);
            if (!xOk || *end || comma + 1 == xy.size() || !std::isfinite(click.point.x) ||
                !std::isfinite(click.point.y))
                click.time = -1;
        }
        if (comma == std::string::npos || click.time < 0)
            return refuse("--pointer " + p +
                          ": expected X,Y@SECONDS in canvas units, like 360,640@2");
        click.given = "--pointer " + p;
        run.clicks.push_back(std::move(click));
    }
    std::stable_sort(run.clicks.begin(), run.clicks.end(),
                     [](const ClickAt& a, const ClickAt& b) { return a.time < b.time; });
    if (!o.until.empty()) {
        const size_t eq = o.until.find("==");
        std::string error;
        if (eq == std::string::npos)
            return refuse("--until " + o.until + ": expected PATH:Component.field==VALUE");
        if (!ParseFieldPath(o.until.substr(0, eq), run.untilPath, error))
            return refuse("--until " + error);
        if (run.untilPath.field.empty())
            return refuse("--until " + o.until + ": expected PATH:Component.field==VALUE");
        if (!ParseValue(o.until.substr(eq + 2), run.untilValue, error))
            return refuse("--until " + o.until.substr(0, eq) + "==" + error);
    }
    for (const std::string& d : o.dumps) {
        FieldPath p;
        std::string error;
        if (!ParseFieldPath(d, p, error))
            return refuse("--dump " + error);
        run.dumps.push_back(p);
    }
    // Frames are counted in an int: a run longer than it can count is refused, never wrapped.
    if (o.seconds >= 0 || std::isnan(o.seconds)) {
        const double n = std::ceil(o.seconds / o.frameTime - 1e-4);
        if (!(n <= std::numeric_limits<int>::max()))
            return refuse(fmt::format("--seconds {}: expected 0 to {:.0f} seconds", o.seconds,
                                      std::numeric_limits<int>::max() * double{o.frameTime}));
        run.frames = static_cast<int>(n);
    }
    if (o.frames >= 0)
        run.frames = o.frames;
    // A click is made before a frame, at the time that frame starts: the last is at the
    // start of the last frame.
    const double last = (run.frames - 1) * double{o.frameTime} + 1e-6;
    for (const ClickAt& c : run.clicks)
        if (c.time > last)
            return refuse(
                fmt::format("{}: due after the run's end ({} frames, the last at {:.3f} s)",
                            c.given, run.frames, std::max(0.0, last - 1e-6)));
    return true;
}

// Applies the sets to the loaded scene and refuses names no scene can have; false with the
// message for exit code 2.
bool SetUp(Scene& scene, const ContentLibrary& lib, const SceneRunOptions& o, const ParsedRun& run,
           std::string& message) {
    // A set goes through the checks content goes through. Only what the sets broke counts: a
    // value the component's own start-up gave it is no fault of the command line.
    struct Touched {
        Ref<Component> component;
        std::string name;
        ContentErrors before;
    };
    std::vector<Touched> touched;
    for (const SetValue& s : run.sets) {
        Located l;
        std::string error;
        if (!Locate(scene, s.path, l, error)) {
            message = "--set: " + error;
            return false;
        }
        if (std::none_of(touched.begin(), touched.end(),
                         [&](const Touched& t) { return t.component.get() == l.component; }))
            touched.push_back({Ref<Component>(l.component), s.path.object + ":" + s.path.component,
                               Problems(*l.component, lib)});
        Json value = s.value;
        if (l.field->isReference && value.is_string())
            value = Json{{"ref", value}};
        ContentErrors errs;
        if (!ContentLibrary::ApplyField(*l.component, s.path.field, value, &lib, errs)) {
            message = "--set " + s.path.object + ":" + s.path.component + "." + s.path.field +
                      ": " + (errs.empty() ? "cannot be set" : errs.front().message);
            return false;
        }
    }
    for (const Touched& t : touched) {
        const Component* c = t.component.get();
        for (const ContentError& e : c ? Problems(*c, lib) : ContentErrors{})
            if (std::none_of(t.before.begin(), t.before.end(), [&](const ContentError& b) {
                    return b.pointer == e.pointer && b.message == e.message;
                })) {
                message = "--set " + t.name + (e.pointer.empty() ? "" : " " + e.pointer) + ": " +
                          e.message;
                return false;
            }
    }
    // Dumps and the stop condition name what the scenes of the run hold: they are looked up
    // when used, in the scene running then. A type name that no scene can have is refused now.
    for (size_t i = 0; i < run.dumps.size(); ++i)
        if (!run.dumps[i].component.empty() &&
            !ComponentRegistry::Get().Find(run.dumps[i].component)) {
            message = "--dump " + o.dumps[i] + ": unknown component type " + run.dumps[i].component;
            return false;
        }
    if (!run.untilPath.component.empty()) {
        const ComponentType* type = ComponentRegistry::Get().Find(run.untilPath.component);
        if (!type) {
            message = "--until: unknown component type " + run.untilPath.component;
            return false;
        }
        // A value the field cannot hold can never be met: refused as --set refuses it.
        const FieldInfo* field = type->FindField(run.untilPath.field);
        if (!field) {
            message = "--until: unknown field " + run.untilPath.field + " of " + type->name;
            return false;
        }
        Json value = run.untilValue;
        if (field->isReference && value.is_string())
            value = Json{{"ref", value}};
        ContentErrors errs;
        if (!field->compile(value, CompileContext{&lib, "--until", "", &errs}) || !errs.empty()) {
            message = "--until " + run.untilPath.object + ":" + type->name + "." + field->name +
                      ": " + (errs.empty() ? "cannot hold this value" : errs.front().message);
            return false;
        }
    }
    return true;
}

// The frames, with the clicks due before each and the stop condition after; false with the
// message for exit code 2, or for 1 (in result.exitCode) when a scene the run loads fails.
bool Loop(GameSession& session, const SceneRunOptions& o, ParsedRun& run, SceneRunResult& result,
          std::string& message) {
    bool untilLocated = false;
    std::string untilError;
    for (int f = 0; f < run.frames; ++f) {
        Scene& scene = session.scene();
        for (ClickAt& c : run.clicks) {
            if (c.done || Time::unscaledTime + 1e-6f < c.time)
                continue;
            c.done = true;
            if (c.path.empty()) {
                if (!scene.GetSystem<UiSystem>().ClickAt(c.point))
                    result.notes.push_back(fmt::format("{}: nothing there to press at {} s",
                                                       c.given, Time::unscaledTime));
                continue;
            }
            if (!scene.FindByPath(c.path)) {
                message = fmt::format("--click: no object at {} at {} s", c.path, c.time);
                return false;
            }
            if (std::string why = ClickWidget(scene, c.path); !why.empty())
                result.notes.push_back(c.given + ": " + why + ", nothing clicked");
        }
        session.Step(o.frameTime);
        ++result.framesRun;
        // A load the scripts asked for that fails leaves the run where it was: no run at all.
        if (const auto& failed = session.scene().failedLoadErrors(); !failed.empty()) {
            message = "the scene " + session.scene().failedLoadName() + " does not load:";
            for (const std::string& e : failed)
                message += "\n" + e;
            result.exitCode = 1;
            return false;
        }
        if (!o.until.empty()) {
            Located l;
            if (Locate(scene, run.untilPath, l, untilError)) {
                untilLocated = true;
                if (Dump(l) == run.untilValue) {
                    result.untilMet = true;
                    break;
                }
            }
        }
    }
    if (!o.until.empty() && !untilLocated) {
        message = "--until: " + untilError;
        return false;
    }
    for (const ClickAt& c : run.clicks)
        if (!c.done)
            result.notes.push_back(
                fmt::format("{}: not made, --until held at {:.3f} s", c.given, Time::unscaledTime));
    return true;
}

// What the dumps name, in the scene the run ended in; false with the message for exit code 2.
bool DumpState(Scene& scene, const SceneRunOptions& o, const ParsedRun& run, SceneRunResult& result,
               std::string& message) {
    result.sceneName = scene.activeSceneName();
    for (size_t i = 0; i < run.dumps.size(); ++i) {
        Located l;
        std::string error;
        if (!Locate(scene, run.dumps[i], l, error)) {
            message = "--dump " + o.dumps[i] + ": " + error + " (in " + result.sceneName + ")";
            return false;
        }
        if (l.object && !l.component)
            scene.GetSystem<UiSystem>().Layout();  // a widget's rectangle as of now
        result.dump[o.dumps[i]] = Dump(l);
    }
    return true;
}

}  // namespace

SceneRunResult RunScene(const SceneRunOptions& o) {
    SceneRunResult result;
    const auto fail = [&](int code, std::string message) {
        result.exitCode = code;
        result.error = std::move(message);
        return result;
    };
    ParsedRun run;
    std::string message;
    if (!ParseRun(o, run, message))
        return fail(2, message);
    GameSession session({o.content, o.dataDir, o.seed, o.ads});
    std::vector<std::string> errors;
    if (!session.Load(o.scene, errors)) {
        std::string all;
        for (auto& e : errors)
            all += (all.empty() ? "" : "\n") + e;
        fail(1, all);
    } else if (!SetUp(session.scene(), session.library(), o, run, message) ||
               !Loop(session, o, run, result, message) ||
               !DumpState(session.scene(), o, run, result, message)) {
        fail(result.exitCode ? result.exitCode : 2, message);
    }
    result.saveFailure = session.saveFailure();
    return result;
}

}  // namespace horde
