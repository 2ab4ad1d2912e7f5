/*
 * Builds what a player sees of the local ads service, a full-canvas video overlay and a banner
 * strip, out of ordinary widgets. Each builder creates a root object, keeps it across scene loads,
 * hangs its labels below it and returns it, so that the caller can hand it back later to
 * SetAdsCountdown or PlaceAdsBanner. Control returns to the service in two places: a click on the
 * Skip button calls Ads::Skip, and AdsSystem pumps the service at the start of a frame.
 */
#include "AdsView.h"

#include <cmath>

#include "platform/ui/Canvas.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Label.h"
#include "platform/ui/Sprite.h"

namespace horde {
namespace {

constexpr Color kBackdrop{0.03f, 0.03f, 0.05f, 0.96f};
constexpr Color kStrip{0.14f, 0.14f, 0.17f, 1};
constexpr Color kText{0.92f, 0.92f, 0.92f, 1};
constexpr Color kSkip{0.85f, 0.85f, 0.85f, 1};
constexpr Color kSkipText{0.08f, 0.08f, 0.1f, 1};

// Makes a child object with one label in the parent's own scene. The depth is passed in because
// each widget carries its own; callers give the depth of the panel the text belongs to.
Label& AddLabel(Object& parent, std::string name, std::string text, float fontSize, Vec2 offset,
                Vec2 size, Color color, int depth) {
    Object& o = parent.scene().CreateObject(std::move(name), &parent);
    Label& l = o.AddComponent<Label>();
    l.SetText(std::move(text));
    l.fontSize = fontSize;
    l.offset = offset;
    l.size = size;
    l.color = color;
    l.depth = depth;
    return l;
}

// Anchor and pivot of the strip: the same corner of the strip and of the canvas meet.
Vec2 Corner(BannerPosition p) {
    // With {0.5, 1} the middle of the strip's top edge lies on the middle of the canvas's top
    // edge, so the strip needs no offset for its own size.
    switch (p) {
        case BannerPosition::TopLeft:
            return {0, 1};
        case BannerPosition::TopCenter:
            return {0.5f, 1};
        case BannerPosition::TopRight:
            return {1, 1};
        case BannerPosition::Center:
            return {0.5f, 0.5f};
        case BannerPosition::BottomLeft:
            return {0, 0};
        case BannerPosition::BottomCenter:
            return {0.5f, 0};
        case BannerPosition::BottomRight:
            return {1, 0};
    }
    // Reached for a value that no case lists: the strip then goes to the bottom centre.
    return {0.5f, 0};
}

}  // namespace

void AdsSkipButton::OnClick() {
    Ads::Skip();
}

Object& BuildAdsVideo(Scene& scene, bool testMode, float seconds) {
    Object& root = scene.CreateObject("AdsVideo");
    scene.DontDestroyOnLoad(root);
    Sprite& back = root.AddComponent<Sprite>();
    back.size = {kCanvasWidth, kCanvasHeight};
    back.color = kBackdrop;
    back.interactive = true;
    back.depth = kAdsVideoDepth;

    AddLabel(root, "Title", testMode ? "Test video" : "Video", 56, {0, 160}, {600, 80}, kText,
             kAdsVideoDepth);
    AddLabel(root, "Countdown", "", 140, {0, -20}, {400, 160}, kText, kAdsVideoDepth);

    Object& skip = scene.CreateObject("Skip", &root);
    Sprite& button = skip.AddComponent<Sprite>();
    button.anchor = {1, 1};
    button.pivot = {1, 1};
    // Measured from the top right corner, so negative values move the button inwards.
    button.offset = {-40, -40};
    button.size = {200, 90};
    button.cornerRadius = 20;
    button.color = kSkip;
    button.interactive = true;
    button.depth = kAdsVideoDepth;
    skip.AddComponent<Button>();
    skip.AddComponent<AdsSkipButton>();
    AddLabel(skip, "Text", "Skip", 40, {0, 0}, {200, 90}, kSkipText, kAdsVideoDepth);

    // Must follow the creation of the Countdown label, which starts empty and is found by its
    // name.
    SetAdsCountdown(root, seconds);
    return root;
}

// With 2.4 seconds left the label reads 3. At zero or below the clamp gives 0, and the ceiling of
// -0.0001 is still 0, so no negative number shows.
void SetAdsCountdown(Object& video, float seconds) {
    // Looks at direct children only, so the label has to stay right under the root.
    for (Transform* t : video.transform().children())
        if (t->gameObject().name() == "Countdown")
            if (auto* l = t->gameObject().GetComponent<Label>())
                // A small allowance, so 3.00001 seconds left still reads 3.
                l->SetNumber(static_cast<long long>(std::ceil(std::max(0.0f, seconds) - 1e-4f)));
}

Object& BuildAdsBanner(Scene& scene, bool testMode, BannerPosition position) {
    Object& root = scene.CreateObject("AdsBanner");
    scene.DontDestroyOnLoad(root);
    Sprite& strip = root.AddComponent<Sprite>();
    strip.size = kAdsBannerSize;
    strip.color = kStrip;
    strip.interactive = true;
    strip.depth = kAdsBannerDepth;
    AddLabel(root, "Text", testMode ? "Test ad" : "Ad", 40, {0, 0}, kAdsBannerSize, kText,
             kAdsBannerDepth);
    PlaceAdsBanner(root, position);
    return root;
}

void PlaceAdsBanner(Object& banner, BannerPosition position) {
    if (auto* w = banner.GetComponent<Widget>()) {
        w->anchor = w->pivot = Corner(position);
        // Clears any earlier offset, so the strip sits flush with its new corner.
        w->offset = {0, 0};
    }
}

void AdsSystem::BeginFrame() {
    // A second scene alive at the same time (tests) must not pump twice.
    if (scene_ != Scene::Current())
        return;
    Ads::Pump();
}

}  // namespace horde
