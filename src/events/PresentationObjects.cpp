/*
 * Lets the presentation commands drive scene objects without checking first whether they exist: a
 * missing animator or object turns the call into a no-op. The weak references are resolved anew on
 * each call, so a coroutine may use them again after a wait. A text scaler for size tags and the
 * registration of an animatable sprite alpha complete the set.
 */
#include "events/PresentationObjects.h"

#include "engine/anim/AnimatedProperty.h"
#include "engine/anim/Animator.h"
#include "engine/render/SpriteRenderer.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace Presentation {

void Trigger(const vz::WeakRef<vz::Animator>& animator, const char* name) {
    if (vz::Animator* a = animator.Get()) {
        a->SetTrigger(name);
    }
}

void SetBool(const vz::WeakRef<vz::Animator>& animator, const char* name, bool value) {
    if (vz::Animator* a = animator.Get()) {
        a->SetBool(name, value);
    }
}

void SetInteger(const vz::WeakRef<vz::Animator>& animator, const char* name, int value) {
    if (vz::Animator* a = animator.Get()) {
        a->SetInteger(name, value);
    }
}

void SetShown(vz::GameObject* object, bool shown) {
    if (object) {
        object->SetActive(shown);
    }
}

void SetShown(const vz::WeakRef<vz::GameObject>& object, bool shown) {
    SetShown(object.Get(), shown);
}

std::string ScaleSizeTags(std::string_view text, float factor) {
    constexpr std::string_view open = "<size=";
    std::string out;
    out.reserve(text.size());
    size_t from = 0;
    // Each round copies the text up to and including "<size=", then the number, scaled or as it
    // was. With factor 1.5, "<size=25>" gives 37.5 and is written as "<size=37>".
    while (true) {
        const size_t at = text.find(open, from);
        if (at == std::string_view::npos) {
            out.append(text.substr(from));
            return out;
        }
        const size_t digits = at + open.size();
        size_t end = digits;
        while (end < text.size() && text[end] >= '0' && text[end] <= '9') {
            ++end;
        }
        long long size = 0;
        const auto [ptr, ec] = std::from_chars(text.data() + digits, text.data() + end, size);
        const double scaled = static_cast<double>(size) * static_cast<double>(factor);
        // A digit run too long for long long fails in from_chars, and the limit on `scaled` keeps
        // the cast to int defined. A rejected tag keeps its own digits.
        const bool wellFormed = end > digits && end < text.size() && text[end] == '>' && ec == std::errc{} &&
                                ptr == text.data() + end && std::isfinite(scaled) &&
                                scaled < static_cast<double>(std::numeric_limits<int>::max());
        out.append(text.substr(from, digits - from));
        if (wellFormed) {
            out.append(std::to_string(static_cast<int>(scaled)));
        } else {
            out.append(text.substr(digits, end - digits));
        }
        // Resumes at the character after the digits, so the ">" is copied by the next round.
        from = end;
    }
}

} // namespace Presentation

void RegisterSpriteAlphaProperty() {
    vz::AnimatedProperty::Register("spriteAlpha", [](vz::GameObject& o, const vz::AnimValue& v) {
        // Objects without a sprite renderer are skipped, and red, green and blue stay untouched.
        if (auto* sprite = o.GetComponent<vz::SpriteRenderer>()) {
            sprite->color.a = static_cast<float>(vz::AnimatedProperty::AsNumber(v));
        }
    });
}
