#pragma once
// What a template must hold for the members built from it to play a level to its end: the
// member behaviour on its root (or a member could never die, and the level would wait for it),
// the animation state with its Animation (or the close attack would end before its hit lands),
// and every clip the animation state names among that Animation's clips (or the action
// playing it would never end).
#include "platform/content/Registry.h"

namespace horde {

// Reports what `member` lacks at ctx, naming the template and where in it the fault lies.
// Only compiled content templates are inspected; a template made in code passes.
void CheckMemberTemplate(const Template& member, const CompileContext& ctx);

}  // namespace horde
