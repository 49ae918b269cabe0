#pragma once
// The log-in reward panel: seven day slots of a seven-day cycle. Days already claimed carry a stamp, the
// current day is uncovered and later days are shaded. A claim stamps the day with an animation, pays the
// day's reward into the event store and sends the panel off the top of the screen. In teacher mode the
// panel's own claim button is hidden behind a picture and the tutorial drives the claim.

#include "plat/Layer.h"
#include "plat/Menu.h"
#include "plat/Ref.h"
#include "plat/Sprite.h"

#include <array>
#include <functional>

class VkUILayerManager;

class DengLuJiangLi : public plat::Layer {
public:
    static constexpr int kDays = 7;

    // The day of the cycle whose reward is due on the first start of a new day: the day after the last one
    // claimed when that was yesterday, day 1 after a missed day or a full week; 0 when today's is claimed. A
    // save from before the daily reward (nothing claimed on record) starts counting today.
    static int dayDue();
    // Writes today's claim of `day` into the event store (not saved).
    static void recordClaim(int day);
    // Slides the panel for the day due in over the screens of `stack`, which it keeps from touches until the
    // reward is claimed; null when nothing is due.
    static DengLuJiangLi* showIfDue(VkUILayerManager* stack);

    // A panel for the given day of the cycle (1 to 7).
    static DengLuJiangLi* create(int day) { return plat::makeAutoreleased<DengLuJiangLi>(day); }

    int getDayNum() const { return dayNum; }
    void setDayNum(int day) { dayNum = day; }
    // Lays out stamps and shades for day d: earlier days stamped, day d uncovered, later days shaded.
    void setState(int d);
    // Teacher mode: the claim button moves off the board and a plain picture takes its place.
    void setTeacher();
    // The claim animation without a reward, for the tutorial.
    void teacherLingQu();
    // While set, the claim button does nothing.
    bool getIsShieldEvent() const { return shieldEvent; }
    void setIsShieldEvent(bool value) { shieldEvent = value; }
    bool getIsClaimed() const { return claimed; }

    // The claim button's action: pays the day's reward, saves, stamps and leaves.
    void lingQu();
    // Stamp animation of the current day.
    void jiangLiDongHua();

    // Slot position of day d (1 to 7), relative to the panel, and where its stamp rests.
    static plat::Vec2 slotPosition(int d);
    static plat::Vec2 stampPosition(int d);

    plat::Sprite* getShade(int d) const { return shades[d - 1].get(); }
    plat::Sprite* getStamp(int d) const { return stamps[d - 1].get(); }
    plat::Menu* getClaimMenu() const { return claimMenu.get(); }

protected:
    DengLuJiangLi() = default;
    friend struct plat::Creation;
    bool init(int day);

private:
    // Stamps the day and flies the panel off the top.
    void leave();

    int dayNum = 1;
    bool claimed = false;
    bool shieldEvent = false;
    std::array<plat::RefPtr<plat::Sprite>, kDays> shades;
    std::array<plat::RefPtr<plat::Sprite>, kDays> stamps;
    plat::RefPtr<plat::Menu> claimMenu;
    // Called once the panel has flown off the top.
    std::function<void()> onLeft;
};
