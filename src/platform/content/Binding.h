#pragma once
// A binding: a call that content wires to an event (a click, a finished tween, a changed
// value, a volume entered, a timer). In content:
//
//   "onClick": [{"bind": "/Menu/PlayButton", "component": "UI_Play", "method": "OnPlay"}]
//   "onTime": [{"bind": "/Level/Stage", "component": "FirstRabbitStage",
//               "method": "RabbitRelease", "args": [true, [1, 2, 1]]}]
//
// The path is resolved like a reference ("" the object itself, "/A/B" from the scene root,
// "a/b" or ".." relative); the component is a registered type name and the method one that
// the type registered for content:
//
//   r.Register<UI_Play>("UI_Play");
//   BindableMethods<UI_Play>().Method("OnPlay", &UI_Play::OnPlay);
//
// A method may take arguments of the value types a designer field takes (bool, int, float,
// string, vectors, enums); "args" lists them in order and may be left out for none. They are
// read when the content compiles, so a call never parses. `horde check` reports an unknown
// component type or method, a wrong number of arguments and a wrong argument, each at its own
// pointer, and a path that names no object (or an object without the component) as a
// dangling reference, like any other reference. At call time the target is tested before
// use: a destroyed target does nothing.
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <tuple>
#include <typeindex>
#include <utility>
#include <vector>

#include "platform/content/Registry.h"
#include "platform/core/Core.h"

namespace horde {

// The methods content may call, by component type and name (process-wide, filled when types
// register; registering a name again replaces it).
class MethodTable {
  public:
    using Call = std::function<void(Component&)>;
    struct Entry {
        size_t arity = 0;
        // The call with its arguments read from `args` (an array of `arity` values); empty,
        // with the errors reported to ctx, when an argument does not fit.
        std::function<Call(const Json& args, const CompileContext& ctx)> compile;
    };
    static MethodTable& Get();

    void Add(std::type_index type, std::string name, Entry entry);
    // Null when the type has no method of that name.
    const Entry* Find(std::type_index type, std::string_view name) const;
    // The method names of a type, sorted (for error messages).
    std::vector<std::string> Names(std::type_index type) const;

  private:
    std::map<std::type_index, std::map<std::string, Entry, std::less<>>> types_;
};

namespace detail {

// Arguments are plain values: a reference or template would need the built tree to resolve.
template <class A>
bool ReadArgument(const Json& j, const CompileContext& ctx, A& out) {
    Setter<A> set = Codec<A>::Compile(j, ctx);
    if (!set)
        return false;
    struct NoRefs final : RefResolver {
        Object* Resolve(const RefTarget&, Object&) const override { return nullptr; }
    } none;
    set(out, nullptr, none);
    return true;
}

}  // namespace detail

template <class T>
class MethodBuilder {
  public:
    // `B` is T or one of its bases (a method T inherits).
    template <class B, class... Args>
    MethodBuilder& Method(std::string name, void (B::*method)(Args...)) {
        static_assert(std::is_base_of_v<B, T>);
        MethodTable::Entry e;
        e.arity = sizeof...(Args);
        e.compile = [method](const Json& args, const CompileContext& ctx) -> MethodTable::Call {
            return Compile<std::decay_t<Args>...>(method, args, ctx,
                                                  std::index_sequence_for<Args...>{});
        };
        MethodTable::Get().Add(typeid(T), std::move(name), std::move(e));
        return *this;
    }

  private:
    template <class... Values, class M, size_t... I>
    static MethodTable::Call Compile(M method, const Json& args, const CompileContext& ctx,
                                     std::index_sequence<I...>) {
        std::tuple<Values...> values;
        bool ok = true;
        ((ok = detail::ReadArgument(args[I], ctx.At(I), std::get<I>(values)) && ok), ...);
        if (!ok)
            return nullptr;
        return [method, values](Component& c) {
            (static_cast<T&>(c).*method)(std::get<I>(values)...);
        };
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
    Json args = Json::array();
    // Resolved when the objects are built; tested before every call.
    Ref<Component> target;
    // The method with its arguments, for a target of the named type.
    MethodTable::Call call;
    std::type_index type = typeid(void);

    // A binding made in code, to a registered method without arguments of a live component
    // (its type's name must be registered, or content could not name it either).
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
            out.push_back(
                {j["bind"].get<std::string>(), j["component"].get<std::string>(), "/bind"});
    }
};

}  // namespace horde
