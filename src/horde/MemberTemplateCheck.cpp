#include "MemberTemplateCheck.h"

#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <typeindex>

#include "Npc_AI.h"
#include "Npc_EnemyManager.h"
#include "platform/animation/Animation.h"
#include "platform/content/Compiled.h"

namespace horde {
namespace {

struct NoRefs : RefResolver {
    Object* Resolve(const RefTarget&, Object&) const override { return nullptr; }
};

const CompiledComponent* Find(const CompiledNode& n, std::type_index type) {
    for (const CompiledComponent& c : n.components)
        if (c.type && c.type->type == type)
            return &c;
    return nullptr;
}

// A compiled component's designer values on a copy of its own (references stay unset).
template <class T>
std::unique_ptr<T> Values(const CompiledComponent& cc) {
    std::unique_ptr<Component> c = cc.type->create();
    const NoRefs none;
    for (const FieldApplier& apply : cc.values)
        apply(*c, none);
    return std::unique_ptr<T>(static_cast<T*>(c.release()));
}

// A node below `root` by a relative path of child names, as a reference inside the template
// names it; null when the path leaves the template.
const CompiledNode* Below(const CompiledNode& root, std::string_view path, std::string& where) {
    const CompiledNode* n = &root;
    while (!path.empty()) {
        const size_t slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        if (part.empty() || part == ".")
            continue;
        const CompiledNode* next = nullptr;
        for (const CompiledNode& c : n->children)
            if (c.name == part)
                next = &c;
        if (!next)
            return nullptr;
        where += (where.empty() ? "" : "/") + next->name;
        n = next;
    }
    return n;
}

// The first active node in pre-order holding a T, as Npc_AI's start-up finds its animation
// state; `where` is its path below the root.
const CompiledNode* FirstHolding(const CompiledNode& n, std::type_index type, std::string& where) {
    if (!n.active)
        return nullptr;
    if (Find(n, type))
        return &n;
    for (const CompiledNode& c : n.children) {
        std::string sub = where + (where.empty() ? "" : "/") + c.name;
        if (const CompiledNode* found = FirstHolding(c, type, sub)) {
            where = std::move(sub);
            return found;
        }
    }
    return nullptr;
}

bool EndsWith(std::string_view s, std::string_view end) {
    return s.size() >= end.size() && s.substr(s.size() - end.size()) == end;
}

using Set = Npc_EnemyManager::AnimationSet;

// The named clips of the animation state, and when each must be among the Animation's clips.
struct SetRule {
    const char* name;
    Set Npc_EnemyManager::*set;
    enum When {
        kAlways,     // its end is what the member waits for
        kIfUsed,     // played only with bUseCurentAnimation; then its end may be waited for
        kIfNamed,    // a clip name that is given must exist
        kFarAttack,  // always for a member with the far attack, else when named
    } when;
};
constexpr SetRule kRules[] = {
    {"idle_01", &Npc_EnemyManager::idle_01, SetRule::kIfNamed},
    {"idle_02", &Npc_EnemyManager::idle_02, SetRule::kIfNamed},
    {"walk", &Npc_EnemyManager::walk, SetRule::kIfUsed},
    {"run", &Npc_EnemyManager::run, SetRule::kIfUsed},
    {"attack_01", &Npc_EnemyManager::attack_01, SetRule::kAlways},
    {"attack_02", &Npc_EnemyManager::attack_02, SetRule::kAlways},
    {"far_attack_01", &Npc_EnemyManager::far_attack_01, SetRule::kFarAttack},
    {"get_demage_01", &Npc_EnemyManager::get_demage_01, SetRule::kAlways},
    {"get_demage_02", &Npc_EnemyManager::get_demage_02, SetRule::kAlways},
    {"die_01", &Npc_EnemyManager::die_01, SetRule::kIfNamed},
    {"die_02", &Npc_EnemyManager::die_02, SetRule::kIfNamed},
    {"dig_out", &Npc_EnemyManager::dig_out, SetRule::kIfUsed},
    {"reset_dig_out", &Npc_EnemyManager::reset_dig_out, SetRule::kIfUsed},
};

}  // namespace

void CheckMemberTemplate(const Template& member, const CompileContext& ctx) {
    const auto* tree = dynamic_cast<const CompiledTree*>(&member);
    if (!tree || tree->roots().empty())
        return;
    const CompiledNode& root = tree->roots().front();
    const std::string name = "the member template \"" + member.name() + "\"";

    const CompiledComponent* aiValues = Find(root, typeid(Npc_AI));
    if (!aiValues)
        return ctx.Error(name +
                         " has no Npc_AI on its root: its members could never die, and the level "
                         "would wait for them for ever");
    const std::unique_ptr<Npc_AI> ai = Values<Npc_AI>(*aiValues);

    // The animation state: the one the member names, or the first on it or below.
    std::string where;
    const CompiledNode* holder = nullptr;
    bool named = false;
    for (const CompiledComponent::RefUse& use : aiValues->refUses)
        if (EndsWith(use.where.pointer, "/m_EnemyManager")) {
            named = true;
            if (use.target.path.empty() || use.target.path.front() != '/')
                holder = Below(root, use.target.path, where);
        }
    if (named && !holder)
        return;  // outside the template: it can only be checked where it is built
    if (!named)
        holder = FirstHolding(root, typeid(Npc_EnemyManager), where);
    const std::string on = "\"" + (where.empty() ? root.name : where) + "\"";
    if (!holder)
        return ctx.Error(name +
                         " has no Npc_EnemyManager on its root or below: its members would "
                         "leave every close attack before the hit lands");
    const CompiledComponent* managerValues = Find(*holder, typeid(Npc_EnemyManager));
    const CompiledComponent* animValues = Find(*holder, typeid(Animation));
    if (!managerValues)
        return;  // a reference of the wrong type is reported by the reference check
    if (!animValues)
        return ctx.Error(name + ": its Npc_EnemyManager on " + on +
                         " has no Animation beside it: no action of its members would ever end");

    const std::unique_ptr<Npc_EnemyManager> manager = Values<Npc_EnemyManager>(*managerValues);
    const std::unique_ptr<Animation> anim = Values<Animation>(*animValues);
    std::set<std::string, std::less<>> clips;
    for (const AnimationClipRef& c : anim->clips)
        if (c)
            clips.insert(c->name);
    if (anim->clip)
        clips.insert(anim->clip->name);

    for (const SetRule& rule : kRules) {
        const Set& set = (*manager).*rule.set;
        const bool required = rule.when == SetRule::kAlways ||
                              (rule.when == SetRule::kIfUsed && set.bUseCurentAnimation) ||
                              (rule.when == SetRule::kFarAttack && ai->bUseFarAttack);
        const bool checked =
            required || (rule.when != SetRule::kIfUsed && !set.s_AnimationName.empty());
        if (!checked || clips.count(set.s_AnimationName))
            continue;
        const std::string at = " (" + managerValues->where.file + ": " +
                               PointerAppend(managerValues->where.pointer, rule.name) + ")";
        ctx.Error(name + ": " + rule.name +
                  (set.s_AnimationName.empty()
                       ? std::string(" names no clip")
                       : " names the clip \"" + set.s_AnimationName +
                             "\", which its Animation on " + on + " does not hold") +
                  (required ? ": its members would wait for its end for ever" : "") + at);
    }
}

}  // namespace horde
