#include "LootCheck.h"

#include <map>

#include "Pickups.h"
#include "platform/content/Compiled.h"

namespace horde {
namespace {

struct NoRefs : RefResolver {
    Object* Resolve(const RefTarget&, Object&) const override { return nullptr; }
};

class LootFinder {
  public:
    LootFinder(const CompileContext& scene) : scene_(scene) {}

    void Walk(const CompiledNode& n, const std::string& parentPointer) {
        // The objects of a template's instance are written in the template: name the instance.
        const std::string at = n.where.file == scene_.file ? n.where.pointer : parentPointer;
        for (const CompiledComponent& cc : n.components) {
            if (cc.type->type != typeid(BonusLoot))
                continue;
            BonusLoot loot;
            const NoRefs none;
            for (const FieldApplier& apply : cc.values)
                apply(loot, none);
            // The index itself when the scene writes it, else the instance of the template.
            const bool here = cc.where.file == scene_.file;
            CompileContext ctx{scene_.library, scene_.file, here ? cc.where.pointer : at,
                               scene_.errors};
            if (here)
                ctx = ctx.At("i_SaveCounter");
            const auto [first, fresh] = seen_.try_emplace(loot.i_SaveCounter, ctx.pointer);
            if (!fresh)
                ctx.Error(
                    fmt::format("save index {} is already the bag's at {}: taking either "
                                "would remove both",
                                loot.i_SaveCounter, first->second));
        }
        for (const CompiledNode& child : n.children)
            Walk(child, at);
    }

  private:
    const CompileContext& scene_;
    std::map<int32_t, std::string> seen_;  // save index -> the first bag's pointer
};

}  // namespace

void CheckLootSaveIndices(const std::vector<CompiledNode>& roots, const CompileContext& scene) {
    LootFinder finder(scene);
    for (const CompiledNode& r : roots)
        finder.Walk(r, scene.pointer);
}

}  // namespace horde
