#pragma once
// The rule over a whole level that a single coin bag cannot check: no two bags share a save
// index. Two bags on one index would both vanish once either was taken.
#include <vector>

#include "platform/content/Registry.h"

namespace horde {

// Reports every BonusLoot of the scene whose i_SaveCounter an earlier bag of the scene (in
// file order) already uses, at the later bag, naming the earlier one.
void CheckLootSaveIndices(const std::vector<CompiledNode>& roots, const CompileContext& scene);

}  // namespace horde
