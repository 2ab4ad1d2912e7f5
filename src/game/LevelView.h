#pragma once
// The level as the pieces in it see it: whether play has begun, and the two proximity queries
// with which members look for defenders and defenders look for members. The level handler is
// the one implementation; the horde, the defenders and the world ask through this, so they
// need nothing of the level's own folder.
#include "platform/core/Core.h"

namespace horde {

class LevelView : public Component {
  public:
    ~LevelView() override;

    // The level of the loaded scene, or null when there is none (a scene of its own, a test's).
    // The level folder installs the lookup (the newest level handler); until it does, there
    // is no level.
    static const LevelView* Current();
    static void SetCurrentLookup(const LevelView* (*lookup)());

    // Whether the play button was pressed in this level.
    virtual bool PlayBegun() const = 0;
    // The index in the defender list of the first living defender nearer than f_Distance to
    // v_CurrentPos; -1 when there is none, and always -1 before play.
    virtual int GetEnemyNearby(Vec3 v_CurrentPos, float f_Distance) const = 0;
    // The index in the horde list of the first living member nearer than f_Distance; -1 when
    // there is none, and always -1 before play.
    virtual int GetPlayerNearby(Vec3 v_CurrentPos, float f_Distance) const = 0;
    // Entry i of the defender list and of the horde list; null outside the lists.
    virtual Ref<Object> Defender(int i) const = 0;
    virtual Ref<Object> Member(int i) const = 0;
};

// Whether the level's play has begun: the play button was pressed in the level that is loaded.
// A scene without a level counts as playing. The pieces of a level that move, spawn or play by
// themselves wait for it, so a level left on its menu stays as it loaded.
bool LevelPlayBegun();

}  // namespace horde
