// No physics message reaches a scene before the components waiting for their Start have had
// it: a start-up that ran after a contact would undo what the contact's handlers did.
#include "PhysicsFixture.h"

using namespace horde;
using namespace horde::test;

namespace {

class StartsAndListens : public Component {
  public:
    std::vector<std::string>* log = nullptr;
    void Start() override { log->push_back(gameObject().name() + " start"); }
    void OnTriggerEnter(Collider& other) override {
        log->push_back(gameObject().name() + " enter " + other.gameObject().name());
    }
};

TEST_F(PhysicsTest, ComponentsStartBeforeTheFirstMessageOfAStep) {
    Object& box = Make("Box", {0, 0, 0});
    Box(box, {2, 2, 2}, true);
    box.AddComponent<StartsAndListens>().log = &log;
    Step();
    ASSERT_EQ(log, (std::vector<std::string>{"Box start"}));
    log.clear();

    // Made between frames inside the trigger: the next step reports the pair before the
    // frame's Starts would run.
    Object& zombie = Make("Zombie", {0, 0, 0});
    Capsule(zombie, 0.5f, 2);
    Body(zombie, true);
    zombie.AddComponent<StartsAndListens>().log = &log;
    Object& bystander = Make("Bystander", {50, 0, 0});
    bystander.AddComponent<StartsAndListens>().log = &log;
    Step();
    EXPECT_EQ(log, (std::vector<std::string>{"Zombie start", "Bystander start", "Box enter Zombie",
                                             "Zombie enter Box"}));
}

}  // namespace
