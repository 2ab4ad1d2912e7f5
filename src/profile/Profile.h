#pragma once
namespace horde {
// Registers the profile's components and enums with the content registry.
void RegisterProfileTypes();
}  // namespace horde
