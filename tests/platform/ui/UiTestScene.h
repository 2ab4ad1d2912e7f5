#pragma once
// A scene with the toolkit's types registered and helpers to build widgets in code.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/Ui.h"

namespace horde::testing {

// Counts the messages the toolkit sends to an object, and offers bindable methods.
struct Probe : Component {
    int presses = 0, releases = 0, clicks = 0, pings = 0;
    void OnPress(bool down) override { ++(down ? presses : releases); }
    void OnClick() override { ++clicks; }
    bool aimed = false;
    Vec3 aim{0, 0, 0};
    void Ping() { ++pings; }
    void Aim(bool on, Vec3 at) {
        aimed = on;
        aim = at;
    }
};

inline void RegisterProbe() {
    ComponentRegistry::Get().Register<Probe>("Probe");
    BindableMethods<Probe>().Method("Ping", &Probe::Ping).Method("Aim", &Probe::Aim);
}

class UiTest : public ::testing::Test {
  protected:
    void SetUp() override {
        RegisterUiTypes();
        RegisterProbe();
    }

    // A widget of `size` centred at canvas point `at` (a root) or at `at` from the centre
    // of the parent's widget.
    template <class W = Widget>
    W& Make(const std::string& name, Vec2 at, Vec2 size, Object* parent = nullptr) {
        Object& o = current_->CreateObject(name, parent);
        W& w = o.AddComponent<W>();
        if (parent) {
            w.offset = at;
        } else {
            w.anchor = {0, 0};
            w.offset = at;
        }
        w.size = size;
        return w;
    }
    Widget& Button(const std::string& name, Vec2 at, Vec2 size = {100, 100},
                   Object* parent = nullptr) {
        Widget& w = Make(name, at, size, parent);
        w.interactive = true;
        w.gameObject().AddComponent<Probe>();
        return w;
    }
    static Probe& ProbeOf(Widget& w) { return *w.GetComponent<Probe>(); }

    UiSystem& ui() { return current_->GetSystem<UiSystem>(); }

    Scene scene;
    // Where the helpers build: the fixture's scene, or one a table case makes for itself.
    Scene* current_ = &scene;
};

}  // namespace horde::testing
