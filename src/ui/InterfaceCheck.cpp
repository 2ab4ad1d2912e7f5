#include "InterfaceCheck.h"

#include <algorithm>
#include <string_view>
#include <typeinfo>

#include "platform/ui/Controls.h"

namespace horde {
namespace {

// A reference a script cannot do without, and the component its target must carry ("" for
// any object).
struct Required {
    std::string_view script, field, carries;
};
constexpr Required kRequired[] = {
    {"GameBarManager", "m_HudResultsWin", "UI_HudResultsPanel"},
    {"GameBarManager", "m_HudResultsRecovery", "UI_HudResultsPanel"},
    {"GameBarManager", "m_HudResultsRestart", "UI_HudResultsPanel"},
    {"GameBarManager", "m_ScreenFader", "UI_ScreenFader"},
    {"GameBarManager", "m_Boost", "UI_TimeBar"},
    {"GameBarManager", "m_PopUpNumber", "UI_RewardNumber"},
    {"GameBarManager", "m_NewRecords", "UI_PopupNumber"},
    {"GameBarManager", "m_HudHelp", ""},
    {"UI_ScreenFader", "m_FadeOut", "TweenAlpha"},
    {"UI_ScreenFader", "m_FadeIn", "TweenAlpha"},
    {"SplashScreen", "m_FadeOut", "TweenAlpha"},
    {"SplashScreen", "m_FadeIn", "TweenAlpha"},
    {"UI_ClosePanel", "ClosePanel", ""},
    {"UI_PopupNumber", "m_ResultsNum", "Label"},
    {"UI_HudResultsPanel", "m_HidenButtonLabel", "TweenColor"},
    {"UI_RewardNumber", "m_RewardNum", "Label"},  // a list: at least one entry, each a label
    // A card's purchase refreshes the whole panel (the others' prices against the coins left).
    {"UI_RewardCard", "m_CardsPanel", "UI_CardsPanel"},
};

// The tokens of a JSON pointer ("/a/b~1c" -> a, b/c).
std::vector<std::string> Tokens(const std::string& pointer) {
    std::vector<std::string> out;
    size_t i = 0;
    // i stands on the slash before the next token: for "/a/b~1c" it is 0, then 2, then the length,
    // which ends the loop.
    while (i < pointer.size()) {
        const size_t next = pointer.find('/', i + 1);
        std::string t =
            pointer.substr(i + 1, next == std::string::npos ? std::string::npos : next - i - 1);
        // ~1 is decoded before ~0, so "~01" ends as "~1"; the other way round it would become a
        // slash.
        for (size_t k; (k = t.find("~1")) != std::string::npos;)
            t.replace(k, 2, "/");
        for (size_t k; (k = t.find("~0")) != std::string::npos;)
            t.replace(k, 2, "~");
        out.push_back(std::move(t));
        i = next == std::string::npos ? pointer.size() : next;
    }
    return out;
}

// A reference use belongs to a field when the field's name is one of its pointer's tokens
// after the component's own (a list entry adds its index after the name).
bool UsesField(const CompiledComponent::RefUse& use, std::string_view field) {
    for (const std::string& t : Tokens(use.where.pointer))
        if (t == field)
            return true;
    return false;
}

// Just the component's exact type name counts, and a component whose type is null is passed over.
bool Carries(const CompiledNode& n, std::string_view type) {
    if (type.empty())
        return true;
    for (const CompiledComponent& c : n.components)
        if (c.type && c.type->name == type)
            return true;
    return false;
}

class Walker {
  public:
    Walker(const std::vector<CompiledNode>& roots, const CompileContext& scene)
        : roots_(roots), scene_(scene) {}

    void Walk(const CompiledNode& n) {
        chain_.push_back(&n);
        for (const CompiledComponent& c : n.components)
            if (c.type)
                Check(c);
        if (std::any_of(chain_.begin(), chain_.end(),
                        [](const CompiledNode* p) { return Carries(*p, "UI_HudResultsPanel"); }))
            CheckResultsButton(n);
        for (const CompiledNode& child : n.children)
            Walk(child);
        chain_.pop_back();
    }

