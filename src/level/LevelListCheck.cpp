#include "LevelListCheck.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <map>
#include <memory>
#include <optional>
#include <set>

#include "CameraHandler.h"
#include "CameraTarget.h"
#include "Formation.h"
#include "LevelHandler.h"
#include "platform/physics/Collider.h"
#include "platform/render/Camera.h"
#include "profile/QuestHandler.h"
#include "world/Pickups.h"

namespace horde {
namespace {

// A scratch component holding a compiled component's values; references stay unset (none of
// the fields read here is one).
template <class T>
std::unique_ptr<T> Values(const CompiledComponent& cc) {
    struct NoRefs : RefResolver {
        Object* Resolve(const RefTarget&, Object&) const override { return nullptr; }
    } none;
    auto c = std::make_unique<T>();
    for (const FieldApplier& apply : cc.values)
        apply(*c, none);
    return c;
}

bool Is(const CompiledComponent& cc, const std::type_info& type) {
    return cc.type && cc.type->type == type;
}

// A solid box of ground, in the scene's world space.
struct GroundBox {
    Mat4 toLocal;  // world to the box's own frame (its centre at the origin)
    Vec3 half;
};

// What a level scene holds, gathered in one walk of its compiled tree.
struct LevelContents {
    struct Handler {
        float stepGrid = 0, startGrid = 0;  // its f_StepGrid_X and f_StartGrid_Z, m
        std::string pointer;       // where the scene writes it (its instance, for a template's)
        std::string startPointer;  // its f_StartGrid_Z when the scene writes it, else pointer
    };
    std::vector<Handler> handlers;
    bool mainTarget = false;
    bool cameraHandler = false, cameraTarget = false, mainCamera = false;
    std::vector<GroundBox> ground;
    struct Loot {
        int32_t index = 0;  // its i_SaveCounter, an entry of the profile's iQuestState
        std::string pointer;
    };
    std::vector<Loot> loot;  // the bags whose taking is remembered
};

class LevelWalker {
  public:
    LevelWalker(const std::string& file, LevelContents& out) : file_(file), out_(out) {}

    // An inactive object and all below it are not there when the level starts (the handler,
    // the target, the rig and the ground must be); a coin bag there may still be shown later.
    void Walk(const CompiledNode& n, const Mat4& parent, const std::string& parentPointer,
              bool activeAbove = true) {
        const bool active = activeAbove && n.active;
        // The objects of a template's instance are written in the template: name the instance.
        const std::string at = n.where.file == file_ ? n.where.pointer : parentPointer;
        const Mat4 toWorld = parent * glm::translate(Mat4(1), n.position) *
                             glm::mat4_cast(n.rotation) * glm::scale(Mat4(1), n.scale);
        out_.mainTarget |= active && n.tag == "MainTarget";
        const bool land = active && n.tag == "Land";
        bool box = false;
        for (const CompiledComponent& cc : n.components) {
            const bool here = cc.where.file == file_;
            if (Is(cc, typeid(BonusLoot))) {
                const int32_t index = Values<BonusLoot>(cc)->i_SaveCounter;
                if (BonusLoot::IsSaveIndex(index))
                    out_.loot.push_back(
                        {index, here ? PointerAppend(cc.where.pointer, "i_SaveCounter") : at});
            }
            if (!active)
                continue;
            if (Is(cc, typeid(LevelHandler))) {
                const std::string pointer = here ? cc.where.pointer : at;
                const auto h = Values<LevelHandler>(cc);
                out_.handlers.push_back({h->f_StepGrid_X, h->f_StartGrid_Z, pointer,
                                         here ? PointerAppend(pointer, "f_StartGrid_Z") : pointer});
            }
            out_.cameraHandler |= Is(cc, typeid(CameraHandler));
            out_.cameraTarget |= Is(cc, typeid(CameraTarget));
            out_.mainCamera |= Is(cc, typeid(Camera)) && n.tag == "MainCamera";
            if (land && Is(cc, typeid(BoxCollider))) {
                // The navigation walks the solid boxes of "Land" objects (a unit box for one
                // without any box collider): the same ground here.
                box = true;
                const auto c = Values<BoxCollider>(cc);
                if (c->enabled() && !c->isTrigger)
                    Add(toWorld * glm::translate(Mat4(1), c->center), c->size);
            }
        }
        if (land && !box)
            Add(toWorld, Vec3(1));
        for (const CompiledNode& child : n.children)
            Walk(child, toWorld, at, active);
    }

  private:
    void Add(const Mat4& boxToWorld, Vec3 size) {
        if (std::abs(glm::determinant(boxToWorld)) > 1e-12f)
            out_.ground.push_back({glm::inverse(boxToWorld), size * 0.5f});
    }

