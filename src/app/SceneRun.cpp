/*
 * Runs a scene for a counted number of frames and collects the state asked for. RunScene parses
 * its arguments, loads the scene and applies the sets; each frame then fires the clicks that are
 * due, steps the scene and tests the stop condition, and the dumps are read at the end. Paths stay
 * text in a FieldPath until Locate resolves them in the scene running at that moment, because a
 * scene load can change what they name. Failures come back as an exit code and a message, while a
 * widget or point that takes no press leaves only a note.
 */
#include "SceneRun.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "CheckCommand.h"
#include "Paths.h"
#include "Types.h"
#include "platform/content/JsonReader.h"
#include "platform/input/InputSystem.h"
#include "platform/services/Ads.h"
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

// Lets RunScene write `return fail(2, ...)`. It fills in the run's own result, so notes and the
// frame count gathered so far are returned with the error.
struct Fail {
    SceneRunResult& r;
    SceneRunResult& operator()(int code, std::string message) {
        r.exitCode = code;
        r.error = std::move(message);
        return r;
    }
};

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

SceneRunResult RunScene(const SceneRunOptions& o) {
    SceneRunResult result;
    Fail fail{result};
    // Each run starts like a fresh process: no run-wide object or static survives a previous run.
    ProcessState::ResetAll();
    // Types, data folder, seed and ads policy are set after the reset, which could otherwise undo
    // them.
    RegisterAllTypes();
    UseDataDir(o.dataDir);
    Random::InitState(o.seed);
    Ads::SetPolicy(o.ads);

    // Parse every argument before loading anything, so a typo costs nothing.
    struct Set {
        FieldPath path;
        Json value;
    };
    std::vector<Set> sets;
    for (const std::string& s : o.sets) {
        // The first '=' splits, so the value may contain more: "/A:Foo.bar=a=b" sets "a=b".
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
    // Widget clicks and pointer clicks share one type and one list, so that they fire in a single
    // order of time.
    struct ClickAt {
        std::string path;  // empty for a click by position
        Vec2 point{0, 0};
        float time;
        std::string given;
        bool done = false;
    };
    std::vector<ClickAt> clicks;
    for (const std::string& c : o.clicks) {
        ClickAt click;
        // SplitAt succeeds only with something before the '@', so front() has a character to read.
        if (!SplitAt(c, click.path, click.time) || click.path.front() != '/')
            return fail(2, "--click " + c + ": expected PATH@SECONDS, like /Menu/Play@1.5");
        click.given = "--click " + c;
        clicks.push_back(std::move(click));
    }
    for (const std::string& p : o.pointers) {
        ClickAt click;
        std::string xy;
        char* end = nullptr;
        const size_t comma = SplitAt(p, xy, click.time) ? xy.find(',') : std::string::npos;
        if (comma != std::string::npos) {
            // For "360,640@2" the first number has to end exactly at the comma and the second at
            // the end of the text.
            click.point.x = std::strtof(xy.c_str(), &end);
            const bool xOk = end == xy.c_str() + comma;
            click.point.y = std::strtof(xy.c_str() + comma + 1, &end);
            // An empty Y leaves strtof at the end of the text just as a good number does, so it is
            // tested separately. A bad point is marked with time -1, which SplitAt never accepts,
            // and the test below reports it.
            if (!xOk || *end || comma + 1 == xy.size() || !std::isfinite(click.point.x) ||
                !std::isfinite(click.point.y))
                click.time = -1;
        }
        if (comma == std::string::npos || click.time < 0)
            return fail(
                2, "--pointer " + p + ": expected X,Y@SECONDS in canvas units, like 360,640@2");
        click.given = "--pointer " + p;
        clicks.push_back(std::move(click));
    }
    // The sort is stable: clicks with equal times keep the order given, widget clicks before
    // pointer clicks.
    std::stable_sort(clicks.begin(), clicks.end(),
                     [](const ClickAt& a, const ClickAt& b) { return a.time < b.time; });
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
    // NaN fails the first comparison, so it is let in by name to be refused below instead of
    // passing as "not given".
    if (o.seconds >= 0 || std::isnan(o.seconds)) {
        // Rounds up to whole frames. The small slack absorbs float error in the division: a
        // quotient of 30.00001 gives 30 frames, not 31. Zero seconds gives zero frames.
        const double n = std::ceil(o.seconds / o.frameTime - 1e-4);
        // Written as a negated comparison so that NaN is refused along with infinity and counts
        // that are too large.
        if (!(n <= std::numeric_limits<int>::max()))
            return fail(2, fmt::format("--seconds {}: expected 0 to {:.0f} seconds", o.seconds,
                                       std::numeric_limits<int>::max() * double{o.frameTime}));
        frames = static_cast<int>(n);
    }
    if (o.frames >= 0)
        frames = o.frames;

    // Declared before the scene, so it is destroyed after it; the scene loads through a source
    // taken from this library.
    ContentLibrary lib(o.content);
    ContentErrors textErrors;  // a broken language file is horde check's to report
    Localization::Load(lib, textErrors);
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
        // The problems are recorded once per component, before its first set. A second set on the
        // same component must not renew the list, or errors caused by the first would look as if
        // they had been there already.
        if (std::none_of(touched.begin(), touched.end(),
                         [&](const Touched& t) { return t.component.get() == l.component; }))
            touched.push_back({Ref<Component>(l.component), s.path.object + ":" + s.path.component,
                               Problems(*l.component, lib)});
        Json value = s.value;
        // A reference field takes an object with a "ref" key, so a plain string is wrapped:
        // /Level/Horde becomes {"ref": "/Level/Horde"}.
        if (l.field->isReference && value.is_string())
            value = Json{{"ref", value}};
        ContentErrors errs;
        if (!ContentLibrary::ApplyField(*l.component, s.path.field, value, &lib, errs))
            return fail(2, "--set " + s.path.object + ":" + s.path.component + "." + s.path.field +
                               ": " + (errs.empty() ? "cannot be set" : errs.front().message));
    }
    // Checked only after all sets are applied, so fields that are valid only together can be given
    // in any order. An error counts when no earlier one has the same pointer and message.
    for (const Touched& t : touched) {
        const Component* c = t.component.get();
        for (const ContentError& e : c ? Problems(*c, lib) : ContentErrors{})
            if (std::none_of(t.before.begin(), t.before.end(), [&](const ContentError& b) {
                    return b.pointer == e.pointer && b.message == e.message;
                }))
                return fail(2, "--set " + t.name + (e.pointer.empty() ? "" : " " + e.pointer) +
                                   ": " + e.message);
    }
    // Dumps and the stop condition name what the scenes of the run hold: they are looked up
    // when used, in the scene running then. A type name that no scene can have is refused now.
    for (size_t i = 0; i < dumps.size(); ++i)
        if (!dumps[i].component.empty() && !ComponentRegistry::Get().Find(dumps[i].component))
            return fail(2,
                        "--dump " + o.dumps[i] + ": unknown component type " + dumps[i].component);
    if (!untilPath.component.empty() && !ComponentRegistry::Get().Find(untilPath.component))
        return fail(2, "--until: unknown component type " + untilPath.component);
    bool untilLocated = false;
    std::string untilError;

    for (int f = 0; f < frames; ++f) {
        for (ClickAt& c : clicks) {
            // The clock is a sum of float steps and can fall a hair short of the time asked for;
            // the slack keeps such a click from slipping to the next frame.
            if (c.done || Time::unscaledTime + 1e-6f < c.time)
                continue;
            c.done = true;
            if (c.path.empty()) {
                if (!scene.GetSystem<UiSystem>().ClickAt(c.point))
                    result.notes.push_back(fmt::format("{}: nothing there to press at {} s",
                                                       c.given, Time::unscaledTime));
                continue;
            }
            // A missing object ends the run with code 2, whereas a widget that exists but cannot
            // be pressed only adds a note.
            if (!scene.FindByPath(c.path))
                return fail(2, fmt::format("--click: no object at {} at {} s", c.path, c.time));
            if (std::string why = ClickWidget(scene, c.path); !why.empty())
                result.notes.push_back(c.given + ": " + why + ", nothing clicked");
        }
        scene.Frame(o.frameTime);
        ++result.framesRun;
        if (!o.until.empty()) {
            Located l;
            // Failing to locate the path is not fatal here, since a later frame or scene may bring
            // the object. The last reason is kept in case it never appears.
            if (Locate(scene, untilPath, l, untilError)) {
                untilLocated = true;
                if (Dump(l) == untilValue) {
                    result.untilMet = true;
                    break;
                }
            }
        }
    }
    // An error only if the path was not found after any frame. A path that was found but never
    // held the value is a normal run with untilMet false.
    if (!o.until.empty() && !untilLocated)
        return fail(2, "--until: " + untilError);

    result.sceneName = scene.activeSceneName();
    for (size_t i = 0; i < dumps.size(); ++i) {
        Located l;
        std::string error;
        if (!Locate(scene, dumps[i], l, error))
            return fail(2,
                        "--dump " + o.dumps[i] + ": " + error + " (in " + result.sceneName + ")");
        // Only an object dump prints a widget's rectangle, so only that form needs a fresh layout.
        if (l.object && !l.component)
            scene.GetSystem<UiSystem>().Layout();  // a widget's rectangle as of now
        // The key is the argument as typed, so giving the same dump twice yields one entry.
        result.dump[o.dumps[i]] = Dump(l);
    }
    return result;
}

}  // namespace horde
