#include "Splash.h"

#include "platform/engine/Application.h"
#include "platform/engine/Engine.h"
#include "platform/prefs/PlayerPrefs.h"

void Splash::Start() {
    // Until accepted, the notice stays as the scene shows it and nothing else happens.
    if (fw::PlayerPrefs::GetInt(PrivacyKey, 0) != 1)
        return;
    PrivacyPanel->SetActive(false);
    LoadingPanel->SetActive(true);
    StartSequence(delayforlaod());
}

void Splash::Acceptbtn() {
    fw::PlayerPrefs::SetInt(PrivacyKey, 1);
    LoadingPanel->SetActive(true);
    PrivacyPanel->SetActive(false);
    StartSequence(delayforlaod());
}

// The system browser takes it from here; its answer is not looked at.
void Splash::Privacy() {
    fw::Application::OpenURL(PrivacyPolicyUrl);
}

fw::Sequence Splash::delayforlaod() {
    co_await fw::WaitForSeconds(IntroDelay);
    fw::SceneManager::LoadScene("IntroScene");
}