    const std::string& file_;
    LevelContents& out_;
};

// Whether the upright segment at (x, z) from 1 m above the spawn height (y = 0) to 1 m below
// it meets a ground box: a member placed there stands on the ground, or drops onto it.
bool GroundUnder(const std::vector<GroundBox>& ground, float x, float z) {
    for (const GroundBox& g : ground) {
        const Vec3 a = Vec3(g.toLocal * glm::vec4(x, 1, z, 1));
        const Vec3 b = Vec3(g.toLocal * glm::vec4(x, -1, z, 1));
        // Clip the segment a + t (b - a), t in [0, 1], by the box's three slabs.
        float from = 0, to = 1;
        for (int axis = 0; axis < 3 && from <= to; ++axis) {
            const float d = b[axis] - a[axis], h = g.half[axis];
            if (std::abs(d) < 1e-9f) {
                if (std::abs(a[axis]) > h)
                    from = 2;  // parallel to the slab and outside it
                continue;
            }
            float t0 = (-h - a[axis]) / d, t1 = (h - a[axis]) / d;
            if (t0 > t1)
                std::swap(t0, t1);
            from = std::max(from, t0);
            to = std::min(to, t1);
        }
        if (from <= to)
            return true;
    }
    return false;
}

// Every place of the spawn grid that a horde of 1 to kGroundCheckedHorde members takes, as
// (column, row): the grid widens with the horde, so the union is not one horde's grid.
std::set<std::pair<int, int>> GridPlaces() {
    std::set<std::pair<int, int>> places;
    for (int n = 1; n <= kGroundCheckedHorde; ++n) {
        const int half = FormationHalfWidth(n), columns = 2 * half + 1;
        for (int i = 0; i < n; ++i)
            places.emplace(i % columns - half, i / columns);
    }
    return places;
}

void CheckGround(const LevelContents::Handler& h, const std::vector<GroundBox>& ground,
                 const CompileContext& scene) {
    static const std::set<std::pair<int, int>> places = GridPlaces();
    int missing = 0;
    std::optional<std::pair<float, float>> first;
    for (const auto& [c, r] : places) {
        const float x = h.stepGrid * static_cast<float>(c);
        const float z = h.startGrid - h.stepGrid * static_cast<float>(r);
        if (GroundUnder(ground, x, z))
            continue;
        ++missing;
        if (!first || z > first->second || (z == first->second && x < first->first))
            first = {x, z};
    }
    if (missing)
        CompileContext{scene.library, scene.file, h.startPointer, scene.errors}.Error(fmt::format(
            "no ground tagged \"Land\" under {} of the {} places of the spawn grid (a horde of "
            "up to {}), the first at x = {:.2f}, z = {:.2f}",
            missing, places.size(), kGroundCheckedHorde, first->first, first->second));
}

LevelContents CheckLevelScene(const CompiledTree& tree, const CompileContext& scene) {
    LevelContents level;
    LevelWalker walker(scene.file, level);
    for (size_t i = 0; i < tree.roots().size(); ++i)
        walker.Walk(tree.roots()[i], Mat4(1), PointerAppend("/objects", i));
    const CompileContext objects{scene.library, scene.file, "/objects", scene.errors};
    if (level.handlers.empty())
        objects.Error("no LevelHandler: a level needs one to spawn the horde and end the level");
    for (size_t i = 1; i < level.handlers.size(); ++i)
        CompileContext{scene.library, scene.file, level.handlers[i].pointer, scene.errors}.Error(
            "a second LevelHandler (the first is at " + level.handlers[0].pointer +
            "): a level has exactly one");
    if (!level.mainTarget)
        objects.Error("no object tagged \"MainTarget\": the horde would have nothing to run to");
    std::vector<std::string> lacking;
    if (!level.cameraHandler)
        lacking.push_back("a CameraHandler");
    if (!level.cameraTarget)
        lacking.push_back("a CameraTarget");
    if (!level.mainCamera)
        lacking.push_back("a Camera tagged \"MainCamera\"");
    if (!lacking.empty())
        objects.Error(
            fmt::format("no camera rig: the level lacks {} (the template camera_rig "
                        "carries them all)",
                        fmt::join(lacking, ", ")));
    if (!level.handlers.empty())
        CheckGround(level.handlers.front(), level.ground, scene);
    return level;
}

void FindIn(const ContentLibrary& lib, const std::string& file, const CompiledNode& n,
            std::vector<LevelList>& out) {
    for (const CompiledComponent& cc : n.components) {
        if (!Is(cc, typeid(QuestHandler)) || cc.where.file != file)
            continue;
        LevelList list{cc.where, {}};
        const CompileContext field = CompileContext::At(&lib, cc.where, nullptr).At("m_QuestList");
        const auto values = Values<QuestHandler>(cc);
        for (size_t i = 0; i < values->m_QuestList.size(); ++i)
            list.levels.push_back(
                {values->m_QuestList[i].s_Level.value, field.At(i).At("s_Level").Place()});
        out.push_back(std::move(list));
    }
    for (const CompiledNode& child : n.children)
        FindIn(lib, file, child, out);
}

}  // namespace

std::vector<LevelList> FindLevelLists(const ContentLibrary& lib) {
    std::vector<LevelList> lists;
    ContentErrors ignored;  // CheckAll reports them
    const auto search = [&](const std::string& folder, const std::string& name) {
        // A file gives a QuestHandler its values only by naming the type (as a component's
        // type or in an override's key): the others need not be compiled to be passed over.
        const std::string file = folder + "/" + name + ".json";
        const std::optional<std::string> text = lib.ReadText(file, ignored);
        if (!text || text->find("QuestHandler") == std::string::npos)
            return;
        const TemplateRef t =
            folder == "scenes" ? lib.SceneByName(name, ignored) : lib.Template(name, ignored);
        if (const auto* tree = dynamic_cast<const CompiledTree*>(t.get()))
            for (const CompiledNode& root : tree->roots())
                FindIn(lib, lib.DisplayPath(file), root, lists);
    };
    for (const char* folder : {"prefabs", "ui"})
        for (const std::string& name : lib.List(folder, ".json"))
            search(folder, name);
    for (const std::string& name : lib.List("scenes", ".json"))
        search("scenes", name);
    return lists;
}

std::vector<std::string> LevelScenes(const ContentLibrary& lib) {
    std::vector<std::string> scenes;
    for (const LevelList& list : FindLevelLists(lib))
        for (const LevelListEntry& e : list.levels)
            if (std::find(scenes.begin(), scenes.end(), e.scene) == scenes.end())
                scenes.push_back(e.scene);
    return scenes;
}

void CheckLevelLists(const ContentLibrary& lib, ContentErrors& errors) {
    const std::vector<std::string> present = lib.List("scenes", ".json");
    std::set<std::string> checked;
    // Save index -> the level whose bag remembers its taking there first, and the bag.
    std::map<int32_t, std::pair<std::string, std::string>> saved;
    const std::vector<LevelList> lists = FindLevelLists(lib);
    // The menus' play button starts the list's first level: without one, nothing starts.
    for (const LevelList& list : lists)
        if (list.levels.empty())
            CompileContext::At(&lib, list.where, &errors)
                .At("m_QuestList")
                .Error("an empty level list: the game never starts a level");
    if (lists.empty())
        for (const char* start : {"Splash", "GameMenu"})
            if (std::find(present.begin(), present.end(), start) != present.end()) {
                CompileContext{&lib, lib.DisplayPath(std::string("scenes/") + start + ".json"), "",
                               &errors}
                    .Error(
                        "the game starts here, but no QuestHandler lists a level: it never "
                        "starts one");
                break;
            }
    for (const LevelList& list : lists)
        for (const LevelListEntry& e : list.levels) {
            const CompileContext at = CompileContext::At(&lib, e.where, &errors);
            if (std::find(present.begin(), present.end(), e.scene) == present.end()) {
                at.Error(fmt::format("no scene \"{}\" in {}", e.scene, lib.DisplayPath("scenes")));
                continue;
            }
            if (!checked.insert(e.scene).second)
                continue;
            ContentErrors ignored;  // a scene that does not compile is reported by CheckAll
            const TemplateRef scene = lib.SceneByName(e.scene, ignored);
            const auto* tree = dynamic_cast<const CompiledTree*>(scene.get());
            if (!tree)
                continue;
            const std::string file = lib.DisplayPath("scenes/" + e.scene + ".json");
            const LevelContents level = CheckLevelScene(*tree, {&lib, file, "", &errors});
            // One entry of the profile remembers one bag of the whole campaign: a bag of another
            // level on it would be gone there once this one was taken (two of one level are
            // the world's own check).
            std::set<int32_t> mine;
            for (const LevelContents::Loot& bag : level.loot) {
                const auto [first, fresh] = saved.try_emplace(bag.index, e.scene, bag.pointer);
                if (!fresh && first->second.first != e.scene && mine.insert(bag.index).second)
                    CompileContext{&lib, file, bag.pointer, &errors}.Error(fmt::format(
                        "save index {} already remembers the bag at {} in {}: taking either "
                        "would remove the other",
                        bag.index, first->second.second, first->second.first));
            }
        }
}

}  // namespace horde
