-- Shared start-up helpers: what the game's content is, and how to queue it on a load list.
-- This file only defines things; it loads nothing and leaves the current package alone.

Content = {}

-- Sprite resources live in package "r5": ID.png is the texture (registered as "ID") and ID.sprite the data.
Content.spritePackage = "r5"
Content.sprites = {
    "120001", "120002", "120003", "120004", "120005", "120007", "120008",
    "500003", "500004", "500006", "500007", "600001", "600002",
    "700001", "700002", "700003", "700004", "700005", "700006", "700007", "700008", "700009", "700010",
    "700011", "700012", "800001", "800002", "900001", "900007", "900008",
    "1000001", "1000003", "1000004", "1000005", "1000008", "1000017",
    "1300001", "1300002", "1300003", "1300004", "1400001", "1400002", "1400004",
    "2000003", "2400001", "2500002", "2500003", "2500004",
    "4000002", "4000004", "4000005", "4000006", "4000007", "4000008", "4000009",
}

-- Skeletons live in package "r7": NAME.json, NAME-texture.png, NAME.atlas.json and NAME.ANIMATION.json.
Content.skeletonPackage = "r7"
Content.skeletons = {
    { name = "witch", animations = { "zhengbei" } },
    { name = "witch2", animations = { "ceshen" } },
    { name = "sandan", animations = { "zhuan" } },
    { name = "bigAngle", animations = { "shape1", "shape2", "shapeChange" } },
    { name = "dragon", animations = { "wait", "attackLeft", "attackRight", "attackMouth" } },
    { name = "bear", animations = { "bearFly" } },
    { name = "pudding", animations = { "writhe" } },
    { name = "demon", animations = { "animation" } },
    { name = "copter", animations = { "daiji", "kaihuo", "jiang" } },
    { name = "jiesuan", animations = { "moveIn", "upDown" } },
    { name = "monv", animations = { "appear" } },
}

function Content.addSprites(list)
    list:package(Content.spritePackage)
    for _, id in ipairs(Content.sprites) do
        list:ccTexture(id .. ".png")
        list:spxData(id .. ".sprite", id)
    end
end

-- The texture goes first: the skeleton finds it under "NAME-texture" when it is linked.
function Content.addSkeletons(list)
    list:package(Content.skeletonPackage)
    for _, skeleton in ipairs(Content.skeletons) do
        local name = skeleton.name
        list:ccTexture(name .. "-texture.png")
        list:ccFrame(name .. "-texture", name, name .. ".atlas.json")
        list:bone2D(name, name .. ".json")
        for _, animation in ipairs(skeleton.animations) do
            list:anim2D(name, animation, name .. "." .. animation .. ".json")
        end
    end
end
