#pragma once
// A binding: a call that content wires to an event (a click, a finished tween, a changed
// value). In content:
//
//   "onClick": [{"bind": "/Menu/PlayButton", "component": "UI_Play", "method": "OnPlay"}]
//
// The path is resolved like a reference ("" the object itself, "/A/B" from the scene root,
// "a/b" or ".." relative); the component is a registered type name and the method one that
// the type registered for content:
//
//   r.Register<UI_Play>("UI_Play");
//   BindableMethods<UI_Play>().Method("OnPlay", &UI_Play::OnPlay);
//
// Methods take no argument. `horde check` reports an unknown component type or method at the
// binding's own pointer, and a path that names no object (or an object without the component)
// as a dangling reference, like any other reference. At call time the target is tested
// before use: a destroyed target does nothing.
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "platform/content/Registry.h"
#include "platform/core/Core.h"

namespace horde {

// The methods content may call, by component type and name (process-wide, filled when types
// register; registering a name again replaces it).
class MethodTable {
  public:
    struct Entry {
        std::function<void(Component&)> call;
    };
    static MethodTable& Get();

    void Add(std::type_index type, std::string name, std::function<void(Component&)> call);
    // Null when the type has no method of that name.
    const Entry* Find(std::type_index type, std::string_view name) const;
    // The method names of a type, sorted (for error messages).
    std::vector<std::string> Names(std::type_index type) const;

  private:
    std::map<std::type_index, std::map<std::string, Entry, std::less<>>> types_;
};

template <class T>
class MethodBuilder {
  public:
    MethodBuilder& Method(std::string name, void (T::*method)()) {
        MethodTable::Get().Add(typeid(T), std::move(name),
                               [method](Component& c) { (static_cast<T&>(c).*method)(); });
        return *this;
    }
};

// The methods of T that content may bind to.
template <class T>
MethodBuilder<T> BindableMethods() {
    static_assert(std::is_base_of_v<Component, T>);
    return {};
}

struct Binding {
    // As written in content (kept for writing back and for messages).
    std::string path;
    std::string component;
    std::string method;
    // Resolved when the objects are built; tested before every call.
    Ref<Component> target;

    // A binding made in code, to a registered method of a live component (its type's name
    // must be registered, or content could not name it either).
    static Binding To(Component& target, std::string method);

    // Calls the method; false, doing nothing, when the target is gone or has no such method.
    bool Invoke() const;
};

// Calls every binding of a list, in order (each tested before use).
void InvokeAll(const std::vector<Binding>& bindings);

template <>
struct Codec<Binding> {
    static Setter<Binding> Compile(const Json& j, const CompileContext& ctx);
    static Json Write(const Binding& b);
    // The object and component a binding names, for the dangling-reference check.
    template <class Out>
    static void Refs(const Json& j, Out& out) {
        if (j.is_object() && j.contains("bind") && j["bind"].is_string() &&
            j.contains("component") && j["component"].is_string())
            out.push_back({j["bind"].get<std::string>(), j["component"].get<std::string>()});
    }
};

}  // namespace horde
