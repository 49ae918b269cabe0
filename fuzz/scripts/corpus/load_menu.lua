-- Loads every sprite resource and skeleton of the game, then goes back to package "r2".

local list = XDFList:create()
Content.addSprites(list)
Content.addSkeletons(list)
list:performAllCommand()
list:clear()
XDFModule:package("r2")
