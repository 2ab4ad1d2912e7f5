#pragma once
// The component types that content may name, with their designer fields by name, the enums
// that fields take by member name, and the loaders of named assets (clips).
//
//   void RegisterPhysicsTypes() {
//       auto& r = ComponentRegistry::Get();
//       r.Register<BoxCollider>("BoxCollider")
//           .Field("center", &BoxCollider::center)
//           .Field("isTrigger", &BoxCollider::isTrigger);
//   }
//
// Field types: bool, int, float, std::string, Vec2, Vec3, Vec4, Quat (Euler degrees in
// content), Color ([r,g,b] or [r,g,b,a]), registered enums (member name or value),
// std::vector of any of these, Ref<Object>, Ref<Transform>, Ref<T> for a component type
// ({"ref": "path", "component": "Type"}), TemplateRef ({"prefab": "name"}) and
// std::shared_ptr<const A> for a registered asset type ({"clip": "name"}).
// Every component also has the field "enabled".
#include <nlohmann/json.hpp>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <utility>
#include <vector>

#include "ContentError.h"
#include "Excerpt.h"
#include "platform/core/Core.h"
#include "platform/core/EnumTable.h"

namespace horde {

using Json = nlohmann::json;
class ContentLibrary;
struct CompiledNode;

// Where a value being compiled sits: for error messages and asset look-ups.
struct CompileContext {
    CompileContext() = default;
    CompileContext(const ContentLibrary* library, std::string file, std::string pointer,
                   ContentErrors* errors, const std::string* object = nullptr,
                   const std::string* component = nullptr)
        : library(library),
          file(std::move(file)),
          pointer(std::move(pointer)),
          errors(errors),
          object(object),
          component(component) {}
    const ContentLibrary* library = nullptr;  // null: assets and templates cannot be resolved
    std::string file;
    std::string pointer;
    ContentErrors* errors = nullptr;
    // What the value belongs to, named in its errors: the path of its object and the type of
    // its component (null: none). They point at strings that outlive the context (the object's
    // path while it compiles, a type's registered name, a kept place): a chain of templates
    // compiles as a recursion, and every context on it stays small.
    const std::string* object = nullptr;
    const std::string* component = nullptr;
    void Error(std::string message) const;
    CompileContext At(const std::string& token) const;
    CompileContext At(size_t index) const;
    ContentPlace Place() const;
    // A context at a kept place, which must outlive it.
    static CompileContext At(const ContentLibrary* library, const ContentPlace& place,
                             ContentErrors* errors) {
        return {library, place.file, place.pointer, errors, &place.object, &place.component};
    }
};

// The check most validators share: reports `field` when `v` is below 0.
void NotNegative(float v, const char* field, const CompileContext& ctx);

// What a reference written in content names: an object by path and maybe one of its
// components; resolved when the objects exist.
struct RefTarget {
    std::string path;       // "" = the object itself; "/A/B" from the scene root; "a/b" relative
    std::string component;  // type name, empty for an object or transform reference
    // Where in its field's value it is written, as a JSON pointer from the field: "" for the
    // value itself, "/2/bind" for the binding of a list's third entry. Errors point there.
    std::string at;
};

// Resolves references while a tree is built (or, for --set, in the running scene).
class RefResolver {
  public:
    virtual ~RefResolver() = default;
    // The object a path names, seen from `from`; null when it does not exist.
    virtual Object* Resolve(const RefTarget& target, Object& from) const = 0;
};

// Applies a compiled field value to a component.
using FieldApplier = std::function<void(Component&, const RefResolver&)>;

struct FieldInfo {
    std::string name;
    bool isReference = false;  // resolved against the built tree (checked for dangling refs)
    // Compiles a JSON value into an applier; reports errors to ctx and returns empty on error.
    std::function<FieldApplier(const Json&, const CompileContext&)> compile;
    // The current value as JSON (references as object paths, null when unset).
    std::function<Json(const Component&)> get;
    // The references a value names, so loaders can check that they exist.
    std::function<std::vector<RefTarget>(const Json&)> refs;
};

struct ComponentType {
    std::string name;
    std::type_index type;
    std::function<std::unique_ptr<Component>()> create;
    uint32_t hooks = kHookAll;
    std::vector<FieldInfo> fields;
    std::vector<std::function<void(const Component&, const CompileContext&)>> validators;
    const FieldInfo* FindField(std::string_view name) const;
};

// ---- value codecs: how one C++ type reads from and writes to JSON

template <class M, class = void>
struct Codec;  // specialised below and in Registry.inl

class ComponentRegistry {
  public:
    static ComponentRegistry& Get();

    template <class T>
    class TypeBuilder;
    // Registering a name again replaces the earlier entry.
    template <class T>
    TypeBuilder<T> Register(std::string name);

    const ComponentType* Find(std::string_view name) const;
    const ComponentType* Find(std::type_index type) const;
    std::vector<const ComponentType*> Types() const;

    // Enums: members by name (the table beside the enum's declaration, see EnumTable.h);
    // content may give a name or the numeric value.
    template <class E, std::size_t N>
    void RegisterEnum(std::string name, const EnumMember<E> (&members)[N]) {
        EnumInfo info{std::move(name), {}};
        for (const EnumMember<E>& m : members)
            info.members.emplace_back(std::string(m.name), static_cast<long long>(m.value));
        enums_[typeid(E)] = std::move(info);
    }
    struct EnumInfo {
        std::string name;
        std::vector<std::pair<std::string, long long>> members;
    };
    const EnumInfo* FindEnum(std::type_index type) const;

    // Assets named in content as {"clip": "name"}; the loader runs once per name and library.
    template <class A>
    using AssetLoader = std::function<std::shared_ptr<const A>(
        const ContentLibrary&, const std::string& name, const CompileContext& ctx)>;
    template <class A>
    void RegisterAsset(std::string kind, AssetLoader<A> loader) {
        assets_[typeid(A)] = AssetInfo{
            std::move(kind),
            [loader](const ContentLibrary& lib, const std::string& n, const CompileContext& ctx) {
                return std::static_pointer_cast<const void>(loader(lib, n, ctx));
            }};
    }
    struct AssetInfo {
        std::string kind;
        std::function<std::shared_ptr<const void>(const ContentLibrary&, const std::string&,
                                                  const CompileContext&)>
            load;
    };
    const AssetInfo* FindAsset(std::type_index type) const;

    // Checks of a whole scene once its objects compiled without errors, for rules that span
    // objects and their placement; `scene` names the file and collects the errors. Adding a
    // name again replaces the earlier check.
    using SceneCheck =
        std::function<void(const std::vector<CompiledNode>& roots, const CompileContext& scene)>;
    void AddSceneCheck(std::string name, SceneCheck check) {
        sceneChecks_[std::move(name)] = std::move(check);
    }
    const std::map<std::string, SceneCheck>& sceneChecks() const { return sceneChecks_; }

  private:
    std::map<std::string, std::unique_ptr<ComponentType>, std::less<>> types_;
    std::map<std::type_index, EnumInfo> enums_;
    std::map<std::type_index, AssetInfo> assets_;
    std::map<std::string, SceneCheck> sceneChecks_;
};

}  // namespace horde

#include "Registry.inl"
