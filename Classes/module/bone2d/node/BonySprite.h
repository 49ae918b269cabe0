#pragma once
// The scene node that shows one skeleton with one skin and plays one of its animations: it builds its bones
// and attachments when it first enters the scene, advances the animation every frame and submits the slots
// that show in one draw (a premultiplied picture blends with ONE in place of SRC_ALPHA, as sprites do).

#include "module/bone2d/Attachment.h"
#include "module/bone2d/Bone.h"
#include "module/bone2d/BoneVertex.h"

#include "plat/Node.h"
#include "plat/Ref.h"
#include "plat/Renderer.h"
#include "plat/Texture2D.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

class AnimationEntity;
class BoneEntity;

class BonySprite : public plat::Node {
public:
    // A new autoreleased sprite, initialised when it enters the scene; null without a skeleton.
    static BonySprite* create(BoneEntity* skeleton, const std::string& skinName);
    ~BonySprite() override;

    // Once initialised, plays the animation registered as skeleton name + "/" + name; before that the name is
    // remembered and played at initialisation.
    void setAnimation(const std::string& name);
    // Starts the animation from its beginning; null changes nothing.
    void setAnimation(AnimationEntity* animation);
    const std::string& getAnimationName() const;
    AnimationEntity* getAnimation() const { return animation_.get(); }

    Attachment* getAttachment(int slotIndex) const;
    int getAttachmentCount() const { return int(attachments_.size()); }
    const SkinData* getSkinData(const std::string& slotName, const std::string& attachmentName) const;
    Bone* getBoneNode(const std::string& boneName) const;
    Bone* getRootBone() const { return root_; }
    const std::map<std::string, std::unique_ptr<Bone>>& getBones() const { return bones_; }
    BoneEntity* getSkeleton() const { return skeleton_.get(); }
    // Sprite frames of this skeleton's images are named prefix + "/" + attachment name.
    const std::string& getFramePrefix() const;
    // Six vertices per slot in draw order, as last written.
    const std::vector<BoneVertex>& getVertexBuffer() const { return vertices_; }

    virtual const std::string& getSkinUnitName() const { return skinName_; }
    virtual void setSkinUnitName(const std::string& name) { skinName_ = name; }
    virtual float getPlayRate() const { return playRate_; }
    virtual void setPlayRate(float rate) { playRate_ = rate; }
    virtual float getPlayTime() const { return playTime_; }
    virtual void setPlayTime(float time) { playTime_ = time; }
    virtual bool getPlayAnimation() const { return playAnimation_; }
    virtual void setPlayAnimation(bool play) { playAnimation_ = play; }
    virtual int getPlayCount() const { return playCount_; }
    virtual void setPlayCount(int count) { playCount_ = count; }
    virtual bool getPlayAnimationOnce() const { return playOnce_; }
    virtual void setPlayAnimationOnce(bool once) { playOnce_ = once; }
    virtual void setTexture(plat::Texture2D* texture) { texture_ = plat::RefPtr<plat::Texture2D>(texture); }
    virtual plat::Texture2D* getTexture() const { return texture_.get(); }
    void setColor(const plat::Color3B& color) override { color_ = color; }
    const plat::Color3B& getColor() const override { return color_; }
    uint8_t getOpacity() const override { return opacity_; }
    void setOpacity(uint8_t opacity) override { opacity_ = opacity; }
    // Colour and opacity from channels in 0-1.
    void setColor(float r, float g, float b, float a);
    virtual void setOpacityModifyRGB(bool) {}
    virtual bool isOpacityModifyRGB() const { return true; }
    virtual void setBlendFunc(const plat::BlendFunc& blend) { blend_ = blend; }
    virtual const plat::BlendFunc& getBlendFunc() const { return blend_; }

    // The initialisation steps run on first entering the scene; each is false when it could not be done.
    using plat::Node::init;
    bool init(BoneEntity* skeleton, const std::string& skinName);
    bool initWithBoneEntity(BoneEntity* skeleton);
    bool initWithFile(const std::string& textureKey);
    bool initWithAllSlots(const std::string& skinName);
    void initWithAnimation(AnimationEntity* animation) { setAnimation(animation); }
    bool isInitialised() const { return initialised_; }

    void onEnter() override;
    void draw(plat::Renderer& renderer, const plat::Affine& toWorld) override;

    // One frame: advances the play time (looping or holding at the end) and poses the bones.
    void updateSprite(float dt);
    void updateBone(float dt);
    // Applies the slot timelines and writes every slot's vertices, tinted by the sprite's colour.
    void updateSlots();

private:
    friend struct plat::Creation;
    // What create() was given; the sprite is built from it on first entering the scene.
    struct Recipe {
        BoneEntity* skeleton;
        std::string skinName;
    };
    BonySprite() = default;
    bool init(const Recipe& recipe);
    Bone* buildBone(const SkeletonData* data);

    plat::RefPtr<BoneEntity> skeleton_;
    std::string skinName_;
    plat::RefPtr<AnimationEntity> animation_;
    std::string pendingAnimation_;
    float playRate_ = 1;
    float playTime_ = 0;
    bool playAnimation_ = false;
    int playCount_ = 0;
    bool playOnce_ = false;
    bool initialised_ = false;
    std::map<std::string, std::unique_ptr<Bone>> bones_;
    Bone* root_ = nullptr;
    std::vector<std::unique_ptr<Attachment>> attachments_;
    std::vector<BoneVertex> vertices_;
    std::vector<plat::Vertex> drawn_; // what one draw sends: the slots that show, as the renderer's quads
    plat::RefPtr<plat::Texture2D> texture_;
    plat::BlendFunc blend_{plat::blend::SRC_ALPHA, plat::blend::ONE_MINUS_SRC_ALPHA};
};
