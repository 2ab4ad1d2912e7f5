/*
 * Gives the physics tests one shared log of messages as text, so that a test can compare what
 * happened, and in which order, with a plain list. Listeners placed on chosen objects append to it
 * while Step drives the scene; an object without one leaves no line. The helpers return references
 * to what they add, so a test can change more fields before the next step.
 */
#pragma once
// A tiny scene per test, with helpers to build colliders and bodies and to run physics steps.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Core.h"
#include "platform/physics/Physics.h"

namespace horde::test {

// Writes every physics message its object hears as "<object> enter|exit|hit <other object>".
class Listener : public Component {
  public:
    // While this is null the listener still collects collisions but writes no text.
    std::vector<std::string>* log = nullptr;
    // Copies, so that contacts and normals can be examined after the step is over.
    std::vector<Collision> collisions;
    void OnTriggerEnter(Collider& other) override { Note("enter", other.gameObject().name()); }
    void OnTriggerExit(Collider& other) override { Note("exit", other.gameObject().name()); }
    void OnCollisionEnter(const Collision& c) override {
        collisions.push_back(c);
        Note("hit", c.gameObject.get() ? c.gameObject.get()->name() : "?");
    }

  private:
    void Note(const char* what, const std::string& other) {
        if (log)
            log->push_back(gameObject().name() + " " + what + " " + other);
    }
};

class PhysicsTest : public testing::Test {
  public:
    // Must stay declared above scene, since members are destroyed in reverse order.
    std::vector<std::string> log;  // outlives the scene, whose teardown still sends exits
    Scene scene;

    PhysicsWorld& world() { return scene.GetSystem<PhysicsWorld>(); }

    // The position is in world space even under a parent.
    Object& Make(const std::string& name, Vec3 position, Object* parent = nullptr) {
        Object& o = scene.CreateObject(name, parent);
        o.transform().SetPosition(position);
        return o;
    }
    Listener& Listen(Object& o) {
        auto& l = o.AddComponent<Listener>();
        l.log = &log;
        return l;
    }
    BoxCollider& Box(Object& o, Vec3 size, bool trigger = false) {
        auto& c = o.AddComponent<BoxCollider>();
        c.size = size;
        c.isTrigger = trigger;
        return c;
    }
    SphereCollider& Sphere(Object& o, float radius, bool trigger = false) {
        auto& c = o.AddComponent<SphereCollider>();
        c.radius = radius;
        c.isTrigger = trigger;
        return c;
    }
    // Direction 0, 1 or 2 lays the capsule along x, y or z. The height includes both round ends.
    CapsuleCollider& Capsule(Object& o, float radius, float height, int direction = 1,
                             bool trigger = false) {
        auto& c = o.AddComponent<CapsuleCollider>();
        c.radius = radius;
        c.height = height;
        c.direction = direction;
        c.isTrigger = trigger;
        return c;
    }
    Rigidbody& Body(Object& o, bool kinematic = false) {
        auto& rb = o.AddComponent<Rigidbody>();
        rb.isKinematic = kinematic;
        return rb;
    }
    // One frame of one physics step each.
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i)
            scene.Frame(Time::fixedDeltaTime);
    }
};

}  // namespace horde::test
