#pragma once
// The tutorials' backdrop: dims the whole canvas except a light rectangle, and moves its tutorial to the next
// step when the player touches inside the light. Two light heights are special: 900 darkens everything and
// 77 darkens nothing. While in the scene it is a targeted touch handler at priority 0, so the menus' layer
// stack (at -128) sees every touch first. The four kinds differ only in which touches they claim.

#include "plat/Layer.h"
#include "plat/Renderer.h"

#include <functional>
#include <vector>

// One light rectangle of a tutorial's step table.
struct TeacherLight {
    plat::Vec2 origin;
    float height = 0;
    float width = 0;
};

class Backdrop : public plat::Layer {
public:
    static constexpr int kTouchPriority = 0;
    static constexpr float kAllDarkHeight = 900;
    static constexpr float kNoDarkHeight = 77;
    static constexpr float kDarkAlpha = 0.7f;

    void setLightRect(const plat::Vec2& origin, float height, float width);
    void setLightRect(const TeacherLight& light) { setLightRect(light.origin, light.height, light.width); }
    const TeacherLight& getLight() const { return light; }
    void setTeacherEnent(bool value) { teacherEvent = value; }
    bool getTeacherEnent() const { return teacherEvent; }
    // Whether a canvas point lies in the light rectangle.
    bool isInLight(const plat::Vec2& point) const;
    // The dark rectangles drawn for the current light, in canvas units.
    std::vector<plat::Rect> getDarkRects() const;

    void onEnter() override;
    void onExit() override;
    void draw(plat::Renderer& renderer, const plat::Affine& toWorld) override;
    bool onTouchBegan(plat::Touch* touch, plat::Event* event) override;
    // What moving on does: the tutorial that shows this backdrop sets it.
    void setNextStep(std::function<void()> next) { nextStep = std::move(next); }

protected:
    Backdrop() = default;
    bool init(const TeacherLight& start);
    // The kind's touch rule for a touch that begins at a canvas point; true claims it.
    virtual bool takeTouch(const plat::Vec2& point) = 0;
    // Runs the next step of the tutorial the backdrop belongs to, while it is shown.
    void runNextStep();

private:
    std::function<void()> nextStep;
    TeacherLight light;
    bool teacherEvent = true;
    std::vector<plat::Vertex> vertices;
};

// Claims every touch; a touch in the light runs the next step.
class BackdropDengLu : public Backdrop {
public:
    static BackdropDengLu* create(const TeacherLight& start) {
        return plat::makeAutoreleased<BackdropDengLu>(start);
    }

protected:
    BackdropDengLu() = default;
    friend struct plat::Creation;
    bool takeTouch(const plat::Vec2& point) override;
};

class BackdropZhuangBei : public Backdrop {
public:
    static BackdropZhuangBei* create(const TeacherLight& start) {
        return plat::makeAutoreleased<BackdropZhuangBei>(start);
    }

protected:
    BackdropZhuangBei() = default;
    friend struct plat::Creation;
    bool takeTouch(const plat::Vec2& point) override;
};

class BackdropZhuangBeiJieShao : public Backdrop {
public:
    static BackdropZhuangBeiJieShao* create(const TeacherLight& start) {
        return plat::makeAutoreleased<BackdropZhuangBeiJieShao>(start);
    }

protected:
    BackdropZhuangBeiJieShao() = default;
    friend struct plat::Creation;
    bool takeTouch(const plat::Vec2& point) override;
};

// Claims touches only while teacher event is set (otherwise they reach the battle's steering); then a touch
// in the light runs the next step.
class BackdropBattle : public Backdrop {
public:
    static BackdropBattle* create(const TeacherLight& start) {
        return plat::makeAutoreleased<BackdropBattle>(start);
    }

protected:
    BackdropBattle() = default;
    friend struct plat::Creation;
    bool takeTouch(const plat::Vec2& point) override;
};
