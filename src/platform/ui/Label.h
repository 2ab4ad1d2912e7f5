#pragma once
// A line of text in the widget's rectangle: either `text` as it is, or the text of a
// localisation `key` in the current language (re-read whenever the language changes).
#include <optional>
#include <string>

#include "Widget.h"
#include "platform/core/EnumTable.h"

namespace horde {

enum class TextAlign : int32_t { Left = 0, Center = 1, Right = 2 };
inline constexpr EnumMember<TextAlign> kTextAlignMembers[] = {
    {"Left", TextAlign::Left}, {"Center", TextAlign::Center}, {"Right", TextAlign::Right}};
static_assert(InValueOrder(kTextAlignMembers));

class Label : public Widget {
  public:
    // Designer fields.
    std::string text;     // what is shown; replaced by the key's text when `key` is set
    std::string key;      // localisation key; empty: `text` is shown as it is
    float fontSize = 32;  // canvas units, the height of a line
    TextAlign align = TextAlign::Center;
    // A rim around the letters (alpha 0: none), so a text over the 3D view reads on any
    // background; it fades with the label.
    Color outline{0, 0, 0, 0};

    // Shows `s` as it is and forgets the key.
    void SetText(std::string s);
    // Shows a number in plain decimal digits ("-12", "1500"), forgetting the key.
    void SetNumber(long long n);
    // Shows the text of `k` in the current language (see Localization).
    void SetKey(std::string k);
    // Re-reads the key's text (the UiSystem calls it when the language changed).
    void Refresh();

    // The figure of the last SetNumber, while the text is still that number.
    const std::optional<long long>& number() const { return number_; }
    // What the window draws: `text`, unless a TickingNumber on the object shows a figure on
    // its way to the true one. Scripts and checks read `text`, which is always true.
    const std::string& drawnText() const { return drawnSet_ ? drawn_ : text; }
    bool hasDrawnText() const { return drawnSet_; }
    void SetDrawnText(std::string s);
    void ClearDrawnText() { drawnSet_ = false; }

    void OnEnable() override;

  private:
    friend class UiSystem;
    uint32_t language_ = 0;  // the Localization generation the text was read at
    std::optional<long long> number_;
    std::string drawn_;
    bool drawnSet_ = false;
};

}  // namespace horde
