/*
 * Keeps the names of held keys in one process-wide set: SetKey and Clear change it, GetKey and
 * Axis read it.
 */
#include "Input.h"

#include <set>

namespace fw {
namespace {
std::set<std::string, std::less<>> &Down() {
    static std::set<std::string, std::less<>> keys;
    return keys;
}
} // namespace

bool Input::GetKey(std::string_view key) {
    return Down().find(key) != Down().end();
}

void Input::SetKey(std::string_view key, bool down) {
    if (down)
        Down().emplace(key);
    else if (auto it = Down().find(key); it != Down().end())
        Down().erase(it);
}

void Input::Clear() {
    Down().clear();
}

float Input::Axis(std::string_view negative, std::string_view positive) {
    // Both keys held give 1 - 1 = 0, the same as neither.
    return (GetKey(positive) ? 1.0f : 0.0f) - (GetKey(negative) ? 1.0f : 0.0f);
}

} // namespace fw
