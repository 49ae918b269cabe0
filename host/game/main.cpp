// The desktop host of the game: parses the command line and runs the game, or its content viewer, in a
// window or headless.

#include "AutoPlayer.h"
#include "GameHooks.h"
#include "HostRunner.h"
#include "Options.h"

#include "app/GameApp.h"
#include "menu/CurTime.h"
#include "save/EventKeys.h"
#include "save/VkEventSaver.h"

#include <memory>

#ifdef __EMSCRIPTEN__
#include "WebLoop.h"
#endif

int main(int argc, char** argv) {
    Options options;
    int status = 0;
    if (!parseCommandLine("broomstorm", argc, argv, options, status)) return status;
    const bool gallery = options.gallery;
    auto runner = std::make_unique<HostRunner>(
        options, argv[0],
        [gallery] {
            auto app = std::make_unique<GameApp>();
            app->setShowGallery(gallery);
            return app;
        },
        // The player's sound switch as stored (1 on, -1 off); on until it is first set.
        [] {
            VkEventSaver* store = VkEventSaver::getInstance();
            return !store->hasEventValue(EventKey::kSoundSwitch) ||
                   store->getEventValue(EventKey::kSoundSwitch) > 0;
        });
    HostGame game;
    game.pad = GameHooks::padGame();
    game.stateHash = GameHooks::stateHash;
    game.menuShown = GameHooks::menuShown;
    game.loading = GameHooks::loading;
    const AutoPlayer::Skill* skill = AutoPlayer::skillNamed(options.autoplaySkill);
    game.makePlayer = [skill] {
        auto player = std::make_shared<AutoPlayer>(skill ? *skill : AutoPlayer::kAverage);
        return HostGame::Player(
            [player](int step, std::vector<TouchInput>& out) { player->step(step, out); });
    };
    game.setClock = [](long long now) { CurTime::setFixedNow(now); };
    runner->setGame(std::move(game));
#ifdef __EMSCRIPTEN__
    // The browser owns the frame loop: the run continues after main returns.
    return WebLoop::start(std::move(runner));
#else
    return runner->run();
#endif
}
