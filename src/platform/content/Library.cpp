#include "Library.h"

#include <algorithm>
#include <set>
#include <utility>

#include "Compiled.h"
#include "JsonReader.h"
#include "TemplateUses.h"
#include "platform/storage/Files.h"

namespace horde {
namespace fs = std::filesystem;

// Tells the library the compile depth of the object being compiled, for the templates it
// uses; the depth before is back when the object is done.
class CompileDepthScope {
  public:
    CompileDepthScope(const ContentLibrary& lib, size_t depth)
        : lib_(lib), saved_(lib.compileDepth_) {
        // The member is mutable, so it can be set through a const reference. The old value was
        // saved in the initializer list, before this line overwrites it.
        lib_.compileDepth_ = depth;
    }
    ~CompileDepthScope() { lib_.compileDepth_ = saved_; }
    // A copy would restore the saved depth a second time, at the end of its own life, when another
    // object may be compiling.
    CompileDepthScope(const CompileDepthScope&) = delete;
    CompileDepthScope& operator=(const CompileDepthScope&) = delete;

  private:
    const ContentLibrary& lib_;
    size_t saved_;
};

namespace {

// Everything one file's compilation needs.
struct FileCompiler {
    const ContentLibrary& lib;
    CompileContext root;  // file + errors
    bool isScene;
    // Failed() compares against this count. LoadFile gives each file a fresh error list and passes
    // 0, so a single error is enough to keep the file from yielding a tree.
    size_t errorsAtStart;
    size_t base;         // the compile depth of the object that asked for the file; 0 from outside
    size_t objects = 0;  // compiled so far, templates' objects included
    bool tooMany = false;

    // Adds `n` objects; false (with one error for the file) past kMaxObjects.
    bool CountObjects(size_t n, const CompileContext& ctx) {
        // The sum is kept even when it goes over, so later calls for the same file fail too. With
        // 65535 objects counted, one more gives 65536 and passes, and the next one fails. A
        // template adds its whole object count at once, not 1.
        objects += n;
        if (objects <= ContentLibrary::kMaxObjects)
            return true;
        if (!tooMany)
            ctx.Error(fmt::format("more than {} objects, the objects of its templates included",
                                  ContentLibrary::kMaxObjects));
        tooMany = true;
        return false;
    }

    bool Failed() const { return root.errors->size() > errorsAtStart; }
    // A context at a place kept in a compiled tree, reporting to this file's errors.
    CompileContext At(const ContentPlace& place) const {
        return CompileContext::At(&lib, place, root.errors);
    }

