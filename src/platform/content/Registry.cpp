/*
 * Turns JSON content into C++ values and back, and looks up the types that content names. A reader
 * that refuses a value reports it through its CompileContext and returns false or an empty setter,
 * so callers only pass the failure on. Each step into an object or array works on an extended copy
 * of the context, while the error list behind the copies is shared. Enum and component names are
 * checked against the one ComponentRegistry, so types must be registered before content that uses
 * them is compiled. References are read as paths only; a RefResolver finds their objects later.
 */
#include "Registry.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "Library.h"

namespace horde {

// ---------------------------------------------------------------- errors and contexts

std::string ContentError::ToString() const {
    // With both names set the suffix reads " [BoxCollider on /Crate]"; a component without an
    // object path shows "?", and with neither name there is no suffix.
    std::string owner;
    if (!component.empty())
        owner = fmt::format(" [{} on {}]", component, object.empty() ? "?" : object);
    else if (!object.empty())
        owner = fmt::format(" [object {}]", object);
    // CountTemplateUses matches errors by this exact text, so two errors that print the same count
    // as one.
    return fmt::format("{}: {}: {}{}", file, pointer.empty() ? "/" : pointer, message, owner);
}

// Escapes the token as JSON Pointer requires: "a/b~c" appended to "/x" gives "/x/a~1b~0c". Working
// character by character keeps the "~" of a new "~1" from being escaped again.
std::string PointerAppend(const std::string& pointer, const std::string& token) {
    std::string escaped;
    for (char c : token) {
        if (c == '~')
            escaped += "~0";
        else if (c == '/')
            escaped += "~1";
        else
            escaped += c;
    }
    return pointer + "/" + escaped;
}

// Without an error list the message is dropped, and the caller still signals failure by its return
// value. The names are copied into the error, which may outlive the strings the context points at.
void CompileContext::Error(std::string message) const {
    if (errors)
        errors->push_back({file, pointer, std::move(message), object ? *object : "",
                           component ? *component : ""});
}

ContentPlace CompileContext::Place() const {
    return {file, pointer, object ? *object : "", component ? *component : ""};
}

// The copy still points at the same object and component names, so those strings must outlive it
// too.
CompileContext CompileContext::At(const std::string& token) const {
    CompileContext c = *this;
    c.pointer = PointerAppend(pointer, token);
    return c;
}

CompileContext CompileContext::At(size_t index) const {
    CompileContext c = *this;
    c.pointer = PointerAppend(pointer, index);
    return c;
}

// Only reports and returns nothing, so a validator can go on to its next field. Zero is accepted.
void NotNegative(float v, const char* field, const CompileContext& ctx) {
    if (v < 0)
        ctx.At(field).Error("must not be negative");
}

std::string JsonTypeName(const Json& j) {
    switch (j.type()) {
        case Json::value_t::null:
            return "null";
        case Json::value_t::boolean:
            return "a flag";
        case Json::value_t::string:
            return "a string";
        case Json::value_t::array:
            return "an array";
        case Json::value_t::object:
            return "an object";
        case Json::value_t::number_integer:
        case Json::value_t::number_unsigned:
        case Json::value_t::number_float:
            return "a number";
        default:
            return "something else";
    }
}

// ---------------------------------------------------------------- codecs

bool ReadFloats(const Json& j, float* out, size_t minCount, size_t maxCount,
                const CompileContext& ctx) {
    // Limits of 3 and 3 read "an array of 3 numbers", 3 and 4 read "an array of 3 to 4 numbers".
    const std::string want = minCount == maxCount
                                 ? fmt::format("an array of {} numbers", minCount)
                                 : fmt::format("an array of {} to {} numbers", minCount, maxCount);
    if (!j.is_array() || j.size() < minCount || j.size() > maxCount) {
        ctx.Error("expected " + want + ", got " + (j.is_array() ? Excerpt(j) : JsonTypeName(j)));
        return false;
    }
    // The size check above keeps i below maxCount, the room `out` must have. Entries past j.size()
    // keep what the caller put there, and a failure at entry 2 leaves entries 0 and 1 already
    // written.
    for (size_t i = 0; i < j.size(); ++i)
        if (!ReadFloat(j[i], out[i], ctx.At(i)))
            return false;
    return true;
}

bool ReadFloat(const Json& j, float& out, const CompileContext& ctx) {
    if (!j.is_number())
        return ctx.Error("expected a number, got " + JsonTypeName(j)), false;
    // Past the largest float the conversion would give an infinity (or be undefined).
    const double d = j.get<double>();
    // 1e39 and -1e39 are refused here, while a tiny value such as 1e-60 passes and becomes 0.
    if (std::abs(d) > std::numeric_limits<float>::max())
        return ctx.Error("number out of range of a 32-bit float: " + Excerpt(j)), false;
    out = static_cast<float>(d);
    return true;
}

// Accepts a member's name or its number, but a number only if some member has it: with members 0
// and 1, a 5 is refused like an unknown name. `out` is written only on success.
bool ReadEnum(const Json& j, std::type_index type, long long& out, const CompileContext& ctx) {
    const auto* info = ComponentRegistry::Get().FindEnum(type);
    if (!info) {
        ctx.Error("internal: enum type not registered");
        return false;
    }
    if (j.is_string()) {
        const auto name = j.get<std::string>();
        for (auto& [n, v] : info->members)
            if (n == name) {
                out = v;
                return true;
            }
    } else if (j.is_number_integer()) {
        // Unsigned JSON numbers arrive here too; 1.0 is stored as a float and gets the type error
        // below.
        const long long v = j.get<long long>();
        for (auto& m : info->members)
            if (m.second == v) {
                out = v;
                return true;
            }
    } else {
        ctx.Error(fmt::format("expected a member name of {}, got {}", info->name, JsonTypeName(j)));
        return false;
    }
    // Reached by a string or an integer that matched no member, so the message lists the names to
    // choose from.
    std::string names;
    for (auto& m : info->members)
        names += (names.empty() ? "" : ", ") + m.first;
    ctx.Error(fmt::format("unknown member {} of {} (members: {})", Excerpt(j), info->name, names));
    return false;
}

// If several members share a value, the first registered name is written. A value without a name,
// or of an unregistered enum, is written as its number.
Json WriteEnum(std::type_index type, long long value) {
    if (const auto* info = ComponentRegistry::Get().FindEnum(type))
        for (auto& [n, v] : info->members)
            if (v == value)
                return n;
    return value;
}

// `wantComponent` changes only the wording of the error; a reference without "component" is
// accepted either way. `out` may be partly filled when this returns false, and `out.at` is left to
// the caller.
bool ReadRefTarget(const Json& j, bool wantComponent, RefTarget& out, const CompileContext& ctx) {
    if (!j.is_object() || !j.contains("ref") || !j["ref"].is_string()) {
        ctx.Error(std::string("expected a reference {\"ref\": \"path\"") +
                  (wantComponent ? ", \"component\": \"Type\"}" : "}") + ", got " +
                  (j.is_object() ? Excerpt(j) : JsonTypeName(j)));
        return false;
    }
    out.path = j["ref"].get<std::string>();
    // Cleared because an absent "component" must read as empty even when `out` is reused.
    out.component.clear();
    if (j.contains("component")) {
        if (!j["component"].is_string()) {
            ctx.At("component").Error("expected a component type name");
            return false;
        }
        out.component = j["component"].get<std::string>();
        if (!ComponentRegistry::Get().Find(out.component)) {
            ctx.At("component").Error("unknown component type \"" + out.component + "\"");
            return false;
        }
    }
    for (auto& [k, v] : j.items())
        if (k != "ref" && k != "component") {
            ctx.At(k).Error("unknown key in a reference");
            return false;
        }
    return true;
}

Json WriteRef(const Object* target, const Component* component) {
    if (!target)
        return nullptr;
    if (!component)
        return Json{{"ref", target->Path()}};
    return Json{{"ref", target->Path()}, {"component", component->typeName()}};
}

// Returns the first match in the object's component order. An empty type name leaves the choice to
// `isT`, which must accept the component even when the name matches; destroyed components are
// passed over.
Component* FindComponentForRef(Object& o, const std::string& typeName,
                               const std::function<bool(Component*)>& isT) {
    for (auto& c : o.components())
        if ((typeName.empty() || c->typeName() == typeName) && isT(c.get()) && !c->destroyed())
            return c.get();
    return nullptr;
}

// An empty setter means failure, so a JSON null, which clears the field, has to return a real
// setter that assigns an empty reference.
Setter<TemplateRef> Codec<TemplateRef>::Compile(const Json& j, const CompileContext& ctx) {
    if (j.is_null())
        return AssignSetter(TemplateRef());
    if (!j.is_object() || !j.contains("prefab") || !j["prefab"].is_string() || j.size() != 1) {
        ctx.Error("expected a template {\"prefab\": \"name\"}, got " +
                  (j.is_object() ? Excerpt(j) : JsonTypeName(j)));
        return nullptr;
    }
    // Without a library only the shape can be checked: the value compiles, but the field is set to
    // an empty reference.
    if (!ctx.library)
        return AssignSetter(TemplateRef());
    TemplateRef t = LibraryTemplate(*ctx.library, j["prefab"].get<std::string>(), ctx.At("prefab"));
    if (!t)
        return nullptr;
    return AssignSetter(std::move(t));
}

Json Codec<TemplateRef>::Write(const TemplateRef& v) {
    if (!v)
        return nullptr;
    return Json{{"prefab", v->name()}};
}

// Reads the name without looking up the asset. Unlike a template reference, null is refused here.
bool ReadAssetName(const Json& j, std::string& out, const CompileContext& ctx) {
    if (!j.is_object() || !j.contains("clip") || !j["clip"].is_string() || j.size() != 1) {
        ctx.Error("expected a clip {\"clip\": \"name\"}, got " +
                  (j.is_object() ? Excerpt(j) : JsonTypeName(j)));
        return false;
    }
    out = j["clip"].get<std::string>();
    return true;
}

// ---------------------------------------------------------------- registry

ComponentRegistry& ComponentRegistry::Get() {
    // Built on the first call, so registration does not depend on the order in which static
    // objects are initialised.
    static ComponentRegistry registry;
    return registry;
}

const ComponentType* ComponentRegistry::Find(std::string_view name) const {
    auto it = types_.find(name);
    return it == types_.end() ? nullptr : it->second.get();
}

// The map is keyed by name, so this scans all entries; a type held under two names is found under
// the alphabetically first.
const ComponentType* ComponentRegistry::Find(std::type_index type) const {
    for (auto& [n, t] : types_)
        if (t->type == type)
            return t.get();
    return nullptr;
}

// The order is by name, not by registration.
std::vector<const ComponentType*> ComponentRegistry::Types() const {
    std::vector<const ComponentType*> out;
    for (auto& [n, t] : types_)
        out.push_back(t.get());
    return out;
}

// The pointer stays valid while other enums are added; registering the same enum again changes
// what it points at.
const ComponentRegistry::EnumInfo* ComponentRegistry::FindEnum(std::type_index type) const {
    auto it = enums_.find(type);
    return it == enums_.end() ? nullptr : &it->second;
}

const ComponentRegistry::AssetInfo* ComponentRegistry::FindAsset(std::type_index type) const {
    auto it = assets_.find(type);
    return it == assets_.end() ? nullptr : &it->second;
}

const FieldInfo* ComponentType::FindField(std::string_view n) const {
    for (auto& f : fields)
        if (f.name == n)
            return &f;
    return nullptr;
}

void AddEnabledField(ComponentType& type) {
    FieldInfo f;
    f.name = "enabled";
    f.compile = [](const Json& j, const CompileContext& ctx) -> FieldApplier {
        // The codec is used for its check and error report only. Its setter is dropped because the
        // value has to go through SetEnabled, which also brings the hooks up to date.
        auto s = Codec<bool>::Compile(j, ctx);
        if (!s)
            return nullptr;
        const bool on = j.get<bool>();
        return [on](Component& c, const RefResolver&) { c.SetEnabled(on); };
    };
    f.get = [](const Component& c) { return Json(c.enabled()); };
    type.fields.push_back(std::move(f));
}

}  // namespace horde
