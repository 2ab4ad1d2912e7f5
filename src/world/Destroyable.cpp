/*
 * Swaps an intact prop for debris, then looks after the loose pieces. The touch spawns the debris
 * template, whose own component takes over: it notes its height at start, bursts on the first
 * update that finds b_Explode set, and checks every frame for pieces that have dropped away.
 */
#include "Destroyable.h"

#include "game/GameEvents.h"
#include "platform/physics/Physics.h"
#include "platform/services/Haptics.h"

namespace horde {

namespace {
// What comes out of a breakable stands one metre above its foot.
constexpr Vec3 kSpawnRaise{0, 1, 0};
}  // namespace

void Destroyable::OnTriggerEnter(Collider& col) {
    if (b_EnterTriger || !col.gameObject().CompareTag("Player"))
        return;
    b_EnterTriger = true;
    SetDestroy();
    Haptics::MediumImpact();
    GameEvents::Of(*this).Post(TipReached{HELPFUL_02});
}

void Destroyable::SetDestroy() {
    const Vec3 at = transform().position() + kSpawnRaise;
    if (const Template* fx = m_DestroySfx.get())
        scene().Instantiate(*fx, at, Identity());
    if (const Template* debris = m_DestroyableDebris.get())
        if (Object* d = scene().Instantiate(*debris, at, Identity()))
            d->transform().localScale = transform().localScale;  // the size of what it replaces
    if (Object* model = m_Destroyable.get())
        scene().Destroy(*model);
}

void DestroyableDebris::Start() {
    m_FloorY = transform().position().y;
}

void DestroyableDebris::Update() {
    if (b_Explode)
        Burst();
    RemoveFallenPieces();
}

void DestroyableDebris::Burst() {
    const Vec3 c = transform().position();
    for (const Ref<Rigidbody>& piece : m_Rigidbodies)
        if (Rigidbody* body = piece.get()) {
            // Not normalised: the further out a piece sits, the harder it flies; a piece at
            // the very centre stays put.
            const int k = Random::Range(6, 15);
            // With f_ImpulsDelta 1 and k = 10, a piece 2 m from the centre gets 2 N·s, directed
            // away from the centre.
            body->AddForce((body->position() - c) * f_ImpulsDelta * (k * 0.1f), ForceMode::Impulse);
        }
    b_Explode = false;
    if (const Template* fx = m_ExplosionSfx.get())
        if (Object* o = scene().Instantiate(*fx, c, Identity()))
            o->transform().localScale = transform().localScale;
}

void DestroyableDebris::RemoveFallenPieces() {
    bool anyLeft = false;
    for (const Ref<Rigidbody>& piece : m_Rigidbodies) {
        Rigidbody* body = piece.get();
        if (!body || body->gameObject().destroyRequested())
            continue;
        // Measured from the starting height: debris started at y = 1 drops a piece once it is
        // below -49.
        if (body->position().y < m_FloorY - kFallenDepth)
            scene().Destroy(body->gameObject());
        else
            anyLeft = true;
    }
    // A piece removed in this pass does not count as left, so the debris goes in the same frame as
    // its last piece. Debris with an empty list is kept; without that test it would vanish on its
    // first update.
    if (!anyLeft && !m_Rigidbodies.empty() && !gameObject().destroyRequested())
        scene().Destroy(gameObject());
}

}  // namespace horde
