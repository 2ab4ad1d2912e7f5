#pragma once
namespace horde {
// Registers every component type, enum and asset loader of the platform and the game with the
// content registry. Safe to call more than once.
void RegisterAllTypes();
}  // namespace horde
