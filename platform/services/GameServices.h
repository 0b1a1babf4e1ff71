#pragma once
// The game-services facility (player sign-in, cloud identity). The game only asks it to
// initialise before the remote configuration is fetched, and goes on whatever the outcome.
#include <memory>
#include <string>

#include "AsyncOperation.h"

namespace fw {

class GameServices {
public:
    virtual ~GameServices() = default;
    // Starts the initialisation; the operation completes, or fails with an error, on the main
    // thread.
    virtual std::shared_ptr<AsyncOperation> Initialize() = 0;
};

// What we ship: there is no account service behind it, so it completes at once. Given a
// failure text it fails with it instead (tests and scripts).
class StandInGameServices : public GameServices {
public:
    explicit StandInGameServices(std::string failure = {}) : failure_(std::move(failure)) {}
    std::shared_ptr<AsyncOperation> Initialize() override;
    int Initializations() const { return initializations_; }

private:
    std::string failure_;
    int initializations_ = 0;
};

} // namespace fw