  private:
    // The node a reference path names, seen from the node being walked; null when none.
    const CompiledNode* Resolve(const std::string& path) const {
        // A copy of the chain, so that ".." can pop entries without disturbing the walk. It starts
        // empty for a path with a leading slash, which makes the first name a root's.
        std::vector<const CompiledNode*> at;
        std::string_view rest = path;
        if (!rest.empty() && rest.front() == '/') {
            rest.remove_prefix(1);
        } else {
            at = chain_;
        }
        while (!rest.empty()) {
            const size_t slash = rest.find('/');
            const std::string_view part = rest.substr(0, slash);
            rest = slash == std::string_view::npos ? std::string_view{} : rest.substr(slash + 1);
            // From a root, ".." leaves the list empty, so "../Hud" finds a root called Hud; one
            // more ".." names nothing.
            if (part == "..") {
                if (at.empty())
                    return nullptr;
                at.pop_back();
                continue;
            }
            if (part.empty() || part == ".")
                continue;
            const std::vector<CompiledNode>& among = at.empty() ? roots_ : at.back()->children;
            const CompiledNode* next = nullptr;
            for (const CompiledNode& c : among)
                if (c.name == part) {
                    next = &c;
                    break;
                }
            if (!next)
                return nullptr;
            at.push_back(next);
        }
        // An empty path gives the walked node itself; "/" alone gives null.
        return at.empty() ? nullptr : at.back();
    }

    void Check(const CompiledComponent& c) {
        const CompileContext at = CompileContext::At(scene_.library, c.where, scene_.errors);
        for (const Required& r : kRequired) {
            if (c.type->name != r.script)
                continue;
            bool given = false;
            for (const CompiledComponent::RefUse& use : c.refUses) {
                if (!UsesField(use, r.field))
                    continue;
                given = true;
                const CompiledNode* target = Resolve(use.target.path);
                // A path that names nothing is the dangling-reference check's to report.
                if (target && !Carries(*target, r.carries))
                    CompileContext::At(scene_.library, use.where, scene_.errors)
                        .Error(std::string(r.script) + " needs " + std::string(r.carries) + " on " +
                               use.target.path + " (" + std::string(r.field) + ")");
            }
            if (!given)
                at.At(std::string(r.field))
                    .Error(std::string(r.script) + " cannot do without " + std::string(r.field) +
                           (r.carries.empty()
                                ? std::string()
                                : " (an object with " + std::string(r.carries) + ")"));
        }
    }

    // The results end only by a button: one that calls nothing keeps a player (or a bot) on
    // them for ever. A button calls its onClick entries, and the object's other scripts that
    // take the click.
    void CheckResultsButton(const CompiledNode& n) const {
        const auto button = std::find_if(
            n.components.begin(), n.components.end(),
            [](const CompiledComponent& c) { return c.type && c.type->type == typeid(Button); });
        if (button == n.components.end())
            return;
        const bool takesTheClick =
            std::any_of(n.components.begin(), n.components.end(), [](const CompiledComponent& c) {
                return c.type && c.type->type != typeid(Button) && (c.type->hooks & kHookOnClick);
            });
        // Every entry of a compiled onClick names its target (a reference use).
        const bool calls = std::any_of(
            button->refUses.begin(), button->refUses.end(),
            [](const CompiledComponent::RefUse& use) { return UsesField(use, "onClick"); });
        if (!takesTheClick && !calls)
            CompileContext::At(scene_.library, button->where, scene_.errors)
                .Error(
                    "a button of the results that calls nothing (no onClick entry, no "
                    "script of its object takes the click): the results would never end");
    }

    const std::vector<CompiledNode>& roots_;
    const CompileContext& scene_;
    // Root first, walked node last; the pointers go into the tree, which must stay unchanged
    // during the walk.
    std::vector<const CompiledNode*> chain_;
};

}  // namespace

void CheckInterfaceReferences(const std::vector<CompiledNode>& roots, const CompileContext& scene) {
    Walker w(roots, scene);
    for (const CompiledNode& r : roots)
        w.Walk(r);
}

}  // namespace horde
