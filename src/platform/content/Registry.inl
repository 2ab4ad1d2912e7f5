#pragma once
// Codecs and the type builder of Registry.h. Included from there only.
#include <cmath>
#include <type_traits>

namespace horde {

// Implemented by ContentLibrary (Library.cpp): templates and assets by name, parsed once.
TemplateRef LibraryTemplate(const ContentLibrary& lib, const std::string& name,
                            const CompileContext& ctx);
std::shared_ptr<const void> LibraryAsset(const ContentLibrary& lib, std::type_index type,
                                         const std::string& name, const CompileContext& ctx);

template <class M>
using Setter = std::function<void(M&, Object* self, const RefResolver&)>;  // self may be null

template <class M>
Setter<M> AssignSetter(M value) {
    return [value = std::move(value)](M& m, Object*, const RefResolver&) { m = value; };
}

std::string JsonTypeName(const Json& j);

// Numbers into floats; a number past the range of a float is an error, not an infinity.
bool ReadFloat(const Json& j, float& out, const CompileContext& ctx);
bool ReadFloats(const Json& j, float* out, size_t minCount, size_t maxCount,
                const CompileContext& ctx);

// ---- scalars and vectors

template <>
struct Codec<bool> {
    static Setter<bool> Compile(const Json& j, const CompileContext& ctx) {
        if (!j.is_boolean())
            return ctx.Error("expected true or false, got " + JsonTypeName(j)), nullptr;
        return AssignSetter(j.get<bool>());
    }
    static Json Write(const bool& v) { return v; }
};

template <>
struct Codec<int> {
    static Setter<int> Compile(const Json& j, const CompileContext& ctx) {
        if (!j.is_number())
            return ctx.Error("expected an integer, got " + JsonTypeName(j)), nullptr;
        // The range first: converting a double past the range of the integer is undefined.
        const double d = j.get<double>();
        if (d < -2147483648.0 || d > 2147483647.0)
            return ctx.Error("integer out of range: " + Excerpt(j)), nullptr;
        if (!j.is_number_integer() && d != std::trunc(d))
            return ctx.Error("expected an integer, got " + Excerpt(j)), nullptr;
        return AssignSetter(static_cast<int>(d));
    }
    static Json Write(const int& v) { return v; }
};

template <>
struct Codec<float> {
    static Setter<float> Compile(const Json& j, const CompileContext& ctx) {
        float v = 0;
        if (!ReadFloat(j, v, ctx))
            return nullptr;
        return AssignSetter(v);
    }
    static Json Write(const float& v) { return v; }
};

template <>
struct Codec<std::string> {
    static Setter<std::string> Compile(const Json& j, const CompileContext& ctx) {
        if (!j.is_string())
            return ctx.Error("expected a string, got " + JsonTypeName(j)), nullptr;
        return AssignSetter(j.get<std::string>());
    }
    static Json Write(const std::string& v) { return v; }
};

template <>
struct Codec<Vec2> {
    static Setter<Vec2> Compile(const Json& j, const CompileContext& ctx) {
        Vec2 v{};
        if (!ReadFloats(j, &v.x, 2, 2, ctx))
            return nullptr;
        return AssignSetter(v);
    }
    static Json Write(const Vec2& v) { return Json::array({v.x, v.y}); }
};

template <>
struct Codec<Vec3> {
    static Setter<Vec3> Compile(const Json& j, const CompileContext& ctx) {
        Vec3 v{};
        if (!ReadFloats(j, &v.x, 3, 3, ctx))
            return nullptr;
        return AssignSetter(v);
    }
    static Json Write(const Vec3& v) { return Json::array({v.x, v.y, v.z}); }
};

template <>
struct Codec<Vec4> {
    static Setter<Vec4> Compile(const Json& j, const CompileContext& ctx) {
        Vec4 v{};
        if (!ReadFloats(j, &v.x, 4, 4, ctx))
            return nullptr;
        return AssignSetter(v);
    }
    static Json Write(const Vec4& v) { return Json::array({v.x, v.y, v.z, v.w}); }
};

template <>
struct Codec<Quat> {  // Euler degrees in content
    static Setter<Quat> Compile(const Json& j, const CompileContext& ctx) {
        Vec3 e{};
        if (!ReadFloats(j, &e.x, 3, 3, ctx))
            return nullptr;
        return AssignSetter(FromEuler(e));
    }
    static Json Write(const Quat& q) { return Codec<Vec3>::Write(ToEuler(q)); }
};

template <>
struct Codec<Color> {
    static Setter<Color> Compile(const Json& j, const CompileContext& ctx) {
        Color c;
        if (!ReadFloats(j, &c.r, 3, 4, ctx))
            return nullptr;
        return AssignSetter(c);
    }
    static Json Write(const Color& c) { return Json::array({c.r, c.g, c.b, c.a}); }
};

// ---- enums

bool ReadEnum(const Json& j, std::type_index type, long long& out, const CompileContext& ctx);
Json WriteEnum(std::type_index type, long long value);

template <class E>
struct Codec<E, std::enable_if_t<std::is_enum_v<E>>> {
    static Setter<E> Compile(const Json& j, const CompileContext& ctx) {
        long long v = 0;
        if (!ReadEnum(j, typeid(E), v, ctx))
            return nullptr;
        return AssignSetter(static_cast<E>(v));
    }
    static Json Write(const E& v) { return WriteEnum(typeid(E), static_cast<long long>(v)); }
};

// ---- references

bool ReadRefTarget(const Json& j, bool wantComponent, RefTarget& out, const CompileContext& ctx);
Json WriteRef(const Object* target, const Component* component);
Component* FindComponentForRef(Object& o, const std::string& typeName,
                               const std::function<bool(Component*)>& isT);

template <class T>
struct Codec<Ref<T>> {
    static constexpr bool kObjectLike = std::is_same_v<T, Object> || std::is_same_v<T, Transform>;
    static Setter<Ref<T>> Compile(const Json& j, const CompileContext& ctx) {
        if (j.is_null())
            return AssignSetter(Ref<T>());
        RefTarget target;
        if (!ReadRefTarget(j, !kObjectLike, target, ctx))
            return nullptr;
        return [target](Ref<T>& m, Object* self, const RefResolver& r) {
            m = Ref<T>();
            Object* o = self ? r.Resolve(target, *self) : nullptr;
            if (!o)
                return;
            if constexpr (std::is_same_v<T, Object>) {
                m = Ref<T>(o);
            } else if constexpr (std::is_same_v<T, Transform>) {
                m = Ref<T>(&o->transform());
            } else {
                Component* c = FindComponentForRef(*o, target.component, [](Component* c) {
                    return dynamic_cast<T*>(c) != nullptr;
                });
                m = Ref<T>(c ? dynamic_cast<T*>(c) : nullptr);
            }
        };
    }
    static Json Write(const Ref<T>& v) {
        if constexpr (std::is_same_v<T, Object>)
            return WriteRef(v.get(), nullptr);
        else if constexpr (std::is_same_v<T, Transform>)
            return WriteRef(v.get() ? &v.get()->gameObject() : nullptr, nullptr);
        else
            return WriteRef(v.get() ? &v.get()->gameObject() : nullptr, v.get());
    }
    static void Refs(const Json& j, std::vector<RefTarget>& out) {
        RefTarget target;
        CompileContext quiet;
        if (!j.is_null() && ReadRefTarget(j, !kObjectLike, target, quiet))
            out.push_back(target);
    }
};

// ---- templates and assets

template <>
struct Codec<TemplateRef> {
    static Setter<TemplateRef> Compile(const Json& j, const CompileContext& ctx);
    static Json Write(const TemplateRef& v);
};

bool ReadAssetName(const Json& j, std::string& out, const CompileContext& ctx);

template <class A>
struct Codec<std::shared_ptr<const A>, std::enable_if_t<!std::is_same_v<A, Template>>> {
    static Setter<std::shared_ptr<const A>> Compile(const Json& j, const CompileContext& ctx) {
        if (j.is_null())
            return AssignSetter(std::shared_ptr<const A>());
        std::string name;
        if (!ReadAssetName(j, name, ctx))
            return nullptr;
        if (!ctx.library)
            return AssignSetter(std::shared_ptr<const A>());
        auto asset =
            std::static_pointer_cast<const A>(LibraryAsset(*ctx.library, typeid(A), name, ctx));
        if (!asset)
            return nullptr;
        return AssignSetter(std::move(asset));
    }
    static Json Write(const std::shared_ptr<const A>& v) {
        if (!v)
            return nullptr;
        return Json{{"clip", v->name}};
    }
};

// ---- scene names: plain names only, so content can never point a load at a path

struct SceneName {
    std::string value;
    friend bool operator==(const SceneName&, const SceneName&) = default;
};

template <>
struct Codec<SceneName> {
    static Setter<SceneName> Compile(const Json& j, const CompileContext& ctx) {
        if (!j.is_string())
            return ctx.Error("expected a scene name, got " + JsonTypeName(j)), nullptr;
        SceneName n{j.get<std::string>()};
        if (!Scene::IsSceneName(n.value))
            return ctx.Error("\"" + n.value + "\" is not a scene name (a plain name, no path)"),
                   nullptr;
        return AssignSetter(std::move(n));
    }
    static Json Write(const SceneName& v) { return v.value; }
};

// ---- arrays

// Whether values of M hold references, resolved after every object exists. A codec that has
// `Refs` but declares `kPlainValues` (a record of plain values) has none. The opt-out is asked
// here, where Codec<M> is complete: a constraint on the record codec's own Refs would be read
// while the record's codec is still being defined, and compilers differ in what they see then.
template <class M>
concept HasRefs = requires(const Json& j, std::vector<RefTarget>& out) {
    Codec<M>::Refs(j, out);
}
&&!requires {
    Codec<M>::kPlainValues;
};

template <class M>
struct Codec<std::vector<M>> {
    static Setter<std::vector<M>> Compile(const Json& j, const CompileContext& ctx) {
        if (!j.is_array())
            return ctx.Error("expected an array, got " + JsonTypeName(j)), nullptr;
        std::vector<Setter<M>> items;
        bool ok = true;
        for (size_t i = 0; i < j.size(); ++i) {
            auto s = Codec<M>::Compile(j[i], ctx.At(i));
            ok = ok && s;
            items.push_back(std::move(s));
        }
        if (!ok)
            return nullptr;
        return [items = std::move(items)](std::vector<M>& m, Object* self, const RefResolver& r) {
            m.assign(items.size(), M{});
            for (size_t i = 0; i < items.size(); ++i)
                items[i](m[i], self, r);
        };
    }
    static Json Write(const std::vector<M>& v) {
        Json out = Json::array();
        for (const M& e : v)
            out.push_back(Codec<M>::Write(e));
        return out;
    }
    // Only arrays of references have references: an array of numbers is a plain value.
    static void Refs(const Json& j, std::vector<RefTarget>& out) requires HasRefs<M> {
        if (!j.is_array())
            return;
        for (size_t i = 0; i < j.size(); ++i) {
            const size_t first = out.size();
            Codec<M>::Refs(j[i], out);
            for (size_t k = first; k < out.size(); ++k)
                out[k].at = PointerAppend("", i) + out[k].at;
        }
    }
};

template <class M>
constexpr bool kHasRefs = HasRefs<M>;

// ---- the type builder

template <class T>
class ComponentRegistry::TypeBuilder {
  public:
    explicit TypeBuilder(ComponentType& t) : type_(t) {}

