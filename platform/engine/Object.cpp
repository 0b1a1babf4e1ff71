/*
 * Gives each engine object a unique id and a shared lifetime cell, and turns type names into
 * readable text.
 */
#include "Object.h"

#include <atomic>
#include <cstdlib>
#include <cxxabi.h>

namespace fw {

namespace {
std::atomic<std::uint64_t> nextId{1};
}

Object::Object() : token_(std::make_shared<Object *>(this)), id_(nextId++) {}

// The cell outlives the object while a Ref still holds it, so clearing it here is what makes those
// handles empty.
Object::~Object() {
    *token_ = nullptr;
}

std::string TypeName(const std::type_info &type) {
    int status = 0;
    char *demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string name = (status == 0 && demangled) ? demangled : type.name();
    // __cxa_demangle allocates with malloc; free also accepts the null left by a failure.
    std::free(demangled);
    if (name.rfind("fw::", 0) == 0)
        name.erase(0, 4);
    return name;
}

} // namespace fw