    // Returns the levels of objects compiled into `out` (1 for a lone object, 0 for none);
    // `depth` is the level `out` sits at, 1 for a root.
    size_t Node(const Json& j, const CompileContext& ctx, CompiledNode& out,
                const std::string& defaultName, size_t depth);
    bool Component(const Json& j, const CompileContext& ctx, CompiledComponent& out);
    void Fields(const Json& j, const CompileContext& ctx, CompiledComponent& out, bool skipType);
    void Override(const Json& j, const CompileContext& ctx, CompiledNode& node);
    void Validate(const CompiledNode& node) const;
    void CheckRefs(const std::vector<CompiledNode>& roots) const;
};

// On a wrong type `out` is left as it was, so a bad "name" or "tag" keeps the default or the
// template's value while the rest of the object is still read.
bool ReadName(const Json& j, const CompileContext& ctx, std::string& out) {
    if (!j.is_string())
        return ctx.Error("expected a string, got " + JsonTypeName(j)), false;
    out = j.get<std::string>();
    return true;
}

bool ReadVec3(const Json& j, const CompileContext& ctx, Vec3& out) {
    return ReadFloats(j, &out.x, 3, 3, ctx);
}

// A chain of templates compiles as a recursion through Node, Component and Fields: what only
// names the object in errors stays out of their frames, in these helpers.

// The path of an object named `name` where `ctx` is: under the object it names, else a root.
[[gnu::noinline]] std::string ObjectPath(const CompileContext& ctx, const std::string& name,
                                         bool isScene) {
    return ctx.object ? *ctx.object + "/" + name : (isScene ? "/" : "") + name;
}

// The name an object goes by before its template is found: its own, else the template's.
[[gnu::noinline]] std::string FirstName(const Json& j, const std::string& fallback) {
    for (const char* key : {"name", "prefab"})
        if (const auto it = j.find(key); it != j.end() && it->is_string())
            return it->get<std::string>();
    return fallback;
}

// `ctx` at `key` of the object at `path` (which outlives it).
[[gnu::noinline]] CompileContext InObject(const CompileContext& ctx, const char* key,
                                          const std::string& path) {
    CompileContext at = ctx.At(key);
    at.object = &path;
    at.component = nullptr;
    return at;
}

[[gnu::noinline]] void SetPlace(ContentPlace& place, const CompileContext& ctx,
                                const std::string* object, const std::string* component) {
    place = {ctx.file, ctx.pointer, object ? *object : "", component ? *component : ""};
}

[[gnu::noinline]] void AddRefUses(CompiledComponent& out, const FieldInfo& f, const Json& v,
                                  const CompileContext& at) {
    for (RefTarget& s : f.refs(v)) {
        out.refUses.push_back({s, at.Place()});
        out.refUses.back().where.pointer += s.at;
    }
}

// The object's own values (and an unknown key): kept out of Node's frame, see ObjectPath.
[[gnu::noinline]] void Property(const std::string& key, const Json& v, const CompileContext& at,
                                CompiledNode& out) {
    if (key == "tag") {
        ReadName(v, at, out.tag);
    } else if (key == "active") {
        if (!v.is_boolean())
            at.Error("expected true or false, got " + JsonTypeName(v));
        else
            out.active = v.get<bool>();
    } else if (key == "position") {
        ReadVec3(v, at, out.position);
    } else if (key == "rotation") {
        Vec3 e{};
        if (ReadVec3(v, at, e))
            out.rotation = FromEuler(e);
    } else if (key == "scale") {
        ReadVec3(v, at, out.scale);
    } else {
        at.Error("unknown key \"" + key +
                 "\" (an object has name, tag, active, position, rotation, scale, components, "
                 "children, prefab, override)");
    }
}

size_t FileCompiler::Node(const Json& j, const CompileContext& ctx, CompiledNode& out,
                          const std::string& defaultName, size_t depth) {
    // Building, checking and destroying a tree all walk it recursively: the limit keeps every
    // walk within the stack.
    if (depth > ContentLibrary::kMaxObjectDepth)
        return ctx.Error(fmt::format("objects nest deeper than {} levels",
                                     ContentLibrary::kMaxObjectDepth)),
               0;
    if (!j.is_object())
        return ctx.Error("expected an object, got " + JsonTypeName(j)), 0;
    const CompileDepthScope scope(lib, base + depth);
    out.name = defaultName;
    // Every error inside names the object's path. The name is read first (keys come sorted);
    // until the template is found, a placed one goes by the template's name.
    std::string path = ObjectPath(ctx, FirstName(j, defaultName), isScene);
    size_t height = 1;
    if (j.contains("prefab")) {
        std::string name;
        if (!ReadName(j["prefab"], InObject(ctx, "prefab", path), name))
            return 0;
        auto t = std::static_pointer_cast<const CompiledTree>(
            LibraryTemplate(lib, name, InObject(ctx, "prefab", path)));
        if (!t)
            return 0;
        if (depth - 1 + t->height() > ContentLibrary::kMaxObjectDepth)
            return InObject(ctx, "prefab", path)
                       .Error(fmt::format(
                           "objects nest deeper than {} levels: the template \"{}\" is {} deep "
                           "and placed at level {}",
                           ContentLibrary::kMaxObjectDepth, name, t->height(), depth)),
                   0;
        if (!CountObjects(t->objects(), ctx.At("prefab")))
            return 0;
        out = t->roots().front();
        height = t->height();
    } else {
        if (!CountObjects(1, ctx))
            return 0;
        if (j.contains("override"))
            InObject(ctx, "override", path).Error("\"override\" needs a \"prefab\" to override");
    }
    if (j.contains("name"))
        ReadName(j["name"], InObject(ctx, "name", path), out.name);
    path = ObjectPath(ctx, out.name, isScene);
    SetPlace(out.where, ctx, &path, nullptr);
    for (auto& [key, v] : j.items()) {
        CompileContext at = ctx.At(key);
        at.object = &path;
        at.component = nullptr;
        if (key == "prefab" || key == "name")
            continue;
        if (key == "components") {
            if (!v.is_array()) {
                at.Error("expected an array of components, got " + JsonTypeName(v));
                continue;
            }
            for (size_t i = 0; i < v.size(); ++i) {
                CompiledComponent c;
                if (Component(v[i], at.At(i), c))
                    out.components.push_back(std::move(c));
            }
        } else if (key == "children") {
            if (!v.is_array()) {
                at.Error("expected an array of objects, got " + JsonTypeName(v));
                continue;
            }
            for (size_t i = 0; i < v.size(); ++i) {
                CompiledNode child;
                height = std::max(height, 1 + Node(v[i], at.At(i), child, "Object", depth + 1));
                out.children.push_back(std::move(child));
            }
        } else if (key == "override") {
            if (j.contains("prefab"))
                Override(v, at, out);
        } else {
            Property(key, v, at, out);
        }
    }
    return height;
}

bool FileCompiler::Component(const Json& j, const CompileContext& ctx, CompiledComponent& out) {
    if (!j.is_object())
        return ctx.Error("expected a component object, got " + JsonTypeName(j)), false;
    if (!j.contains("type") || !j["type"].is_string())
        return ctx.Error("a component needs \"type\": \"TypeName\""), false;
    const std::string typeName = j["type"].get<std::string>();
    out.type = ComponentRegistry::Get().Find(typeName);
    if (!out.type)
        return ctx.At("type").Error("unknown component type \"" + typeName + "\""), false;
    SetPlace(out.where, ctx, ctx.object, &out.type->name);
    Fields(j, ctx, out, true);
    return true;
}

void FileCompiler::Fields(const Json& j, const CompileContext& ctx, CompiledComponent& out,
                          bool skipType) {
    if (!j.is_object())
        return ctx.Error("expected an object of fields, got " + JsonTypeName(j));
    for (auto& [key, v] : j.items()) {
        if (skipType && key == "type")
            continue;
        CompileContext at = ctx.At(key);
        at.component = &out.type->name;
        const FieldInfo* f = out.type->FindField(key);
        if (!f) {
            at.Error("unknown field \"" + key + "\" of " + out.type->name);
            continue;
        }
        FieldApplier apply = f->compile(v, at);
        if (!apply)
            continue;
        if (f->isReference) {
            out.refs.push_back(std::move(apply));
            if (f->refs)
                AddRefUses(out, *f, v, at);
        } else {
            out.values.push_back(std::move(apply));
        }
    }
}

// Follows a path of child names down from `node`; the empty path gives `node` itself. The first
// child with a matching name is taken, and "." or ".." have no special meaning here, unlike in
// reference paths. The result points into a children vector, so it holds only until that vector
// changes.
CompiledNode* FindChild(CompiledNode& node, std::string_view path) {
    CompiledNode* n = &node;
    while (!path.empty() && n) {
        const size_t slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        CompiledNode* next = nullptr;
        for (auto& c : n->children)
            if (c.name == part) {
                next = &c;
                break;
            }
        n = next;
    }
    return n;
}

void FileCompiler::Override(const Json& j, const CompileContext& ctx, CompiledNode& node) {
    if (!j.is_object())
        return ctx.Error(
            "expected an object {\"Type\": {fields}, \"child/path:Type\": {fields}}, got " +
            JsonTypeName(j));
    for (auto& [key, v] : j.items()) {
        CompileContext at = ctx.At(key);
        at.component = nullptr;
        const size_t colon = key.rfind(':');
        const std::string path = colon == std::string::npos ? "" : key.substr(0, colon);
        const std::string typeName = colon == std::string::npos ? key : key.substr(colon + 1);
        CompiledNode* target = FindChild(node, path);
        if (!target) {
            at.Error("the template has no child \"" + path + "\"");
            continue;
        }
        auto it =
            std::find_if(target->components.begin(), target->components.end(),
                         [&](const CompiledComponent& c) { return c.type->name == typeName; });
        if (it == target->components.end()) {
            at.Error("the template has no component " + typeName +
                     (path.empty() ? "" : " on \"" + path + "\""));
            continue;
        }
        const std::string owner =
            (ctx.object ? *ctx.object : "") + (path.empty() ? "" : "/" + path);
        at.object = &owner;
        it->where = {at.file, at.pointer, owner, typeName};
        Fields(v, at, *it, false);
    }
}

// Runs the designer-value checks on a scratch copy of every component.
void FileCompiler::Validate(const CompiledNode& node) const {
    // Values may ask for a resolver although no scene exists yet. This one answers null to
    // everything.
    struct NoRefs : RefResolver {
        Object* Resolve(const RefTarget&, Object&) const override { return nullptr; }
    } none;
    for (const CompiledComponent& cc : node.components) {
        if (cc.type->validators.empty())
            continue;
        // The scratch component starts with its type's defaults, gets the compiled values in list
        // order, and is discarded after the checks.
        auto scratch = cc.type->create();
        for (const FieldApplier& apply : cc.values)
            apply(*scratch, none);
        for (auto& check : cc.type->validators)
            check(*scratch, At(cc.where));
    }
    for (const CompiledNode& c : node.children)
        Validate(c);
}

// Every reference must name an object (and component) that the tree will hold.
void FileCompiler::CheckRefs(const std::vector<CompiledNode>& roots) const {
    // Walks the tree with the path from the root to the current node in `chain`, which is what
    // makes ".." possible without parent pointers in the nodes.
    struct Walker {
        const FileCompiler& fc;
        const std::vector<CompiledNode>& roots;
        std::vector<const CompiledNode*> chain;  // ancestors, then the node

        // nullptr with *unknown set when the path leaves a template (checked when built).
        const CompiledNode* Resolve(const std::string& path, bool* unknown) const {
            *unknown = false;
            // The position while following the path. Empty means the level above the roots, where
            // a scene's top objects are looked up.
            std::vector<const CompiledNode*> at;
            std::string_view rest = path;
            if (!rest.empty() && rest.front() == '/') {
                // An absolute path starts at the scene's top level, which a template cannot know.
                // It is left open here and checked in the scene that places the template.
                if (!fc.isScene)
                    return *unknown = true, nullptr;
                rest.remove_prefix(1);
            } else {
                at = chain;
            }
            while (!rest.empty()) {
                const size_t slash = rest.find('/');
                const std::string_view part = rest.substr(0, slash);
                rest =
                    slash == std::string_view::npos ? std::string_view{} : rest.substr(slash + 1);
                // Skipping these makes an empty path or "." resolve to the object that holds the
                // component, and makes a doubled slash harmless.
                if (part.empty() || part == ".")
                    continue;
                // From a component on Room/Switch, "../Lamp" drops Switch and looks for Lamp among
                // the children of Room. In a scene, ".." from a top object leads to the top level,
                // and a further ".." finds nothing. In a template, stepping above the root leaves
                // what is known, so the answer is unknown and not an error.
                if (part == "..") {
                    if (at.empty())
                        return fc.isScene ? nullptr : (*unknown = true, nullptr);
                    at.pop_back();
                    if (at.empty() && !fc.isScene)
                        return *unknown = true, nullptr;
                    continue;
                }
                const std::vector<CompiledNode>& kids = at.empty() ? roots : at.back()->children;
                const CompiledNode* next = nullptr;
                for (auto& k : kids)
                    if (k.name == part) {
                        next = &k;
                        break;
                    }
                if (!next)
                    return nullptr;
                at.push_back(next);
            }
            // A path that ends at the top level names no object, so in a scene "/" counts as
            // dangling.
            return at.empty() ? nullptr : at.back();
        }

        void Walk(const CompiledNode& n) {
            // Paired with the pop at the end: siblings must see only their real ancestors.
            chain.push_back(&n);
            for (const CompiledComponent& cc : n.components)
                for (const auto& use : cc.refUses) {
                    bool unknown = false;
                    const CompiledNode* target = Resolve(use.target.path, &unknown);
                    if (unknown)
                        continue;
                    const CompileContext where = fc.At(use.where);
                    // A template's reference to the scene is checked in each scene that places
                    // it: the error is the scene's, at the place the template wrote it.
                    const std::string in =
                        use.where.file == fc.root.file ? "" : " in " + fc.root.file;
                    if (!target) {
                        where.Error("dangling reference: no object \"" + use.target.path + "\"" +
                                    in);
                        continue;
                    }
                    // An empty component name means that the reference is to the object itself, so
                    // finding the object is enough.
                    if (!use.target.component.empty() &&
                        std::none_of(target->components.begin(), target->components.end(),
                                     [&](const CompiledComponent& c) {
                                         return c.type->name == use.target.component;
                                     }))
                        where.Error("dangling reference: \"" + use.target.path +
                                    "\" has no component " + use.target.component + in);
                }
            for (const CompiledNode& c : n.children)
                Walk(c);
            chain.pop_back();
        }
    } walker{*this, roots, {}};
    for (const CompiledNode& r : roots)
        walker.Walk(r);
}

std::pair<int, int> LineColumn(const std::string& text, size_t byte) {
    int line = 1, col = 1;
    for (size_t i = 0; i < byte && i < text.size(); ++i) {
        if (text[i] == '\n') {
            ++line;
            col = 1;
        } else {
            ++col;
        }
    }
    return {line, col};
}

}  // namespace

// ---------------------------------------------------------------- library

ContentLibrary::ContentLibrary(fs::path root) : root_(std::move(root)) {}
ContentLibrary::~ContentLibrary() = default;

std::string ContentLibrary::DisplayPath(const std::string& relativePath) const {
    return (root_ / relativePath).lexically_normal().string();
}

std::optional<std::string> ContentLibrary::ReadText(const std::string& relativePath,
                                                    ContentErrors& errors) const {
    std::vector<uint8_t> bytes;
    std::string reason;
    if (!ReadRegularFile((root_ / relativePath).string(), bytes, reason)) {
        errors.push_back({DisplayPath(relativePath), "", "cannot read the file: " + reason});
        return std::nullopt;
    }
    return std::string(bytes.begin(), bytes.end());
}

std::optional<Json> ContentLibrary::ReadJson(const std::string& relativePath,
                                             ContentErrors& errors) const {
    auto text = ReadText(relativePath, errors);
    if (!text)
        return std::nullopt;
    JsonParseError e;
    auto j = ParseJson(*text, e);
    if (j)
        return j;
    // Depth errors carry no byte offset, so they are located by the JSON pointer alone.
    if (e.kind == JsonParseError::Kind::Depth) {
        errors.push_back({DisplayPath(relativePath), e.pointer, e.message});
    } else {
        auto [line, col] = LineColumn(*text, e.byte);
        errors.push_back(
            {DisplayPath(relativePath), e.pointer,
             fmt::format("invalid JSON at line {}, column {}: {}", line, col, e.message)});
    }
    return std::nullopt;
}

std::vector<std::string> ContentLibrary::List(const std::string& folder,
                                              const std::string& extension) const {
    std::vector<std::string> names;
    std::error_code ec;
    // Whatever is not a folder: a FIFO or a device where a file belongs is reported when read.
    for (auto& e : fs::directory_iterator(root_ / folder, ec))
        if (!e.is_directory(ec) && e.path().extension() == extension)
            names.push_back(e.path().stem().string());
    std::sort(names.begin(), names.end());
    return names;
}

std::shared_ptr<const CompiledTree> ContentLibrary::LoadFile(const std::string& folder,
                                                             const std::string& name, bool isScene,
                                                             ContentErrors& errors) const {
    const std::string key = folder + "/" + name;
    // The file asking for this one (if any) goes as deep as this one goes, from here.
    auto used = [this](const std::shared_ptr<const CompiledTree>& tree) {
        if (tree && !compiling_.empty()) {
            Compiling& asking = compiling_.back();
            asking.depth = std::max(asking.depth, compileDepth_ - asking.base + tree->depth());
        }
        return tree;
    };
    if (auto it = trees_.find(key); it != trees_.end()) {
        errors.insert(errors.end(), it->second.errors.begin(), it->second.errors.end());
        return used(it->second.tree);
    }
    const std::string rel = key + ".json";
    // (The refusals and the checks after the compilation are lambdas of their own: a chain of
    // templates goes through this frame at every link, and it stays small without them.)
    const auto refused = [&] {
        if (!Scene::IsSceneName(name))
            errors.push_back({DisplayPath(folder), "",
                              "\"" + name + "\" is not a plain name (no path allowed)"});
        else if (loading_.count(key))
            errors.push_back({DisplayPath(rel), "", "the template contains itself"});
        else
            return false;
        return true;
    };
    if (refused())
        return nullptr;
    // Too deep to compile here: Load compiles it from the outside. The rest of this attempt is
    // not worth compiling (nothing on its way is kept).
    if (deferred_ || compileDepth_ >= kMaxTemplateDepth) {
        if (!deferred_)
            deferred_ = Deferred{folder, name, isScene};
        return nullptr;
    }
    loading_.insert(key);
    compiling_.push_back({compileDepth_, 0});
    ContentErrors own;
    std::shared_ptr<const CompiledTree> tree;
    if (auto j = ReadJson(rel, own)) {
        FileCompiler fc{*this, CompileContext{this, DisplayPath(rel), "", &own}, isScene, 0,
                        compileDepth_};
        std::vector<CompiledNode> roots;
        size_t height = 0;
        if (isScene) {
            const auto shaped = [&] {
                if (!j->is_object() || !j->contains("objects") || !(*j)["objects"].is_array())
                    return fc.root.Error("a scene is {\"objects\": [...]}"), false;
                for (auto& [k, v] : j->items())
                    if (k != "objects")
                        fc.root.At(k).Error("unknown key \"" + k + "\" (a scene has objects)");
                return true;
            };
            if (shaped()) {
                const Json& objs = (*j)["objects"];
                for (size_t i = 0; i < objs.size(); ++i) {
                    CompiledNode n;
                    height = std::max(
                        height, fc.Node(objs[i], fc.root.At("objects").At(i), n, "Object", 1));
                    roots.push_back(std::move(n));
                }
            }
        } else {
            CompiledNode n;
            height = fc.Node(*j, fc.root, n, name, 1);
            roots.push_back(std::move(n));
        }
        const auto finish = [&] {
            // Every component's own checks run even beside field errors, so a check lists
            // all. The values that failed to compile keep their defaults in the scratch copies.
            for (auto& r : roots)
                fc.Validate(r);
            if (!fc.Failed())
                fc.CheckRefs(roots);
            // Decided from the templates' own depths, cached or not, so the verdict never
            // depends on what was compiled before.
            const size_t depth = std::max(height, compiling_.back().depth);
            if (depth > kMaxTemplateDepth && !deferred_)
                fc.root.Error(
                    fmt::format("templates nest deeper than {} levels: objects, and "
                                "templates placed or named in fields, go {} deep",
                                kMaxTemplateDepth, depth));
            if (!fc.Failed())
                tree = std::make_shared<CompiledTree>(name, std::move(roots), height, depth,
                                                      fc.objects);
        };
        finish();
    }
    loading_.erase(key);
    compiling_.pop_back();
    errors.insert(errors.end(), own.begin(), own.end());
    if (deferred_)
        return nullptr;  // not kept: asked for from elsewhere, it may compile
    trees_[key] = Entry{tree, std::move(own)};
    return used(tree);
}

std::shared_ptr<const CompiledTree> ContentLibrary::Load(const std::string& folder,
                                                         const std::string& name, bool isScene,
                                                         ContentErrors& errors) const {
    ContentErrors first;
    auto tree = LoadFile(folder, name, isScene, first);
    if (!loading_.empty() || !deferred_) {
        errors.insert(errors.end(), first.begin(), first.end());
        return tree;
    }
    // Asked for from outside, it reached a file too deep to compile: it goes deeper than the
    // limit wherever it is asked for from, so it fails. The file it reached is compiled from
    // here, next (and so on down), so that the files between find it kept when they are
    // asked for: each file is compiled whole once, and a chain of any length, or a loop too
    // long to see in one compilation, costs time in proportion to its length.
    // (In a lambda of its own: Load is on the way of every chain of templates, and its frame
    // stays small without this part's temporaries.)
    const auto decide = [&] {
        Deferred at{folder, name, isScene};
        while (deferred_) {
            const Deferred d = *std::exchange(deferred_, std::nullopt);
            trees_[at.folder + "/" + at.name] = Entry{
                nullptr,
                {{DisplayPath(at.folder + "/" + at.name + ".json"), "",
                  fmt::format("templates nest deeper than {} levels on the way to {} (objects, "
                              "and templates placed or named in fields)",
                              kMaxTemplateDepth, DisplayPath(d.folder + "/" + d.name + ".json"))}}};
            ContentErrors ignored;
            LoadFile(d.folder, d.name, d.isScene, ignored);
            at = d;
        }
        const Entry& decided = trees_.at(folder + "/" + name);
        errors.insert(errors.end(), decided.errors.begin(), decided.errors.end());
        return decided.tree;
    };
    return decide();
}

TemplateRef ContentLibrary::Template(const std::string& name, ContentErrors& errors) const {
    // Interface panels live beside the world's templates, in ui/, under names of their own.
    std::error_code ec;
    // The name is checked before it becomes part of a path. A name found in neither folder goes on
    // to "prefabs", so the read error names that folder.
    if (Scene::IsSceneName(name) &&
        !fs::is_regular_file(root_ / "prefabs" / (name + ".json"), ec) &&
        fs::is_regular_file(root_ / "ui" / (name + ".json"), ec))
        return Load("ui", name, false, errors);
    return Load("prefabs", name, false, errors);
}

TemplateRef ContentLibrary::SceneByName(const std::string& name, ContentErrors& errors) const {
    return Load("scenes", name, true, errors);
}

Scene::SceneSource ContentLibrary::SceneSource() const {
    // The function keeps a pointer to this library, so the library must outlive every user of it.
    return [this](std::string_view name, std::vector<std::string>& out) -> TemplateRef {
        ContentErrors errors;
        TemplateRef t = SceneByName(std::string(name), errors);
        for (auto& e : errors)
            out.push_back(e.ToString());
        return t;
    };
}

std::shared_ptr<const void> ContentLibrary::Asset(std::type_index type, const std::string& name,
                                                  const CompileContext& ctx) const {
    // The stored pointer has no type, so the type is part of the key: two kinds of asset can share
    // a name without being mixed up.
    const auto key = std::make_pair(type, name);
    if (auto it = assets_.find(key); it != assets_.end()) {
        // A null entry records a load that failed before. Each further user gets an error at its
        // own place, and the loader is not run again.
        if (!it->second)
            ctx.Error("the clip \"" + name + "\" has errors");
        return it->second;
    }
    const auto* info = ComponentRegistry::Get().FindAsset(type);
    if (!info) {
        ctx.Error("internal: no loader for this kind of asset");
        return nullptr;
    }
    if (!Scene::IsSceneName(name)) {
        ctx.Error("\"" + name + "\" is not a plain " + info->kind + " name");
        return nullptr;
    }
    auto asset = info->load(*this, name, ctx);
    assets_[key] = asset;
    return asset;
}

ContentErrors ContentLibrary::CheckAll() const {
    ContentErrors all;
    for (auto& n : List("prefabs", ".json"))
        Template(n, all);
    for (auto& n : List("ui", ".json"))
        Template(n, all);
    // Scene checks (a navmesh build, say) cost too much for every load: they run here, on
    // the scenes that compiled.
    for (auto& n : List("scenes", ".json")) {
        // Errors from earlier files are already in the list, so only growth since this point tells
        // whether this scene had any.
        const size_t before = all.size();
        const TemplateRef scene = SceneByName(n, all);
        if (scene && all.size() == before)
            if (const auto* tree = dynamic_cast<const CompiledTree*>(scene.get())) {
                // The pointer is empty because a scene check looks at the whole file, not at one
                // value.
                const CompileContext ctx{this, DisplayPath("scenes/" + n + ".json"), "", &all};
                for (const auto& [checkName, check] : ComponentRegistry::Get().sceneChecks())
                    check(tree->roots(), ctx);
            }
    }
    // A broken template is reported by itself and again by every user: list each error once.
    ContentErrors unique;
    std::set<std::string> seen;
    for (auto& e : all)
        if (seen.insert(e.ToString()).second)
            unique.push_back(e);
    return unique;
}

// Compiles and applies in one go, with nothing kept in the library. On each false return the
// component has not been touched, as the applier runs only after everything else succeeded.
bool ContentLibrary::ApplyField(Component& c, const std::string& field, const Json& value,
                                const ContentLibrary* lib, ContentErrors& errors) {
    const ComponentType* type = ComponentRegistry::Get().Find(c.typeName());
    if (!type) {
        errors.push_back({"", "", "component type \"" + c.typeName() + "\" is not registered"});
        return false;
    }
    const FieldInfo* f = type->FindField(field);
    if (!f) {
        errors.push_back({"", "", "unknown field \"" + field + "\" of " + type->name});
        return false;
    }
    CompileContext ctx{lib, "--set", "/" + field, &errors};
    FieldApplier apply = f->compile(value, ctx);
    if (!apply)
        return false;
    // The component is already in a running scene, so references are resolved there at once. `c`
    // must therefore belong to a scene.
    apply(c, SceneResolver(c.scene()));
    return true;
}

// ---------------------------------------------------------------- hooks used by the codecs

TemplateRef LibraryTemplate(const ContentLibrary& lib, const std::string& name,
                            const CompileContext& ctx) {
    ContentErrors errors;
    TemplateRef t = lib.Template(name, errors);
    if (t)
        return t;
    if (errors.empty())
        return ctx.Error("unknown template \"" + name + "\""), nullptr;
    // When the template fails through a template it uses, its first error already quotes the
    // cause: quote only that, or a chain of templates gives messages that grow with every link.
    const ContentError& first = errors.front();
    const std::string cause = UsedTemplateCause(first);
    ctx.Error(std::string(kTemplateFails) + name + "\"" + std::string(kFailsWith) +
              (cause.empty() ? first.ToString() : cause));
    return nullptr;
}

std::shared_ptr<const void> LibraryAsset(const ContentLibrary& lib, std::type_index type,
                                         const std::string& name, const CompileContext& ctx) {
    return lib.Asset(type, name, ctx);
}

}  // namespace horde
