#pragma once
// The content of one content folder: scenes, templates and assets, parsed once and kept.
//
//   content/scenes/<name>.json    {"objects": [ object... ]}
//   content/prefabs/<name>.json   one object (its name defaults to the template's)
//   content/ui/<name>.json        the same, for interface panels (a name in prefabs/ wins)
//   object: name, tag, active, position, rotation (Euler degrees), scale,
//           components: [{"type": "Type", field: value...}], children: [object...]
//   or an instance: {"prefab": "crate", name/tag/active/position/rotation/scale,
//           "override": {"Type": {fields}, "child/path:Type": {fields}},
//           "components": [...more], "children": [...more]}
//
// Every error names the file and the JSON pointer; a scene or template with errors is never
// built.
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <typeindex>
#include <vector>

#include "ContentError.h"
#include "Registry.h"

namespace horde {

class CompiledTree;

class ContentLibrary {
  public:
    // Objects inside objects (a root counts 1), templates included; deeper is an error.
    static constexpr size_t kMaxObjectDepth = 256;
    // A file's compilation compiles every template it uses (placed as an object or named by a
    // field) inside itself, so a chain of templates is a recursion however shallow each one
    // is. Its depth counts the object levels of every file on the way: an object at level d
    // that uses a template of depth t goes d + t deep (a chain of n templates, each placing
    // the next at its root, n). Deeper is an error.
    static constexpr size_t kMaxTemplateDepth = 512;
    // Objects in one scene or template, its templates' objects included. Each template placed
    // is copied whole where it is placed, so a template placing another twice, which places
    // another twice, and so on, doubles its size with every link; more is an error.
    static constexpr size_t kMaxObjects = 65536;

    explicit ContentLibrary(std::filesystem::path root);
    ~ContentLibrary();
    const std::filesystem::path& root() const { return root_; }

    // A template by name; null with errors when it is missing or broken.
    TemplateRef Template(const std::string& name, ContentErrors& errors) const;
    // A scene by name; null with errors when it is missing or broken.
    TemplateRef SceneByName(const std::string& name, ContentErrors& errors) const;
    // For Scene::SetSceneSource.
    Scene::SceneSource SceneSource() const;

    // Names of the files in a content subfolder with an extension ("scenes", ".json").
    std::vector<std::string> List(const std::string& folder, const std::string& extension) const;
    // Reads and parses a JSON file of the content (see JsonReader.h for what it refuses);
    // parse errors carry line and column.
    std::optional<Json> ReadJson(const std::string& relativePath, ContentErrors& errors) const;
    // Reads a text file of the content; nullopt with an error when it cannot be read.
    std::optional<std::string> ReadText(const std::string& relativePath,
                                        ContentErrors& errors) const;
    // "content/scenes/Level_01.json": how errors name a file.
    std::string DisplayPath(const std::string& relativePath) const;

    // Validates every scene and template (and the assets they name). Empty when all is well.
    ContentErrors CheckAll() const;

    // Asset cache behind {"clip": "name"} fields.
    std::shared_ptr<const void> Asset(std::type_index type, const std::string& name,
                                      const CompileContext& ctx) const;

    // Compiles one component's fields from JSON into `c` now (for `--set` on a running scene).
    static bool ApplyField(Component& c, const std::string& field, const Json& value,
                           const ContentLibrary* lib, ContentErrors& errors);

  private:
    std::shared_ptr<const CompiledTree> Load(const std::string& folder, const std::string& name,
                                             bool isScene, ContentErrors& errors) const;
    // One attempt at one file, inside the compilation of another or from Load.
    std::shared_ptr<const CompiledTree> LoadFile(const std::string& folder, const std::string& name,
                                                 bool isScene, ContentErrors& errors) const;
    std::filesystem::path root_;
    struct Entry {
        std::shared_ptr<const CompiledTree> tree;
        ContentErrors errors;
    };
    mutable std::map<std::string, Entry> trees_;  // "prefabs/crate", "scenes/Level_01"
    mutable std::set<std::string> loading_;  // guards against templates that contain themselves
    // The compile depth (kMaxTemplateDepth) of the object being compiled now; 0 between
    // compilations. Set by the compiler of each file as it walks its objects.
    mutable size_t compileDepth_ = 0;
    struct Compiling {
        size_t base;   // compileDepth_ of the object that asked for the file
        size_t depth;  // the deepest the file's compilation went so far, from base
    };
    mutable std::vector<Compiling> compiling_;  // the files being compiled, outermost first
    // The first file a compilation reached deeper than kMaxTemplateDepth; Load compiles it
    // from the outside.
    struct Deferred {
        std::string folder, name;
        bool isScene;
    };
    mutable std::optional<Deferred> deferred_;
    friend class CompileDepthScope;
    mutable std::map<std::pair<std::type_index, std::string>, std::shared_ptr<const void>> assets_;
};

}  // namespace horde
