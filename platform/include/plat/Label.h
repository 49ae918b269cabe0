#pragma once
// A text label: UTF-8 text set in a TrueType font, rendered into a texture of white glyphs that the label's
// colour and opacity tint. Lines break at '\n'. The content size is the texture's size; the texture is
// rebuilt, before the next draw, only when the text, font or size changed (or the render backend was
// replaced). Anchored at its centre.

#include "plat/Node.h"
#include "plat/Ref.h"
#include "plat/Renderer.h"
#include "plat/Texture2D.h"

#include <cstdint>
#include <string>
#include <vector>

namespace plat {

class Label : public Node {
public:
    enum class Alignment { Left, Center, Right };

    // fontName "Arial" or "" is Liberation Sans; otherwise a content path, an absolute path or the file name
    // of an installed font. Unknown names fall back to Liberation Sans (reported once per name).
    static Label* create(const std::string& text, const std::string& fontName, float fontSize);
    using Node::init;
    bool init(const std::string& text, const std::string& fontName, float fontSize);
    bool initWithString(const std::string& text, const std::string& fontName, float fontSize) {
        return init(text, fontName, fontSize);
    }

    void setString(const std::string& text);
    const std::string& getString() const { return text_; }
    void setFontName(const std::string& fontName);
    const std::string& getFontName() const { return fontName_; }
    void setFontSize(float fontSize);
    float getFontSize() const { return fontSize_; }
    // How the lines of a text of several lines line up with each other.
    void setHorizontalAlignment(Alignment alignment);
    Alignment getHorizontalAlignment() const { return alignment_; }

    void setBlendFunc(const BlendFunc& blendFunc) { blend_ = blendFunc; }
    const BlendFunc& getBlendFunc() const { return blend_; }

    // The texture of the current text (built now if a change is pending); null for an empty text.
    Texture2D* getTexture();

    void draw(Renderer& renderer, const Affine& toWorld) override;

protected:
    friend struct Creation;
    Label() = default;

private:
    struct Line {
        std::string text;
        int width = 0;
    };
    // Lays the text out and sets the content size; the texture follows at the next draw.
    void layout();
    void rebuildTexture();

    std::string text_;
    std::string fontName_;
    float fontSize_ = 12;
    Alignment alignment_ = Alignment::Center;
    BlendFunc blend_{blend::SRC_ALPHA, blend::ONE_MINUS_SRC_ALPHA};

    std::vector<Line> lines_;
    int lineSkip_ = 0;
    int pixelWidth_ = 0, pixelHeight_ = 0;
    RefPtr<Texture2D> texture_;
    bool textureDirty_ = true;
    uint32_t textureGeneration_ = 0; // the renderer backend the texture was uploaded to
};

} // namespace plat
