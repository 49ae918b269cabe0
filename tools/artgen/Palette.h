#pragma once
// The colour families of the game: each family of things shares one palette.

#include "Paint.h"

namespace palette {
// The witch and her escorts.
inline const Rgba violet = rgb(0x7b3fc4), violetDark = rgb(0x3a1d63), violetLight = rgb(0xc29cf0);
inline const Rgba gold = rgb(0xf2c14e), goldDark = rgb(0x9a6a12), goldLight = rgb(0xfff0b0);
// Player shots: cool.
inline const Rgba cyan = rgb(0x4df3ff), cyanDark = rgb(0x0b6f8a), white = rgb(0xffffff);
// Enemy shots: warm with a white core and a dark rim.
inline const Rgba pink = rgb(0xff4fa3), red = rgb(0xff3b30), orange = rgb(0xff9a1f), warmRim = rgb(0x6a0a1e);
// Enemy shot bodies that stay clear of the player's violets: no pink or magenta that could pass for lilac.
inline const Rgba scarlet = rgb(0xff4a2a), coral = rgb(0xff6a3d), amber = rgb(0xffb020);
// Toys.
inline const Rgba toyRed = rgb(0xe63946), toyBlue = rgb(0x3a86ff), toyYellow = rgb(0xffbe0b);
// Sweets.
inline const Rgba candyPink = rgb(0xffafcc), mint = rgb(0xa8f0c0), cream = rgb(0xfff1c1),
                  choco = rgb(0x6b3e26);
// Demons and the dragon.
inline const Rgba green = rgb(0x58c25a), greenDark = rgb(0x1f5e2a), purple = rgb(0x8e44ad),
                  purpleDark = rgb(0x3b1450);
// HUD and menus: one warm panel style.
inline const Rgba panel = rgb(0xf7b267), panelDark = rgb(0x5a3212), panelLight = rgb(0xffe3b3),
                  text = rgb(0xfff6e0), ink = rgb(0x3b1d08);
inline const Rgba black = rgb(0x000000), clear = rgb(0x000000, 0.0);
} // namespace palette
