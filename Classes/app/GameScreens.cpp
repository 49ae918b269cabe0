/*
 * Gives ScreenFlow a maker for each of four screens, so code that switches screens, such as the
 * battle scene going to the results, needs no scene's header.
 */
#include "app/GameScreens.h"

#include "app/BalanceScene.h"
#include "app/GameScene.h"
#include "app/LevelSelectScene.h"
#include "app/StartScene.h"
#include "menu/ScreenFlow.h"

void GameScreens::install() {
    using Screen = ScreenFlow::Screen;
    ScreenFlow::setMaker(Screen::Start, [] { return StartScene::create(); });
    ScreenFlow::setMaker(Screen::LevelSelect, [] { return LevelSelectScene::create(); });
    ScreenFlow::setMaker(Screen::Battle, [] { return GameScene::create(); });
    ScreenFlow::setMaker(Screen::Results, [] { return BalanceScene::create(); });
}
