-- Everything is loaded: leave the loading scene for the start scene.

if StartScene ~= nil and Director ~= nil then
    Director:getInstance():replaceScene(StartScene:create())
end