    template <class M>
    TypeBuilder& Field(std::string name, M T::*member) {
        FieldInfo f;
        f.name = std::move(name);
        f.isReference = kHasRefs<M>;
        f.compile = [member](const Json& j, const CompileContext& ctx) -> FieldApplier {
            Setter<M> s = Codec<M>::Compile(j, ctx);
            if (!s)
                return nullptr;
            return [member, s = std::move(s)](Component& c, const RefResolver& r) {
                T& t = static_cast<T&>(c);
                s(t.*member, c.owner(), r);
            };
        };
        f.get = [member](const Component& c) {
            return Codec<M>::Write(static_cast<const T&>(c).*member);
        };
        if constexpr (kHasRefs<M>)
            f.refs = [](const Json& j) {
                std::vector<RefTarget> out;
                Codec<M>::Refs(j, out);
                return out;
            };
        std::erase_if(type_.fields, [&](const FieldInfo& e) { return e.name == f.name; });
        type_.fields.push_back(std::move(f));
        return *this;
    }

    // A check of the designer values after a component was compiled (by `horde check` and
    // whenever content loads); report problems with ctx.Error.
    TypeBuilder& Validate(std::function<void(const T&, const CompileContext&)> check) {
        type_.validators.push_back(
            [check = std::move(check)](const Component& c, const CompileContext& ctx) {
                check(static_cast<const T&>(c), ctx);
            });
        return *this;
    }

  private:
    ComponentType& type_;
};

void AddEnabledField(ComponentType& type);

template <class T>
ComponentRegistry::TypeBuilder<T> ComponentRegistry::Register(std::string name) {
    static_assert(std::is_base_of_v<Component, T>);
    auto t = std::make_unique<ComponentType>(ComponentType{
        name, typeid(T), [] { return std::make_unique<T>(); }, DetectHooks<T>(), {}, {}});
    AddEnabledField(*t);
    ComponentType& ref = *t;
    types_[name] = std::move(t);
    return TypeBuilder<T>(ref);
}

}  // namespace horde
