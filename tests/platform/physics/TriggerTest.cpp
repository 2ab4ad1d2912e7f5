/*
 * Checks which pairs of colliders report to each other, to which objects, in what order and at
 * which step. The tests place objects through their transforms, let a Step compare the new
 * overlaps with the known ones, and read the enter, exit and hit lines from the shared log. A
 * trigger pair counts only if a side can move, either through a body or because it is marked as
 * driven externally. Switching off a collider or its object ends an overlap at once, while moves
 * and changed fields wait for the next step.
 */
#include "PhysicsFixture.h"

using namespace horde;
using namespace horde::test;

namespace {

using Log = std::vector<std::string>;

TEST_F(PhysicsTest, CapsuleMovedThroughBoxTriggerEntersOnceAndExitsOnce) {
    Object& box = Make("Box", {0, 0, 0});
    Box(box, {2, 2, 2}, true);
    Listen(box);
    // Box and capsule touch at a distance of 1 + 0.5 = 1.5. The odd 0.05 keeps every frame clear
    // of that value: frame 15 stands at -1.55 and frame 16 at -1.45, so rounding cannot shift the
    // result.
    Object& zombie = Make("Zombie", {-3.05f, 0, 0});
    Capsule(zombie, 0.5f, 2);
    Body(zombie, true);
    Listen(zombie);

    // 0.1 per frame from x = -3.05: the capsule first overlaps at x = -1.45 (frame 16) and last
    // at x = 1.45 (frame 45). The padded bounding boxes meet a frame earlier and part later.
    int entered = -1, exited = -1;
    for (int i = 0; i <= 60; ++i) {
        zombie.transform().SetPosition({-3.05f + 0.1f * i, 0, 0});
        const size_t before = log.size();
        Step();
        // Only frames that added to the log count. The first one is kept in entered and a later
        // one goes to exited, so a stray message would move one of the numbers.
        if (log.size() == before)
            continue;
        (entered < 0 ? entered : exited) = i;
    }
    EXPECT_EQ(log,
              (Log{"Box enter Zombie", "Zombie enter Box", "Box exit Zombie", "Zombie exit Box"}));
    EXPECT_EQ(entered, 16);
    // One frame after the last overlap: x = -3.05 + 4.6 = 1.55, just past the touching distance.
    EXPECT_EQ(exited, 46);
}

// Every pair of shapes, with the mover on a kinematic body or moved by an agent: 1 cm apart is
// no overlap, 1 cm into each other is one.
TEST_F(PhysicsTest, TriggerOverlapIsExactForEveryShapePair) {
    struct Shape {
        const char* name;
        float halfX;  // reach along x from the centre
        // Takes the test as an argument because the lambdas below capture nothing and need its
        // helpers.
        std::function<Collider&(PhysicsTest&, Object&, bool trigger)> add;
    };
    // The capsule along x reaches half its height, 2 / 2 = 1, while the one along z reaches only
    // its radius, 0.5, whatever its height.
    const std::vector<Shape> shapes = {
        {"box", 0.5f,
         [](PhysicsTest& t, Object& o, bool trig) -> Collider& {
             return t.Box(o, {1, 1, 1}, trig);
         }},
        {"sphere", 0.5f,
         [](PhysicsTest& t, Object& o, bool trig) -> Collider& { return t.Sphere(o, 0.5f, trig); }},
        {"capsule along x", 1.0f,
         [](PhysicsTest& t, Object& o, bool trig) -> Collider& {
             return t.Capsule(o, 0.5f, 2, 0, trig);
         }},
        {"capsule along z", 0.5f,
         [](PhysicsTest& t, Object& o, bool trig) -> Collider& {
             return t.Capsule(o, 0.5f, 3, 2, trig);
         }},
    };
    float z = 0;
    for (bool onBody : {true, false})
        for (const Shape& trig : shapes)
            for (const Shape& mover : shapes) {
                SCOPED_TRACE(std::string(mover.name) + " into " + trig.name +
                             (onBody ? " (body)" : " (agent)"));
                z += 10;  // each pair in its own place
                Object& t = Make("Trigger", {0, 0, z});
                trig.add(*this, t, true);
                Object& m = Make("Mover", {-5, 0, z});
                Collider& c = mover.add(*this, m, false);
                // The mover needs one of the two, or the pair would be static on both sides and
                // report nothing.
                if (onBody)
                    Body(m, true);
                else
                    c.SetDrivenExternally(true);
                // Only the trigger listens, so each event gives one line.
                Listen(t);
                // For two capsules along x this is 1 + 1 = 2: at -2.01 nothing may be heard, at
                // -1.99 the enter is due, and back at -2.01 the exit.
                const float touch = trig.halfX + mover.halfX;
                log.clear();
                m.transform().SetPosition({-touch - 0.01f, 0, z});
                Step();
                EXPECT_EQ(log, Log{});
                m.transform().SetPosition({-touch + 0.01f, 0, z});
                Step();
                EXPECT_EQ(log, Log{"Trigger enter Mover"});
                m.transform().SetPosition({-touch - 0.01f, 0, z});
                Step();
                EXPECT_EQ(log, (Log{"Trigger enter Mover", "Trigger exit Mover"}));
                scene.Destroy(t);
                scene.Destroy(m);
                // Destroyed objects go at the end of a frame, so this step clears the pair away
                // before the next is built.
                Step();
            }
}

TEST_F(PhysicsTest, PairsThatCannotMoveNeverReport) {
    Object& trigger = Make("Trigger", {0, 0, 0});
    Box(trigger, {2, 2, 2}, true);
    Listen(trigger);
    Object& wall = Make("Wall", {0, 0, 0});  // static and solid, inside the trigger from the start
    Box(wall, {1, 1, 1});
    Object& post = Make("Post", {5, 0, 0});  // static, moved by a script
    Sphere(post, 0.5f);
    Listen(post);
    Step(2);
    // Being moved by a script does not make a collider movable in this sense: it has no body and
    // is not marked as driven, so it passes in and out unheard.
    post.transform().SetPosition({0.5f, 0, 0});
    Step(2);
    post.transform().SetPosition({5, 0, 0});
    Step(2);
    EXPECT_EQ(log, Log{});
    // The pair is not merely silent, it is not counted as a trigger pair at all.
    EXPECT_EQ(world().stats().triggerPairs, 0);

    // Moved by something else than physics (a navigation agent): it can move, so it counts.
    post.GetComponent<SphereCollider>()->SetDrivenExternally(true);
    post.transform().SetPosition({0.5f, 0, 0});
    Step();
    EXPECT_EQ(log, (Log{"Trigger enter Post", "Post enter Trigger"}));
}

// Every kind of collider against every kind, overlapping for one step: a trigger pair counts
// when a side can move, a solid pair when a side is dynamic, and nothing else is heard of.
TEST_F(PhysicsTest, EachKindOfColliderHearsOfExactlyThePairsItCanMake) {
    // Static and Driven colliders have no body. Driven ones are marked as moved by something
    // outside physics, which makes their trigger pairs count.
    enum class Moves { Static, Kinematic, Driven, Dynamic };
    struct Kind {
        const char* name;
        Moves moves;
        bool trigger;
    };
    const std::vector<Kind> kinds = {
        {"static solid", Moves::Static, false},       {"static trigger", Moves::Static, true},
        {"kinematic solid", Moves::Kinematic, false}, {"kinematic trigger", Moves::Kinematic, true},
        {"driven solid", Moves::Driven, false},       {"driven trigger", Moves::Driven, true},
        {"dynamic solid", Moves::Dynamic, false},
    };
    // Builds one side of a pair. Gravity is off so that a dynamic body stays at the height of its
    // partner between the steps.
    auto make = [&](const Kind& k, const char* name, Vec3 at) -> Object& {
        Object& o = Make(name, at);
        SphereCollider& c = Sphere(o, 0.5f, k.trigger);
        if (k.moves == Moves::Driven)
            c.SetDrivenExternally(true);
        if (k.moves == Moves::Kinematic || k.moves == Moves::Dynamic)
            Body(o, k.moves == Moves::Kinematic).useGravity = false;
        Listen(o);
        return o;
    };
    float z = 0;
    for (size_t i = 0; i < kinds.size(); ++i)
        for (size_t j = i; j < kinds.size(); ++j) {
            const Kind &ka = kinds[i], &kb = kinds[j];
            SCOPED_TRACE(std::string(kb.name) + " into " + ka.name);
            z += 10;
            Object& a = make(ka, "A", {0, 0, z});
            // Leaves a gap of 2 between the spheres, so the first step sees both apart and
            // whatever comes later is due to the move.
            Object& b = make(kb, "B", {3, 0, z});
            Step();
            // The pair before was destroyed while still overlapping, and the exit that caused must
            // not count here.
            log.clear();
            b.transform().SetPosition({0.5f, 0, z});
            Step();
            // One trigger is enough to make it a trigger pair, so a dynamic solid meeting a
            // trigger gives an enter and never a hit.
            const bool trigger = ka.trigger || kb.trigger;
            const bool moves = ka.moves != Moves::Static || kb.moves != Moves::Static;
            const bool dynamic = ka.moves == Moves::Dynamic || kb.moves == Moves::Dynamic;
            // A was made first and therefore hears first.
            if (trigger && moves)
                EXPECT_EQ(log, (Log{"A enter B", "B enter A"}));
            else if (!trigger && dynamic)
                EXPECT_EQ(log, (Log{"A hit B", "B hit A"}));
            else
                EXPECT_EQ(log, Log{});
            scene.Destroy(a);
            scene.Destroy(b);
            Step();
        }
}

TEST_F(PhysicsTest, TriggersMeetTriggersWhenOneCanMove) {
    Object& a = Make("A", {0, 0, 0});
    Sphere(a, 1, true);
    Listen(a);
    Object& b = Make("B", {0.5f, 0, 0});
    Sphere(b, 1, true);
    Step();
    EXPECT_EQ(log, Log{});
    // Neither object moves, but B can from now on, and that alone turns the existing overlap into
    // a pair at the next step.
    Body(b, true);
    Step();
    EXPECT_EQ(log, Log{"A enter B"});
}

// The object holding the collider hears first, then the object holding its body. Where both are
// the same object, as with the zombie of the first test, it hears only once.
TEST_F(PhysicsTest, MessagesReachTheColliderObjectAndItsBodyObject) {
    Object& trigger = Make("Trigger", {0, 0, 0});
    Box(trigger, {2, 2, 2}, true);
    Object& zombie = Make("Zombie", {-5, 0, 0});
    Body(zombie, true);
    Listen(zombie);
    Object& hitbox = Make("Hitbox", {-5, 1, 0}, &zombie);
    Sphere(hitbox, 0.3f);
    Listen(hitbox);
    EXPECT_EQ(hitbox.GetComponent<SphereCollider>()->attachedRigidbody(),
              zombie.GetComponent<Rigidbody>());
    // Shifts the zombie by {5, -1, 0}, which carries the hit box from {-5, 1, 0} to the centre of
    // the trigger.
    zombie.transform().SetPosition({0, -1, 0});  // only the hit box reaches the trigger
    Step();
    EXPECT_EQ(log, (Log{"Hitbox enter Trigger", "Zombie enter Trigger"}));
}

TEST_F(PhysicsTest, CollidersOfOneBodyIgnoreEachOther) {
    Object& crate = Make("Crate", {0, 5, 0});
    Body(crate).useGravity = false;
    Box(crate, {1, 1, 1});
    Listen(crate);
    // Lies around the crate from the start. With a body of its own or none it would make a trigger
    // pair with the dynamic crate; as a child it shares that body and is left out.
    Object& sensor = Make("Sensor", {0, 5, 0}, &crate);
    Sphere(sensor, 1, true);
    Listen(sensor);
    Step(3);
    EXPECT_EQ(log, Log{});
}

TEST_F(PhysicsTest, MessagesOfOneStepComeInTheOrderTheCollidersWereMade) {
    for (const char* name : {"T1", "T2"}) {
        Object& t = Make(name, {0, 0, 0});
        Box(t, {4, 4, 4}, true);
        Listen(t);
    }
    for (const char* name : {"C1", "C2"}) {
        // Both capsules share one place out of reach of the triggers. They overlap each other
        // there, but two kinematic solids have nothing to report.
        Object& c = Make(name, {20, 0, 0});
        Capsule(c, 0.5f, 2);
        Body(c, true);
    }
    // Move the younger capsule first: the order must not depend on it.
    scene.Find("C2")->transform().SetPosition({0.5f, 0, 0});
    scene.Find("C1")->transform().SetPosition({-0.5f, 0, 0});
    Step();
    // Sorted by the age of the trigger first and then by the age of the capsule.
    EXPECT_EQ(log, (Log{"T1 enter C1", "T1 enter C2", "T2 enter C1", "T2 enter C2"}));
}

// Starts each test inside an overlap that has already been reported, with the log empty again, so
// only what ends the overlap is seen. If the enter lines are not as expected, the fatal check in
// SetUp keeps the test body from running.
class TriggerEnds : public PhysicsTest {
  protected:
    void SetUp() override {
        Object& box = Make("Box", {0, 0, 0});
        Box(box, {2, 2, 2}, true);
        Listen(box);
        Object& zombie = Make("Zombie", {0, 0, 0});
        Capsule(zombie, 0.5f, 2);
        Body(zombie, true);
        Listen(zombie);
        Step();
        ASSERT_EQ(log, (Log{"Box enter Zombie", "Zombie enter Box"}));
        log.clear();
    }
    // Looks the object up by name at each call, so it may only be used while the object still
    // exists.
    Object& box() { return *scene.Find("Box"); }
    Object& zombie() { return *scene.Find("Zombie"); }
};

TEST_F(TriggerEnds, DisablingAColliderSendsExitToTheOtherAtOnce) {
    zombie().GetComponent<CapsuleCollider>()->SetEnabled(false);
    // No step has run: the exit is sent from within SetEnabled. Only the other side hears it, not
    // the object whose collider was switched off.
    EXPECT_EQ(log, Log{"Box exit Zombie"});
    Step(2);
    EXPECT_EQ(log, Log{"Box exit Zombie"});
    zombie().GetComponent<CapsuleCollider>()->SetEnabled(true);
    // Enabling it again starts afresh, and both sides hear a new enter although nothing has moved.
    Step();
    EXPECT_EQ(log, (Log{"Box exit Zombie", "Box enter Zombie", "Zombie enter Box"}));
}

TEST_F(TriggerEnds, DeactivatingTheTriggerObjectSendsExitToTheOther) {
    box().SetActive(false);
    // Sent during SetActive, before any step, and again only to the side that stays.
    EXPECT_EQ(log, Log{"Zombie exit Box"});
    Step();
    EXPECT_EQ(world().stats().triggerPairs, 0);
}

TEST_F(TriggerEnds, DestroyingAnObjectSendsExitToTheSurvivorWhileItStillExists) {
    scene.Destroy(zombie());
    Step();  // the destruction happens at the end of this frame
    // The listener writes the name of the object it is told about, so the zombie must still be
    // readable when the exit arrives.
    EXPECT_EQ(log, Log{"Box exit Zombie"});
    EXPECT_EQ(scene.Find("Zombie"), nullptr);
    Step();
    EXPECT_EQ(world().stats().colliders, 1);
    EXPECT_EQ(world().stats().triggerPairs, 0);
}

TEST_F(TriggerEnds, DestroyingBothSidesInOneFrameIsSafe) {
    scene.Destroy(zombie());
    // The zombie is only marked for destruction at this point, so both objects are still there and
    // still overlap.
    scene.Destroy(box());
    Step(2);
    EXPECT_EQ(log.size(), 1u);  // the one destroyed first tells the other, which goes next
    EXPECT_EQ(world().stats().colliders, 0);
}

// A bite that closes itself at the first touch, from inside the message.
class ClosesOnTouch : public Component {
  public:
    void OnTriggerEnter(Collider&) override { GetComponent<Collider>()->SetEnabled(false); }
};

TEST_F(PhysicsTest, AColliderDisabledByItsOwnEnterMessageStillEntersBeforeItExits) {
    Object& harm = Make("Harm", {0, 0, 0});
    Sphere(harm, 0.5f, true);
    Body(harm, true);
    // Added before ClosesOnTouch, so that the enter is logged before the collider is switched off.
    Listen(harm);
    harm.AddComponent<ClosesOnTouch>();
    Object& player = Make("Player", {0.5f, 0, 0});
    Box(player, {1, 1, 1});
    Listen(player);
    Step(3);
    // The exit normally goes out at once on disabling, but here it has to wait until Player has
    // heard the enter too. Harm hears no exit, being the side that was disabled. The further steps
    // must add nothing.
    EXPECT_EQ(log, (Log{"Harm enter Player", "Player enter Harm", "Player exit Harm"}));
}

TEST_F(PhysicsTest, ARemovedBodyLeavesItsCollidersStatic) {
    Object& trigger = Make("Trigger", {0, 0, 0});
    Box(trigger, {2, 2, 2}, true);
    Listen(trigger);
    Object& crate = Make("Crate", {0, 0, 0});
    Sphere(crate, 0.5f);
    auto& rb = Body(crate, true);
    Step();
    EXPECT_EQ(log, Log{"Trigger enter Crate"});
    // The collider stays enabled and the overlap goes on; the pair ends only because neither side
    // can move any more.
    rb.SetEnabled(false);  // static now: the static pair no longer counts
    Step();
    EXPECT_EQ(log, (Log{"Trigger enter Crate", "Trigger exit Crate"}));
}

TEST_F(PhysicsTest, AReparentedColliderMovesWithItsNewBody) {
    Object& trigger = Make("Trigger", {0, 0, 0});
    Box(trigger, {2, 2, 2}, true);
    Listen(trigger);
    Object& carrier = Make("Carrier", {-5, 0, 0});
    Body(carrier, true);
    Object& part = Make("Part", {-5, 3, 0});
    Sphere(part, 0.5f);
    Step();
    EXPECT_EQ(part.GetComponent<SphereCollider>()->attachedRigidbody(), nullptr);
    // Keeps the part where it is in the world, 3 above the carrier, and that offset then brings it
    // to the origin when the carrier moves to y = -3.
    part.transform().SetParent(&carrier.transform());
    Step();
    carrier.transform().SetPosition({0, -3, 0});  // brings the part to the trigger's centre
    Step();
    EXPECT_EQ(log, Log{"Trigger enter Part"});
}

TEST_F(PhysicsTest, ChangingTheShapeOrTheTriggerFlagTakesEffectAtTheNextStep) {
    Object& trigger = Make("Trigger", {0, 0, 0});
    auto& box = Box(trigger, {1, 1, 1}, true);
    Listen(trigger);
    Object& ball = Make("Ball", {2, 0, 0});
    Sphere(ball, 0.5f);
    Body(ball, true);
    Step();
    EXPECT_EQ(log, Log{});
    // The box now reaches x = 2.5, past the near side of the ball at 1.5; before, it ended at 0.5.
    box.size = {5, 1, 1};
    Step();
    EXPECT_EQ(log, Log{"Trigger enter Ball"});
    // The pair is then a kinematic ball against a static wall, which gives no hit either, so the
    // exit is the only new line.
    box.isTrigger = false;  // now a solid wall: the overlap ends
    Step();
    EXPECT_EQ(log, (Log{"Trigger enter Ball", "Trigger exit Ball"}));
    // The width becomes 5 * 0.1 = 0.5 and the box ends at x = 0.25. Scale and flag change before
    // the same step and must both be taken in, or the trigger would enter the ball again.
    trigger.transform().localScale = {0.1f, 1, 1};  // scaled down, the wall no longer reaches
    box.isTrigger = true;
    Step();
    EXPECT_EQ(log.size(), 2u);
}

}  // namespace
