/*
 * Turns the name of a component method, as written in content, into a call that can be made later.
 * Compile checks the JSON's shape, the component type and the method against the MethodTable, then
 * returns a setter; running that setter copies the names and resolves the target. Invoke looks the
 * method up again by the target's type each time. A method must therefore be added to the table
 * before content that names it is compiled.
 */
#include "Binding.h"

#include <fmt/format.h>

namespace horde {

MethodTable& MethodTable::Get() {
    static MethodTable table;
    return table;
}

void MethodTable::Add(std::type_index type, std::string name,
                      std::function<void(Component&)> call) {
    // Adding the same name again for a type replaces the earlier call.
    types_[type][std::move(name)] = Entry{std::move(call)};
}

const MethodTable::Entry* MethodTable::Find(std::type_index type, std::string_view name) const {
    auto t = types_.find(type);
    if (t == types_.end())
        return nullptr;
    auto m = t->second.find(name);
    return m == t->second.end() ? nullptr : &m->second;
}

std::vector<std::string> MethodTable::Names(std::type_index type) const {
    std::vector<std::string> out;
    if (auto t = types_.find(type); t != types_.end())
        for (auto& [name, e] : t->second)
            out.push_back(name);
    return out;
}

Binding Binding::To(Component& target, std::string method) {
    Binding b;
    b.component = target.typeName();
    b.method = std::move(method);
    b.target = Ref<Component>(&target);
    // Without an owner there is no object to take a path from, so the path keeps its default.
    if (target.owner())
        b.path = target.gameObject().Path();
    return b;
}

bool Binding::Invoke() const {
    Component* c = target.get();
    if (!c)
        return false;
    // typeid of the dereferenced component is its dynamic type, and Find matches that type
    // exactly: a method added only for a base class is not found here.
    const MethodTable::Entry* m = MethodTable::Get().Find(typeid(*c), method);
    if (!m)
        return false;
    m->call(*c);
    return true;
}

void InvokeAll(const std::vector<Binding>& bindings) {
    // A call may change the list (a panel rewiring itself): call a copy.
    const std::vector<Binding> copy = bindings;
    // The result is ignored, so a binding whose target is gone is skipped and the rest still run.
    for (const Binding& b : copy)
        b.Invoke();
}

namespace {

bool ReadString(const Json& j, const char* key, std::string& out, const CompileContext& ctx) {
    if (!j.contains(key)) {
        ctx.Error(fmt::format("a binding needs \"{}\"", key));
        return false;
    }
    if (!j[key].is_string()) {
        ctx.At(key).Error("expected a string, got " + JsonTypeName(j[key]));
        return false;
    }
    out = j[key].get<std::string>();
    return true;
}

}  // namespace

Setter<Binding> Codec<Binding>::Compile(const Json& j, const CompileContext& ctx) {
    if (!j.is_object()) {
        ctx.Error(
            "expected a binding {\"bind\": \"path\", \"component\": \"Type\", \"method\": "
            "\"Name\"}, got " +
            JsonTypeName(j));
        return nullptr;
    }
    Binding b;
    bool ok = ReadString(j, "bind", b.path, ctx);
    // The read stands left of && so that it runs even after a failure: one compile reports each
    // missing key.
    ok = ReadString(j, "component", b.component, ctx) && ok;
    ok = ReadString(j, "method", b.method, ctx) && ok;
    for (auto& [key, v] : j.items())
        if (key != "bind" && key != "component" && key != "method") {
            ctx.At(key).Error("unknown key in a binding");
            ok = false;
        }
    if (!ok)
        return nullptr;
    const ComponentType* type = ComponentRegistry::Get().Find(b.component);
    if (!type) {
        ctx.At("component").Error("unknown component type \"" + b.component + "\"");
        return nullptr;
    }
    // Invoke only returns false for an unknown method, so a misspelt name has to be reported here.
    if (!MethodTable::Get().Find(type->type, b.method)) {
        const std::vector<std::string> names = MethodTable::Get().Names(type->type);
        ctx.At("method").Error(fmt::format(
            "{} has no method \"{}\" that content may call ({})", b.component, b.method,
            names.empty() ? "it has none" : "it has " + fmt::format("{}", fmt::join(names, ", "))));
        return nullptr;
    }
    // The reference codec resolves the path and finds the component by its type name.
    Setter<Ref<Component>> resolve =
        Codec<Ref<Component>>::Compile(Json{{"ref", b.path}, {"component", b.component}}, ctx);
    if (!resolve)
        return nullptr;
    return [b, resolve](Binding& m, Object* self, const RefResolver& r) {
        // This also overwrites the target with b's unset one, so resolve must come after it.
        m = b;
        resolve(m.target, self, r);
    };
}

Json Codec<Binding>::Write(const Binding& b) {
    Json path = b.path;
    // A live target gives its present path; the stored one serves only when the target is gone or
    // has no owner.
    if (Component* c = b.target.get(); c && c->owner())
        path = c->gameObject().Path();
    return Json{{"bind", path}, {"component", b.component}, {"method", b.method}};
}

}  // namespace horde
