#include "LevelView.h"

namespace horde {

namespace {
// Constant-initialised: the level folder installs it while the program starts.
using Lookup = const LevelView* (*)();
constinit Lookup gLookup = nullptr;
}  // namespace

LevelView::~LevelView() = default;

const LevelView* LevelView::Current() {
    return gLookup ? gLookup() : nullptr;
}

void LevelView::SetCurrentLookup(const LevelView* (*lookup)()) {
    gLookup = lookup;
}

bool LevelPlayBegun() {
    const LevelView* level = LevelView::Current();
    return !level || level->PlayBegun();
}

}  // namespace horde
