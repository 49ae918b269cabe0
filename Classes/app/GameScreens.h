#pragma once
// Tells the menus how each of the game's scenes is made (see ScreenFlow): the game does it at launch, tests
// that run scenes without the game do it themselves. Installing again changes nothing.

class GameScreens {
public:
    static void install();
};
