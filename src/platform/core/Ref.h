#pragma once
// Ref<T>: the only way a script holds on to an object, its transform or a component.
// Every object and component owns a small shared "life" record; destroying the target clears
// it, so every Ref to it reads as null from then on. There is no operator->: the use is
// `if (auto* p = ref.get()) ...`, which cannot touch a destroyed target.
#include <memory>
#include <type_traits>

#include "Slab.h"

namespace horde {

class Object;
class Component;
class Transform;

namespace detail {
struct Life {
    Object* object = nullptr;
    Component* component = nullptr;  // null for an object's own life
};
// Every Ref test reads a life record: they sit together with those of the other objects.
inline std::shared_ptr<Life> NewLife() {
    return std::allocate_shared<Life>(slab::Allocator<Life>{});
}
}  // namespace detail

template <class T>
class Ref {
  public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    // From a live target (null gives a null Ref).
    explicit Ref(T* target);

    T* get() const;
    explicit operator bool() const { return get() != nullptr; }
    void reset() { life_.reset(); }

    friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
    friend bool operator==(const Ref& a, std::nullptr_t) { return a.get() == nullptr; }

    // For code that builds references from a life record (the content loader).
    static Ref FromLife(std::shared_ptr<detail::Life> life) {
        Ref r;
        r.life_ = std::move(life);
        return r;
    }
    const std::shared_ptr<detail::Life>& life() const { return life_; }

  private:
    std::shared_ptr<detail::Life> life_;
};

}  // namespace horde
