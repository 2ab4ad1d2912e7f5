/*
 * Compiles clip JSON into an AnimationClip and reports mistakes through the CompileContext it is
 * handed. LoadAnimationClip finds and reads the file, then ParseAnimationClip checks length first,
 * because that value bounds the times ReadCurve and ReadEvent accept, followed by wrap, curves and
 * events. Each reader returns false after a failure, and the parser carries on with the remaining
 * sections so one load can report several mistakes. A clip comes out only if nothing failed; a
 * partly built one is dropped.
 */
#include "ClipLoader.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <limits>

#include <fmt/format.h>

#include "platform/content/Binding.h"
#include "platform/content/Excerpt.h"
#include "platform/content/Library.h"

namespace horde {
namespace {

// Compares without regard to case, so "Loop" and "loop" are the same word. The sizes must be
// compared first: std::equal walks b for as many characters as a has and would run past a shorter
// b.
bool SameWord(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               // tolower is undefined for negative values, which a plain char can hold for
               // non-ASCII bytes, hence the casts.
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

// Only keys the format knows: a misspelt "lenght" must not silently become the default.
bool KnownKeys(const Json& j, std::initializer_list<std::string_view> keys,
               const CompileContext& ctx) {
    bool ok = true;
    for (auto& [k, v] : j.items())
        if (std::find(keys.begin(), keys.end(), k) == keys.end()) {
            // The loop goes on after a hit, so every unknown key of the object is reported in one
            // go.
            ctx.At(k).Error("unknown key \"" + k + "\"");
            ok = false;
        }
    return ok;
}

// Accepts a path relative to the animated object. The returns use the comma operator: the error is
// reported first, then false is the result.
bool ReadPath(const Json& j, std::string& out, const CompileContext& ctx) {
    if (!j.is_string())
        return ctx.Error("expected a child path such as \"Body/ArmL\", got " + JsonTypeName(j)),
               false;
    out = j.get<std::string>();
    if (!out.empty() && out.front() == '/')
        return ctx.Error(Excerpt(j) +
                         ": a path below the animated object, not from the scene root"),
               false;
    // Visits the parts between slashes. For "Body/ArmL" (9 characters) it looks at 0 to 4, then 5
    // to 9, and stops at start 10. Whole parts are compared, so "Body/.." is refused while a name
    // such as "a..b" passes.
    for (size_t start = 0; start <= out.size();) {
        // find gives npos when no slash is left; min turns that into the end of the string, so the
        // last part is checked too.
        const size_t end = std::min(out.find('/', start), out.size());
        if (out.compare(start, end - start, "..") == 0)
            return ctx.Error(Excerpt(j) +
                             ": a clip animates only its object and what lies below it"),
                   false;
        start = end + 1;
    }
    return true;
}

// Sets out only on a match; a string that matches none of the names and a value that is no string
// both end in the error below.
bool ReadProperty(const Json& j, AnimatedProperty& out, const CompileContext& ctx) {
    static constexpr std::pair<std::string_view, AnimatedProperty> kNames[] = {
        {"position", AnimatedProperty::Position},
        {"rotation", AnimatedProperty::Rotation},
        {"scale", AnimatedProperty::Scale},
    };
    if (j.is_string())
        for (auto& [n, p] : kNames)
            if (SameWord(j.get<std::string>(), n)) {
                out = p;
                return true;
            }
    ctx.Error("expected \"position\", \"rotation\" or \"scale\", got " +
              (j.is_string() ? Excerpt(j) : JsonTypeName(j)));
    return false;
}

// Fills c from one curve object. On failure c may already hold some keys, so the caller must
// discard it.
bool ReadCurve(const Json& j, float length, AnimationCurve& c, const CompileContext& ctx) {
    if (!j.is_object())
        return ctx.Error("expected a curve {\"path\", \"property\", \"keys\"}, got " +
                         JsonTypeName(j)),
               false;
    bool ok = KnownKeys(j, {"path", "property", "keys"}, ctx);
    // An absent path keeps the curve's default, the animated object itself. The reader stands left
    // of && so that it still runs, and reports, when ok is already false.
    if (j.contains("path"))
        ok = ReadPath(j["path"], c.path, ctx.At("path")) && ok;
    if (!j.contains("property"))
        ok = false, ctx.Error("missing \"property\" (\"position\", \"rotation\" or \"scale\")");
    else
        ok = ReadProperty(j["property"], c.property, ctx.At("property")) && ok;
    // The keys cannot be read without a valid property, which decides below how their three
    // numbers are stored.
    if (!ok)
        return false;

    const CompileContext at = ctx.At("keys");
    if (!j.contains("keys"))
        return ctx.Error("missing \"keys\" ([[time, x, y, z], ...])"), false;
    const Json& keys = j["keys"];
    if (!keys.is_array() || keys.empty())
        return at.Error("expected at least one key [time, x, y, z], got " +
                        (keys.is_array() ? "none" : JsonTypeName(keys))),
               false;
    // Stops at the first bad key, unlike the loops over curves and events, which go on to the next
    // entry.
    for (size_t i = 0; i < keys.size(); ++i) {
        const CompileContext k = at.At(i);
        float v[4];
        if (!ReadFloats(keys[i], v, 4, 4, k))
            return false;
        if (v[0] < 0 || v[0] > length) {
            k.At(0).Error(fmt::format("key time {} lies outside the clip (0 to {})", v[0], length));
            return false;
        }
        // Equal times are allowed and make a jump: with keys at 0, 0.5, 0.5 and 1, sampling at 0.5
        // takes the later of the two middle keys.
        if (!c.times.empty() && v[0] < c.times.back()) {
            k.At(0).Error(fmt::format("key time {} comes before the previous key's {}", v[0],
                                      c.times.back()));
            return false;
        }
        c.times.push_back(v[0]);
        const Vec3 xyz(v[1], v[2], v[3]);
        if (c.property == AnimatedProperty::Rotation) {
            // Euler degrees become a quaternion here, once, stored in the order x, y, z, w that
            // AnimationCurve::Sample hands back.
            const Quat q = FromEuler(xyz);
            c.values.emplace_back(q.x, q.y, q.z, q.w);
        } else {
            c.values.emplace_back(xyz, 0.0f);
        }
    }
    return true;
}

// Checks the plain fields first, then resolves component and method against the registries, so
// that playback has a ready call and needs no lookup by name.
bool ReadEvent(const Json& j, float length, AnimationEvent& e, const CompileContext& ctx) {
    if (!j.is_object())
        return ctx.Error(
                   "expected an event {\"time\", \"path\", \"component\", \"method\"}, "
                   "got " +
                   JsonTypeName(j)),
               false;
    bool ok = KnownKeys(j, {"time", "path", "component", "method", "args"}, ctx);
    if (!j.contains("time")) {
        ctx.Error("missing \"time\" (seconds into the pass)");
        ok = false;
    } else if (!ReadFloat(j["time"], e.time, ctx.At("time"))) {
        // The else-if chain reports at most one problem with the time; the range test needs a
        // number that was read successfully.
        ok = false;
    } else if (e.time < 0 || e.time > length) {
        ctx.At("time").Error(
            fmt::format("event time {} lies outside the clip (0 to {})", e.time, length));
        ok = false;
    }
    if (j.contains("path"))
        ok = ReadPath(j["path"], e.path, ctx.At("path")) && ok;
    // Component and method follow the same rules, so one loop reads both and reports both if both
    // are wrong.
    for (auto [key, out] : {std::pair{"component", &e.component}, {"method", &e.method}}) {
        if (!j.contains(key)) {
            ctx.Error(fmt::format("missing \"{}\"", key));
            ok = false;
        } else if (!j[key].is_string()) {
            ctx.At(key).Error("expected a string, got " + JsonTypeName(j[key]));
            ok = false;
        } else {
            *out = j[key].get<std::string>();
        }
    }
    // The lookups below need both names, so they wait until the fields are known to be good.
    if (!ok)
        return false;
    const ComponentType* type = ComponentRegistry::Get().Find(e.component);
    if (!type)
        return ctx.At("component").Error("unknown component type \"" + e.component + "\""), false;
    // Finds only methods registered for this type; the error lists their names to help the
    // content's writer.
    const MethodTable::Entry* method = MethodTable::Get().Find(type->type, e.method);
    if (!method) {
        const std::vector<std::string> names = MethodTable::Get().Names(type->type);
        ctx.At("method").Error(fmt::format(
            "{} has no method \"{}\" that content may call ({})", e.component, e.method,
            names.empty() ? "it has none" : "it has " + fmt::format("{}", fmt::join(names, ", "))));
        return false;
    }
    // Absent "args" counts as an empty list, so a method without parameters can leave it out.
    Json args = Json::array();
    if (j.contains("args")) {
        if (!j["args"].is_array())
            return ctx.At("args").Error("expected an array of arguments, got " +
                                        JsonTypeName(j["args"])),
                   false;
        args = j["args"];
    }
    // The count must match exactly. The error points at "args" if it was written, otherwise at
    // "method", as there is no "args" entry to point to.
    if (args.size() != method->arity)
        return ctx.At(j.contains("args") ? "args" : "method")
                   .Error(fmt::format("{}.{} takes {} argument{}, got {}", e.component, e.method,
                                      method->arity, method->arity == 1 ? "" : "s", args.size())),
               false;
    e.call = method->compile(args, ctx.At("args"));
    e.type = type->type;
    // An empty function means the arguments did not compile, and the event is refused.
    return static_cast<bool>(e.call);
}

}  // namespace

std::shared_ptr<const AnimationClip> ParseAnimationClip(const Json& j, const std::string& name,
                                                        const CompileContext& ctx) {
    if (!j.is_object())
        return ctx.Error("a clip is {\"length\": seconds, \"wrap\": \"loop\", \"curves\": [...]}"),
               nullptr;
    auto clip = std::make_shared<AnimationClip>();
    clip->name = name;
    bool ok = KnownKeys(j, {"length", "wrap", "curves", "events"}, ctx);

    // Without a valid length, key times are checked only for order.
    float keyLimit = std::numeric_limits<float>::infinity();
    if (!j.contains("length")) {
        ctx.Error("missing \"length\" (seconds of one pass)");
        ok = false;
    } else {
        const CompileContext at = ctx.At("length");
        const Json& length = j["length"];
        float seconds = 0;
        if (!length.is_number()) {
            at.Error("expected a positive number of seconds, got " + JsonTypeName(length));
            ok = false;
        } else if (!ReadFloat(length, seconds, at)) {
            ok = false;
        } else if (!(seconds > 0)) {
            // Written as a negation so that a NaN would be refused along with zero and negative
            // lengths.
            at.Error("expected a positive number of seconds, got " + Excerpt(length));
            ok = false;
        } else {
            // From here on, key and event times are held to this length instead of infinity.
            clip->length = keyLimit = seconds;
        }
    }

    // Without "wrap" the clip keeps the default of its type, Loop.
    if (j.contains("wrap")) {
        const Json& w = j["wrap"];
        if (w.is_string() && SameWord(w.get<std::string>(), "loop")) {
            clip->wrapMode = WrapMode::Loop;
        } else if (w.is_string() && SameWord(w.get<std::string>(), "once")) {
            clip->wrapMode = WrapMode::Once;
        } else {
            ctx.At("wrap").Error("expected \"loop\" or \"once\", got " +
                                 (w.is_string() ? Excerpt(w) : JsonTypeName(w)));
            ok = false;
        }
    }

    if (j.contains("curves")) {
        const Json& curves = j["curves"];
        if (!curves.is_array()) {
            ctx.At("curves").Error("expected an array of curves, got " + JsonTypeName(curves));
            ok = false;
        } else {
            for (size_t i = 0; i < curves.size(); ++i) {
                AnimationCurve c;
                if (ReadCurve(curves[i], keyLimit, c, ctx.At("curves").At(i))) {
                    // Must follow the last key, since the arcs are worked out from the finished
                    // values. It leaves curves other than rotations without arcs.
                    c.Prepare();
                    clip->curves.push_back(std::move(c));
                } else
                    ok = false;
            }
        }
    }
    if (j.contains("events")) {
        const Json& events = j["events"];
        const CompileContext at = ctx.At("events");
        if (!events.is_array()) {
            at.Error("expected an array of events, got " + JsonTypeName(events));
            ok = false;
        } else {
            for (size_t i = 0; i < events.size(); ++i) {
                AnimationEvent e;
                if (ReadEvent(events[i], keyLimit, e, at.At(i)))
                    clip->events.push_back(std::move(e));
                else
                    ok = false;
            }
            // Events may be written in any order, but the clip promises time order. The stable
            // sort keeps events of equal time in the order of the file: 0.2 (A), 0.1 (B), 0.2 (C)
            // becomes B, A, C.
            std::stable_sort(
                clip->events.begin(), clip->events.end(),
                [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
        }
    }
    // Tested only now, after all sections have had their chance to report.
    if (!ok)
        return nullptr;
    return clip;
}

std::shared_ptr<const AnimationClip> LoadAnimationClip(const ContentLibrary& library,
                                                       const std::string& name,
                                                       const CompileContext& ctx) {
    const std::string rel = "animations/" + name + ".json";
    std::error_code ec;
    // With an error_code the check does not throw; a path that cannot be examined is treated like
    // a missing file, and the error lands in ctx, where the clip is named.
    if (!std::filesystem::is_regular_file(library.root() / rel, ec)) {
        ctx.Error("unknown animation clip \"" + name + "\" (no " + library.DisplayPath(rel) + ")");
        return nullptr;
    }
    // Errors of the clip file are gathered separately, so the code can tell below whether this
    // file reported any; ctx may already hold errors from elsewhere.
    ContentErrors own;
    std::shared_ptr<const AnimationClip> clip;
    if (auto j = library.ReadJson(rel, own))
        clip = ParseAnimationClip(*j, name,
                                  CompileContext{&library, library.DisplayPath(rel), "", &own});
    // ctx may come without an error list, in which case the file's errors are not passed on.
    if (ctx.errors)
        ctx.errors->insert(ctx.errors->end(), own.begin(), own.end());
    // Makes sure a null result does not go unexplained when reading failed without leaving an
    // error in own.
    if (!clip && own.empty())
        ctx.Error("the animation clip \"" + name + "\" could not be read");
    return clip;
}

}  // namespace horde
