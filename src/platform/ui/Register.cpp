/*
 * Describes the interface's component types to the ComponentRegistry: their fields by name, the
 * limits on their values and the methods content may bind to. RegisterUiTypes is the entry point
 * and registers audio types and enums ahead of the components. Two templates hold the field lists
 * that widgets and tweens have in common, so a field added there reaches each type registered
 * through them. The validators report a bad value at its field and leave the value as it is.
 */
#include "ModelView.h"
#include "Ui.h"
#include "platform/audio/Audio.h"
#include "platform/content/Registry.h"

namespace horde {
namespace {

// Both ends are allowed: 0 and 1 pass, 1.2 is reported at `field`.
void Within01(float v, const char* field, const CompileContext& ctx) {
    if (v < 0 || v > 1)
        ctx.At(field).Error("must be from 0 to 1");
}

// Registers the fields T inherits as a widget and returns the builder, so the caller can chain the
// fields of its own type. For Label, &T::anchor points to a member of a base class, not of Label
// itself; the field types are spelled out in the calls.
template <class T>
ComponentRegistry::TypeBuilder<T> RegisterWidget(std::string name) {
    auto b = ComponentRegistry::Get().Register<T>(std::move(name));
    b.template Field<Vec2>("anchor", &T::anchor)
        .template Field<Vec2>("pivot", &T::pivot)
        .template Field<Vec2>("size", &T::size)
        .template Field<Vec2>("offset", &T::offset)
        .template Field<Vec2>("scale", &T::scale)
        .template Field<int>("depth", &T::depth)
        .template Field<Color>("color", &T::color)
        .template Field<float>("alpha", &T::alpha)
        .template Field<bool>("interactive", &T::interactive)
        .Validate([](const T& w, const CompileContext& ctx) {
            Within01(w.alpha, "alpha", ctx);
            // A size of 0 passes; one negative side is enough for the error, which names the whole
            // `size` field.
            if (w.size.x < 0 || w.size.y < 0)
                ctx.At("size").Error("must not be negative");
        });
    return b;
}

// V is the type of the tween's `from` and `to`. It serves only to choose the range check in the
// validator.
template <class T, class V>
void RegisterTween(std::string name) {
    ComponentRegistry::Get()
        .Register<T>(std::move(name))
        .Field("from", &T::from)
        .Field("to", &T::to)
        .template Field<float>("duration", &T::duration)
        .template Field<float>("startDelay", &T::startDelay)
        .template Field<TweenCurve>("curve", &T::curve)
        .template Field<std::vector<Vec2>>("curveKeys", &T::curveKeys)
        .template Field<TweenStyle>("style", &T::style)
        .template Field<bool>("ignoreTimeScale", &T::ignoreTimeScale)
        .template Field<std::vector<Binding>>("onFinished", &T::onFinished)
        .Validate([](const T& t, const CompileContext& ctx) {
            NotNegative(t.duration, "duration", ctx);
            NotNegative(t.startDelay, "startDelay", ctx);
            // Compares each key with the one before it, so lists of no or one key pass. Times 0,
            // 0.5, 0.3 give an error at index 2; equal times are accepted.
            for (size_t i = 1; i < t.curveKeys.size(); ++i)
                if (t.curveKeys[i].x < t.curveKeys[i - 1].x)
                    ctx.At("curveKeys").At(i).Error("keys must be in time order");
            // For Color and Vec2 this block is discarded at compile time, which it must be, as
            // Within01 takes a float.
            if constexpr (std::is_same_v<V, float>) {
                Within01(t.from, "from", ctx);
                Within01(t.to, "to", ctx);
            }
        });
    // A panel's script restarts its tweens; content may wire a rewind to an event.
    BindableMethods<T>().Method("Rewind", &T::Rewind);
}

}  // namespace

void RegisterUiTypes() {
    RegisterAudioTypes();  // the click sound is an audio clip
    auto& r = ComponentRegistry::Get();
    r.RegisterEnum("SpriteShape", kSpriteShapeMembers);
    r.RegisterEnum("TextAlign", kTextAlignMembers);
    r.RegisterEnum("TweenStyle", kTweenStyleMembers);
    r.RegisterEnum("TweenCurve", kTweenCurveMembers);

    RegisterWidget<Widget>("Widget");
    RegisterWidget<ModelView>("ModelView")
        .Field("model", &ModelView::model)
        .Field("yaw", &ModelView::yaw);
    RegisterWidget<Sprite>("Sprite")
        .Field("shape", &Sprite::shape)
        .Field("filled", &Sprite::filled)
        .Field("cornerRadius", &Sprite::cornerRadius)
        .Field("lineWidth", &Sprite::lineWidth)
        .Field("rotation", &Sprite::rotation)
        .Validate([](const Sprite& s, const CompileContext& ctx) {
            NotNegative(s.cornerRadius, "cornerRadius", ctx);
            NotNegative(s.lineWidth, "lineWidth", ctx);
        });
    RegisterWidget<Label>("Label")
        .Field("text", &Label::text)
        .Field("key", &Label::key)
        .Field("fontSize", &Label::fontSize)
        .Field("align", &Label::align)
        .Field("outline", &Label::outline)
        .Validate([](const Label& l, const CompileContext& ctx) {
            // Zero is refused here, since it is the height of a line.
            if (l.fontSize <= 0)
                ctx.At("fontSize").Error("must be above 0");
        });

    r.Register<Button>("Button")
        .Field("onClick", &Button::onClick)
        .Field("clickSound", &Button::clickSound);
    r.Register<Slider>("Slider")
        .Field("value", &Slider::value)
        .Field("onChange", &Slider::onChange)
        .Field("fill", &Slider::fill)
        .Validate(
            [](const Slider& s, const CompileContext& ctx) { Within01(s.value, "value", ctx); });
    r.Register<Toggle>("Toggle")
        .Field("value", &Toggle::value)
        .Field("onChange", &Toggle::onChange)
        .Field("knob", &Toggle::knob);
    r.Register<PopupList>("PopupList")
        .Field("items", &PopupList::items)
        .Field("value", &PopupList::value)
        .Field("itemHeight", &PopupList::itemHeight)
        .Field("onChange", &PopupList::onChange)
        .Validate([](const PopupList& p, const CompileContext& ctx) {
            // Each item is laid out this high, so 0 would leave no area to press. `value` is not
            // compared with `items`: a text that is none of them means no selection, and
            // selectedIndex gives -1.
            if (p.itemHeight <= 0)
                ctx.At("itemHeight").Error("must be above 0");
        });
    r.Register<ProgressBar>("ProgressBar")
        .Field("value", &ProgressBar::value)
        .Validate([](const ProgressBar& p, const CompileContext& ctx) {
            Within01(p.value, "value", ctx);
        });

    r.Register<TickingNumber>("TickingNumber")
        .Field("duration", &TickingNumber::duration)
        .Field("startDelay", &TickingNumber::startDelay)
        .Field("fromZero", &TickingNumber::fromZero)
        .Field("ignoreTimeScale", &TickingNumber::ignoreTimeScale)
        .Validate([](const TickingNumber& t, const CompileContext& ctx) {
            NotNegative(t.duration, "duration", ctx);
            NotNegative(t.startDelay, "startDelay", ctx);
        });

    // The float argument turns on the 0 to 1 check of `from` and `to`, which suits alpha. Another
    // float tween registered this way would be held to the same range, even if its values are not
    // shares.
    RegisterTween<TweenAlpha, float>("TweenAlpha");
    RegisterTween<TweenColor, Color>("TweenColor");
    RegisterTween<TweenScale, Vec2>("TweenScale");
    RegisterTween<TweenPosition, Vec2>("TweenPosition");

    // What content may call on the toolkit's own types.
    BindableMethods<PopupList>()
        .Method("Open", &PopupList::Open)
        .Method("Close", &PopupList::Close);
}

}  // namespace horde
