/*
 * Counts every Initialize call, failing ones included, before choosing the operation to return.
 */
#include "GameServices.h"

namespace fw {

std::shared_ptr<AsyncOperation> StandInGameServices::Initialize() {
    ++initializations_;
    if (!failure_.empty())
        return AsyncOperation::FailedWith(failure_);
    return AsyncOperation::Completed();
}

} // namespace fw
