#pragma once
// The interface's controls: behaviours on an object that has a Widget (its rectangle is the
// control's, and it must be `interactive` to take the pointer). The UiSystem sends the
// object's components OnPress and OnClick; these react to them.
#include <string>
#include <vector>

#include "Widget.h"
#include "platform/audio/AudioClip.h"
#include "platform/content/Binding.h"

namespace horde {

// A click target: calls its bindings and plays its click sound (at the toolkit's volume,
// see UiSound) on every click. Other scripts on the same object get OnClick themselves.
class Button : public Component {
  public:
    std::vector<Binding> onClick;
    AudioClipRef clickSound;  // none: silent

    void OnClick() override;
};

// A value from 0 to 1 along the widget's width (0 at the left edge), set by pressing and
// dragging. Every change calls `onChange`.
class Slider : public Component {
  public:
    float value = 1;  // 0..1
    std::vector<Binding> onChange;
    Ref<Widget> fill;  // optional: a child whose width is the value's share of this widget's

    // Keeps the fill as wide as the value says, however the value was set.
    void Update() override;

    // Clamps to 0..1; notifies when the value changes and `notify` is set.
    void SetValue(float v, bool notify = true);
    // The value for a canvas point over the slider's widget (its x across the width).
    float ValueAt(Vec2 canvasPoint) const;
    // The UiSystem calls it at the press and at every pointer move while the press lasts.
    void DragTo(Vec2 canvasPoint) { SetValue(ValueAt(canvasPoint)); }
};

// On or off, flipped by every click; every change calls `onChange`.
class Toggle : public Component {
  public:
    bool value = false;
    std::vector<Binding> onChange;
    Ref<Widget> knob;  // optional: a child at the right quarter when on, the left when off

    // Keeps the knob where the value says, however the value was set.
    void Update() override;

    // Sets the value; with `notify`, calls the listeners even when it did not change (a
    // script that initialises a toggle wants its listeners told).
    void Set(bool on, bool notify = true);
    void OnClick() override;
};

// A list of text items with one chosen. A click opens it: its items are laid out below the
// widget, `itemHeight` each, the widget's width, in front of everything; the next press on an
// item chooses it (calling `onChange` when the choice changed) and any press closes it.
class PopupList : public Component {
  public:
    std::vector<std::string> items;
    std::string value;      // the chosen item's text; "" when none
    float itemHeight = 60;  // canvas units
    std::vector<Binding> onChange;

    bool isOpen() const { return open_; }
    void Open();
    void Close() { open_ = false; }
    // Position of `value` among the items; -1 when it is none of them.
    int selectedIndex() const;
    // Chooses item `i`; false, changing nothing, when there is no such item.
    bool Select(int i, bool notify = true);
    // Chooses by text; false when no item has it.
    bool SetValue(const std::string& text, bool notify = true);
    // The rectangle of item `i` while open (below the widget, as of the last layout).
    Rect ItemRect(int i) const;
    // The item under a canvas point while open; -1 for none.
    int ItemAt(Vec2 canvasPoint) const;

    void OnClick() override;
    void OnDisable() override { open_ = false; }

  private:
    bool open_ = false;
};

// A bar filled from the left to `value` (0..1) of the widget's width.
class ProgressBar : public Component {
  public:
    float value = 0;  // 0..1

    // The filled part of the widget's rectangle (empty without a widget).
    Rect FillRect() const;
};

}  // namespace horde
