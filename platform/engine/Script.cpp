/*
 * A process-wide list of script commands, searched linearly by exact name.
 */
#include "Script.h"

#include <algorithm>

namespace fw {
namespace {
std::vector<ScriptCommand> &All() {
    static std::vector<ScriptCommand> commands;
    return commands;
}
} // namespace

void ScriptCommands::Register(ScriptCommand command) {
    auto &all = All();
    // Dropping the old entry first keeps names unique, so Find has at most one match.
    std::erase_if(all, [&](const ScriptCommand &c) { return c.name == command.name; });
    all.push_back(std::move(command));
}

// The pointer refers into the vector, so a later Register may invalidate it; look the command up
// again instead of keeping it.
const ScriptCommand *ScriptCommands::Find(const std::string &name) {
    for (auto &c : All())
        if (c.name == name)
            return &c;
    return nullptr;
}

std::vector<std::string> ScriptCommands::Names() {
    std::vector<std::string> names;
    for (auto &c : All())
        names.push_back(c.name);
    // Sorted so the result does not depend on registration order.
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace fw
