#pragma once
// The back key (Esc on the desktop): closes the open popup, leaves a level for the menu, and in the menu
// asks whether to quit. Screens made at run time (the level map and what opens over it) register how they
// close; the newest open one closes first.

#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace Game {

class AndroidBackButton : public engine::Component {
public:
    static inline engine::Event<> OnBackButtonClick;

    engine::Ref<engine::GameObject> quitGamePopup;
    std::vector<engine::Ref<engine::GameObject>> popups;
    std::vector<engine::Ref<engine::GameObject>> inGamePopups;
    engine::Ref<engine::GameObject> openOptions;
    engine::Ref<engine::GameObject> closeOptions;
    bool pressedBack = false;
    bool quitting = false;

    // A run-time screen's closing: true when it took the press. Asked only while its owner is shown;
    // dropped with it.
    static void AddCloser(engine::Component* owner, std::function<bool()> close);
    static void RemoveCloser(engine::Component* owner);

    void Awake() override;
    void Update() override;
    void OnApplicationQuit() override { quitting = true; }
    // One press, as the key's release hands it over.
    void HandleBack();
    void QuitGame();
    void CloseQuitPopup();

private:
    struct Closer {
        engine::Ref<engine::Component> owner;
        std::function<bool()> close;
    };
    static inline std::vector<Closer> closers_;
    static bool CloseNewestScreen();
    bool ClosePopups();
    void ToggleQuitPopup();
};

}  // namespace Game
