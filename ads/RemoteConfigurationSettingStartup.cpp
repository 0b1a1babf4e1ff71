// RemoteConfigurationSetting: the launch's fill of the remote switches and the start of the ad
// networks once the remote-configuration service has answered.
#include "Ads_Manager.h"
#include "RemoteConfigurationSetting.h"
#include "RemoteKeys.h"
#include "platform/engine/Log.h"
#include "platform/services/AsyncOperation.h"
#include "platform/services/GameServices.h"
#include "platform/services/RemoteConfigService.h"
#include "platform/services/Services.h"

void RemoteConfigurationSetting::Start() {
    StartSequence(StartUp());
}

fw::Sequence RemoteConfigurationSetting::StartUp() {
    // Whatever an earlier answer stored, readers see the scene values until this launch's answer.
    ApplyInspectorValues();

    const std::shared_ptr<fw::AsyncOperation> services = InitializeServices();
    while (!services->IsDone())
        co_await fw::NextFrame();

    fw::RemoteConfigService &config = fw::Services::RemoteConfig();
    // Never removed; bound to this component so a destroyed copy is not called.
    config.FetchCompleted.Subscribe(*this, [this](const fw::ConfigResponse &configResponse) {
        OnRemoteConfigFetched(configResponse);
    });
    config.FetchConfigs(UserAttributes{}, AppAttributes{});
}

std::shared_ptr<fw::AsyncOperation> RemoteConfigurationSetting::InitializeServices() {
    auto task = std::make_shared<fw::AsyncOperation>();
    std::shared_ptr<fw::AsyncOperation> initialization;
    std::string callFailure;
    try {
        initialization = fw::Services::Games().Initialize();
        if (!initialization)
            callFailure = "the game services gave no operation";
    } catch (const std::exception &e) {
        callFailure = e.what();
    }
    if (!callFailure.empty()) {
        ServicesFailed(callFailure);
        task->Complete();
        return task;
    }
    initialization->OnDone(
        [self = fw::Ref<RemoteConfigurationSetting>(this), task](const fw::AsyncOperation &op) {
            // The task completes even if this step fails or the component is gone.
            if (self) {
                fw::Engine::Guard("RemoteConfigurationSetting.InitializeServices", [&] {
                    if (op.Failed())
                        self->ServicesFailed(op.Error());
                    else
                        fw::Log::Info("Services initialized");
                });
            }
            task->Complete();
        });
    return task;
}

void RemoteConfigurationSetting::ServicesFailed(const std::string &error) {
    fw::Log::Warning("Services failed to initialize (" + error + "), using scene values");
    ApplyInspectorValues();
}

void RemoteConfigurationSetting::OnRemoteConfigFetched(const fw::ConfigResponse &configResponse) {
    // The request status is not looked at: a failed request answered from the stored copy
    // counts as cached.
    if (configResponse.requestOrigin == fw::ConfigOrigin::Cached ||
        configResponse.requestOrigin == fw::ConfigOrigin::Remote) {
        ApplyRemoteValues();
    } else {
        fw::Log::Info("Remote config gave its defaults, using scene values");
        ApplyInspectorValues();
    }
    adsManager->InitializeMaxlovin();
}

void RemoteConfigurationSetting::ApplyInspectorValues() {
    for (const RemoteKey *k : FallbackKeys())
        k->WriteFallback(*this);
}

void RemoteConfigurationSetting::ApplyRemoteValues() {
    const fw::RuntimeConfig &config = fw::Services::RemoteConfig().appConfig();
    // Each read defaults to the field, so a key the answer lacks changes nothing.
    for (const RemoteKey &k : RemoteKeys())
        k.ApplyRemote(*this, config);
    // The last key's field goes on to the ad component before the networks start.
    adsManager->isAdmobAppOpen = IsAdmobAppOpen;
}
