#pragma once
// The preparation screen before a battle: the gold balance and six extras to buy with it for the next run.
// Tapping an extra shows its name and explanation and, if the gold suffices, chooses it; tapping it again
// gives the price back. The free gift card also opens the week of log-in rewards. Start writes the balance to
// the store, hands the extras to the run and starts the battle; back leaves without writing anything.

#include "menu/ScreenFlow.h"
#include "plat/Ref.h"
#include "ui/VkUILayer.h"
#include <cstdint>

#include <array>
#include <string>

class VkSpriteX;
class VkNumber;
class VkSpxButton;
namespace plat {
class Label;
}

class PrepareLayer : public VkUILayer {
public:
    static PrepareLayer* create() { return plat::makeAutoreleased<PrepareLayer>(); }
    bool init() override;
    void onEnter() override;
    void onExit() override;

    static constexpr int kExtraCount = 6;
    static constexpr int kBackId = 0;
    static constexpr int kStartId = 2;
    // Extra i has the button id i + kFirstExtraId.
    static constexpr int kFirstExtraId = 3;
    static const std::array<int, kExtraCount> kPrices;

    // Click handler of every button (the user value is the button's id); the tutorials call it directly,
    // with no sender.
    void preButtonClick(plat::Node* sender, intptr_t userValue);
    // Writes the balance to event key 1, saves, and sets the run's flag of each chosen extra.
    void confirmItem();
    // Tutorial hooks: extras chosen from now on cost nothing; start the battle.
    void teacherBuyZhuangBei();
    void teacherStastGame();

    // The process-wide gold balance of the screen.
    static int getGoldBalance();
    bool getIsChosen(int index) const { return chosen_[index]; }
    bool getIsFreePurchase() const { return freePurchase_; }
    int getCost() const { return cost_; }
    VkSpxButton* getButton(int id) const;
    VkSpriteX* getMark(int index) const { return marks_[index].get(); }
    VkNumber* getGoldDisplay() const { return goldDisplay_.get(); }
    VkNumber* getCostDisplay() const { return costDisplay_.get(); }
    plat::Label* getNameLabel() const { return nameLabel_.get(); }
    plat::Label* getExplainLabel() const { return explainLabel_.get(); }
    VkSpriteX* getExplainFrame() const { return explainFrame_.get(); }
    plat::Label* getPriceLabel(int index) const { return priceLabels_[index].get(); }

protected:
    PrepareLayer();
    ~PrepareLayer() override;
    friend struct plat::Creation;

private:
    void doUpdate(float dt) override;
    VkSpxButton* makeButton(int id, int action, float x, float y);
    void tapExtra(int index);
    // Shows today's log-in reward to claim, or once it is claimed the week of rewards so far.
    void openGift();
    void showCost();
    void clearExplain();
    // Leaves for the screen once: a second tap in the same frame would make a second scene.
    void leaveFor(ScreenFlow::Screen screen);

    bool leaving_ = false;
    std::array<bool, kExtraCount> chosen_{};
    bool freePurchase_ = false;
    std::array<plat::RefPtr<VkSpriteX>, kExtraCount> marks_;
    plat::RefPtr<VkNumber> goldDisplay_;
    plat::RefPtr<plat::Label> nameLabel_;
    plat::RefPtr<plat::Label> explainLabel_;
    std::array<std::string, kExtraCount> explainTexts_;
    std::array<std::string, kExtraCount> nameTexts_;
    int cost_ = 0;
    // Key 1 as the balance last followed it.
    int storedGold_ = 0;
    plat::RefPtr<VkNumber> costDisplay_;
    plat::RefPtr<VkSpriteX> explainFrame_;
    std::array<plat::RefPtr<VkSpxButton>, kExtraCount + 3> buttons_;
    std::array<plat::RefPtr<plat::Label>, kExtraCount> priceLabels_;
};
