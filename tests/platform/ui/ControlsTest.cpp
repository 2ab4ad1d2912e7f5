/*
 * Drives the slider, toggle, popup list, progress bar and button through simulated pointer input
 * and direct calls. A control is added to a widget's object, and its event list is bound to Ping
 * on a separate listener, so the number of pings tells how often it notified. Most expected values
 * follow from the widget's centre and size in canvas units.
 */
#include "UiTestScene.h"
#include "platform/audio/AudioOutput.h"

using namespace horde;
using namespace horde::testing;

namespace {

using ControlsTest = UiTest;

// The test of the click sound finds its voice by the name given here.
AudioClipRef Click() {
    auto clip = std::make_shared<AudioClip>("click", 44100, std::vector<int16_t>(4410, 1000));
    return clip;
}

TEST_F(ControlsTest, SliderFollowsTheDragAndNotifiesEachChange) {
    // 400 units wide, from x = 160 to 560.
    Widget& w = Button("Slider", {360, 640}, {400, 40});
    auto& slider = w.gameObject().AddComponent<Slider>();
    Probe& listener = scene.CreateObject("Listener").AddComponent<Probe>();
    slider.onChange = {Binding::To(listener, "Ping")};
    ASSERT_TRUE(ui().PointerDown({260, 640}));
    // The value is the pointer's share of the width: (260 - 160) / 400 = 0.25.
    EXPECT_FLOAT_EQ(slider.value, 0.25f);
    ui().PointerMove({460, 700});  // off the bar vertically: the drag still follows
    EXPECT_FLOAT_EQ(slider.value, 0.75f);
    // Past the right end at 560, so the value stops at 1.
    ui().PointerMove({900, 640});
    EXPECT_FLOAT_EQ(slider.value, 1);
    ui().PointerMove({900, 600});  // no change: no notification
    ui().PointerUp({900, 640});
    ui().PointerMove({160, 640});  // released: moving does nothing
    EXPECT_FLOAT_EQ(slider.value, 1);
    // One ping each for 0.25, 0.75 and 1. The move at the end stop and the one after release add
    // none.
    EXPECT_EQ(listener.pings, 3);
}

TEST_F(ControlsTest, ToggleFlipsOnClickAndTellsItsListeners) {
    Widget& w = Button("Toggle", {360, 640});
    auto& toggle = w.gameObject().AddComponent<Toggle>();
    Probe& listener = scene.CreateObject("Listener").AddComponent<Probe>();
    toggle.onChange = {Binding::To(listener, "Ping")};
    EXPECT_TRUE(ui().ClickCentre(w));
    EXPECT_TRUE(toggle.value);
    EXPECT_TRUE(ui().ClickCentre(w));
    EXPECT_FALSE(toggle.value);
    toggle.Set(false);  // initialising tells the listeners too
    toggle.Set(true, false);
    // Two clicks and the first Set. Unlike the slider, that Set notifies although the value was
    // already false; passing false as the second argument keeps the last one silent.
    EXPECT_EQ(listener.pings, 3);
}

// The look follows the value however it was set: by the pointer, by a script's call, or by a
// script writing the field.
TEST_F(ControlsTest, TheSlidersFillAndTheTogglesKnobShowTheirValues) {
    Widget& bar = Button("Slider", {360, 640}, {400, 40});
    auto& slider = bar.gameObject().AddComponent<Slider>();
    Widget& fill = Make("Fill", {0, 0}, {400, 40}, &bar.gameObject());
    slider.fill = Ref<Widget>(&fill);
    Widget& track = Button("Toggle", {360, 300}, {110, 60});
    auto& toggle = track.gameObject().AddComponent<Toggle>();
    Widget& knob = Make("Knob", {0, 0}, {48, 48}, &track.gameObject());
    toggle.knob = Ref<Widget>(&knob);

    ASSERT_TRUE(ui().PointerDown({260, 640}));
    ui().PointerUp({260, 640});
    EXPECT_TRUE(ui().ClickCentre(track));
    // The fill and the knob are compared after a frame has run, which is when a value written
    // straight to the field can be picked up.
    scene.Frame(1 / 60.0f);
    // A quarter of the bar's 400 units. Anchor and pivot at 0 hold the left end in place while the
    // width changes.
    EXPECT_FLOAT_EQ(fill.size.x, 100);
    EXPECT_FLOAT_EQ(fill.anchor.x, 0);
    EXPECT_FLOAT_EQ(fill.pivot.x, 0);
    // The knob sits at three quarters of the track when on and at one quarter when off.
    EXPECT_FLOAT_EQ(knob.anchor.x, 0.75f);

    slider.SetValue(0.9f);
    toggle.Set(false);
    scene.Frame(1 / 60.0f);
    EXPECT_FLOAT_EQ(fill.size.x, 360);
    EXPECT_FLOAT_EQ(knob.anchor.x, 0.25f);

    // Written to the fields, past SetValue and Set, so no call tells the controls of the change.
    slider.value = 0;
    toggle.value = true;
    scene.Frame(1 / 60.0f);
    EXPECT_FLOAT_EQ(fill.size.x, 0);
    EXPECT_FLOAT_EQ(knob.anchor.x, 0.75f);
}

TEST_F(ControlsTest, PopupListOpensSelectsAndNotifies) {
    Widget& w = Button("Difficulty", {360, 640}, {300, 60});
    auto& list = w.gameObject().AddComponent<PopupList>();
    list.items = {"Easy", "Normal", "Hard"};
    list.value = "Normal";
    Probe& listener = scene.CreateObject("Listener").AddComponent<Probe>();
    list.onChange = {Binding::To(listener, "Ping")};
    // Something behind the open list must not get the press that chooses an item.
    Widget& behind = Button("Behind", {360, 400}, {720, 400});

    EXPECT_TRUE(ui().ClickCentre(w));
    ASSERT_TRUE(list.isOpen());
    EXPECT_EQ(ui().openPopup(), &list);
    // Items lie below the widget, 60 units each: "Hard" is the third.
    const Vec2 hard = list.ItemRect(2).center();
    // The widget's lower edge is 640 - 30 = 610, and the middle of the third item is two and a
    // half items of 60 units, 150, below it.
    EXPECT_EQ(hard, (Vec2{360, 640 - 30 - 150}));
    EXPECT_TRUE(ui().ClickAt(hard));
    EXPECT_EQ(list.value, "Hard");
    EXPECT_EQ(list.selectedIndex(), 2);
    EXPECT_FALSE(list.isOpen());
    EXPECT_EQ(listener.pings, 1);
    EXPECT_EQ(ProbeOf(behind).clicks, 0);

    // Open again and press elsewhere: closes, chooses nothing, tells no one.
    ui().ClickCentre(w);
    // Outside both the widget and the list.
    ui().ClickAt({50, 1200});
    EXPECT_FALSE(list.isOpen());
    EXPECT_EQ(list.value, "Hard");
    // Choosing the same item again is no change.
    ui().ClickCentre(w);
    ui().ClickAt(list.ItemRect(2).center());
    EXPECT_EQ(listener.pings, 1);
    // A value that is not among the items is refused and leaves the list as it was, so the one new
    // ping comes from "Easy".
    EXPECT_FALSE(list.SetValue("Impossible"));
    EXPECT_TRUE(list.SetValue("Easy"));
    EXPECT_EQ(listener.pings, 2);
}

TEST_F(ControlsTest, ProgressBarFillsFromTheLeft) {
    Widget& w = Make("Bar", {360, 640}, {400, 20});
    auto& bar = w.gameObject().AddComponent<ProgressBar>();
    bar.value = 0.25f;
    // The rectangles depend on the laid-out position of the widget, so layout has to run before
    // they are read.
    ui().Layout();
    // The bar is 400 wide around x = 360, so it starts at 160, and a quarter of it is 100.
    EXPECT_EQ(bar.FillRect(), (Rect{160, 630, 100, 20}));
    bar.value = 2;
    EXPECT_EQ(bar.FillRect(), w.worldRect()) << "clamped to 1";
}

TEST_F(ControlsTest, ButtonClickPlaysItsSoundAtTheToolkitVolumeAndCallsItsBindings) {
    Widget& w = Button("Play", {360, 640});
    auto& button = w.gameObject().AddComponent<horde::Button>();
    button.clickSound = Click();
    Probe& listener = scene.CreateObject("Listener").AddComponent<Probe>();
    button.onClick = {Binding::To(listener, "Ping")};
    UiSound::SetVolume(0.4f);
    // The counter belongs to the shared audio output, so the test compares against its value
    // before the click instead of expecting 1.
    const uint64_t before = AudioOutput::Get().oneShotsStarted();
    ASSERT_TRUE(ui().ClickCentre(w));
    EXPECT_EQ(listener.pings, 1);
    EXPECT_EQ(ProbeOf(w).clicks, 1) << "the object's other scripts get OnClick too";
    EXPECT_EQ(AudioOutput::Get().oneShotsStarted(), before + 1);
    bool heard = false;
    for (const VoiceInfo& v : AudioOutput::Get().Voices())
        if (v.clip && v.clip->name == "click") {
            heard = true;
            EXPECT_FLOAT_EQ(v.volume, 0.4f);
        }
    EXPECT_TRUE(heard);
    UiSound::SetVolume(0);
    // At volume 0 no voice is started at all, yet the binding is still called.
    ui().ClickCentre(w);
    EXPECT_EQ(AudioOutput::Get().oneShotsStarted(), before + 1) << "muted: nothing plays";
    EXPECT_EQ(listener.pings, 2);
}

}  // namespace
