/*
 * Keeps the table of methods content may call, and turns a binding written in JSON, or made in
 * code, into a stored call on a component. Compile checks the keys, looks up the component type,
 * then the method, then its arguments, and returns a setter that fills the Binding and resolves
 * its target once objects exist. Invoke later needs only the stored target, type and call; it
 * never goes back to the table. Methods must therefore be registered before a binding is compiled
 * or made with To.
 */
#include "Binding.h"

#include <fmt/format.h>

namespace horde {

MethodTable& MethodTable::Get() {
    static MethodTable table;
    return table;
}

void MethodTable::Add(std::type_index type, std::string name, Entry entry) {
    // An existing entry is overwritten in place, yet bindings made earlier keep the call they
    // already compiled.
    types_[type][std::move(name)] = std::move(entry);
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

// With an unregistered method, or one that takes arguments, the binding is still returned, but its
// call stays empty and Invoke gives false.
Binding Binding::To(Component& target, std::string method) {
    Binding b;
    b.component = target.typeName();
    b.method = std::move(method);
    b.target = Ref<Component>(&target);
    if (target.owner())
        b.path = target.gameObject().Path();
    // typeid gives the target's dynamic type, so the method must be registered for that exact
    // class; an entry under a base class is not found.
    if (const MethodTable::Entry* m = MethodTable::Get().Find(typeid(target), b.method);
        m && m->arity == 0) {
        b.call = m->compile(Json::array(), CompileContext{});
        b.type = typeid(target);
    }
    return b;
}

bool Binding::Invoke() const {
    Component* c = target.get();
    // The call was made for the named type; a target of another type is not called.
    if (!c || !call || std::type_index(typeid(*c)) != type)
        return false;
    call(*c);
    return true;
}

void InvokeAll(const std::vector<Binding>& bindings) {
    // A call may change the list (a panel rewiring itself): call a copy.
    const std::vector<Binding> copy = bindings;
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
    // ReadString stands left of && so it runs even after a failure: a missing "bind" and a numeric
    // "method" are both reported in one pass.
    ok = ReadString(j, "component", b.component, ctx) && ok;
    ok = ReadString(j, "method", b.method, ctx) && ok;
    for (auto& [key, v] : j.items())
        if (key != "bind" && key != "component" && key != "method" && key != "args") {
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
    const MethodTable::Entry* method = MethodTable::Get().Find(type->type, b.method);
    if (!method) {
        const std::vector<std::string> names = MethodTable::Get().Names(type->type);
        ctx.At("method").Error(fmt::format(
            "{} has no method \"{}\" that content may call ({})", b.component, b.method,
            names.empty() ? "it has none" : "it has " + fmt::format("{}", fmt::join(names, ", "))));
        return nullptr;
    }
    if (j.contains("args")) {
        if (!j["args"].is_array()) {
            ctx.At("args").Error("expected an array of arguments, got " + JsonTypeName(j["args"]));
            return nullptr;
        }
        b.args = j["args"];
    }
    // Without "args" the list is empty and counts as 0, so a method of two arguments fails here,
    // reported at "method". The check must precede compile, which indexes one element per
    // parameter.
    if (b.args.size() != method->arity) {
        ctx.At(j.contains("args") ? "args" : "method")
            .Error(fmt::format("{}.{} takes {} argument{}, got {}", b.component, b.method,
                               method->arity, method->arity == 1 ? "" : "s", b.args.size()));
        return nullptr;
    }
    b.call = method->compile(b.args, ctx.At("args"));
    if (!b.call)
        return nullptr;
    b.type = type->type;
    // The reference codec resolves the path and finds the component by its type name.
    Setter<Ref<Component>> resolve =
        Codec<Ref<Component>>::Compile(Json{{"ref", b.path}, {"component", b.component}}, ctx);
    if (!resolve)
        return nullptr;
    // The whole assignment comes first because it also overwrites m.target with the unresolved one
    // in b.
    return [b, resolve](Binding& m, Object* self, const RefResolver& r) {
        m = b;
        resolve(m.target, self, r);
    };
}

Json Codec<Binding>::Write(const Binding& b) {
    Json path = b.path;
    // A live target gives its present path, which follows renames and moves; otherwise the path as
    // written is kept.
    if (Component* c = b.target.get(); c && c->owner())
        path = c->gameObject().Path();
    Json j{{"bind", path}, {"component", b.component}, {"method", b.method}};
    if (!b.args.empty())
        j["args"] = b.args;
    return j;
}

}  // namespace horde
