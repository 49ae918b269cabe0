/*
 * Turns text into a white texture with the glyph shapes in its alpha channel and draws it as one
 * tinted quad. Changes to text, font or size measure the lines at once, so the content size is
 * right immediately, but only mark the texture as outdated. It is rendered when getTexture or draw
 * next needs it. Layout and rendering share the stored lines, the line distance and the pixel
 * size.
 */
#include "plat/Label.h"

#include "FontCache.h"

#include "plat/Log.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>

namespace plat {

Label* Label::create(const std::string& text, const std::string& fontName, float fontSize) {
    return makeAutoreleased<Label>(text, fontName, fontSize);
}

bool Label::init(const std::string& text, const std::string& fontName, float fontSize) {
    text_ = text;
    fontName_ = fontName;
    fontSize_ = fontSize;
    setAnchorPoint(Vec2(0.5f, 0.5f));
    layout();
    return true;
}

void Label::setString(const std::string& text) {
    if (text == text_) return;
    text_ = text;
    layout();
}

void Label::setFontName(const std::string& fontName) {
    if (fontName == fontName_) return;
    fontName_ = fontName;
    layout();
}

void Label::setFontSize(float fontSize) {
    if (fontSize == fontSize_) return;
    fontSize_ = fontSize;
    layout();
}

void Label::setHorizontalAlignment(Alignment alignment) {
    if (alignment == alignment_) return;
    alignment_ = alignment;
    // Alignment moves lines within the same box, so no new measuring is needed.
    textureDirty_ = true;
}

void Label::layout() {
    textureDirty_ = true;
    lines_.clear();
    pixelWidth_ = pixelHeight_ = 0;
    // The size is rounded to whole pixels, 17.5 to 18; rebuildTexture must round the same way, or
    // the glyphs would not match the measured lines.
    TTF_Font* font = FontCache::getInstance().getFont(fontName_, int(std::lround(fontSize_)));
    if (!font || text_.empty()) {
        setContentSize(Size());
        return;
    }
    lineSkip_ = TTF_FontLineSkip(font);
    size_t start = 0;
    // Splits at each newline and keeps empty lines: "a\n\nb" gives three lines, the middle one
    // with width 0 but still taking up its height.
    while (true) {
        const size_t end = text_.find('\n', start);
        Line line;
        line.text = text_.substr(start, end == std::string::npos ? std::string::npos : end - start);
        int h = 0;
        if (!line.text.empty() && TTF_SizeUTF8(font, line.text.c_str(), &line.width, &h) != 0) line.width = 0;
        pixelWidth_ = std::max(pixelWidth_, line.width);
        lines_.push_back(std::move(line));
        if (end == std::string::npos) break;
        start = end + 1;
    }
    // The last line counts with the full font height, the others with the line distance: three
    // lines at distance 20 and font height 18 give 2 * 20 + 18 = 58.
    pixelHeight_ = int(lines_.size() - 1) * lineSkip_ + TTF_FontHeight(font);
    setContentSize(Size(float(pixelWidth_), float(pixelHeight_)));
}

void Label::rebuildTexture() {
    // Cleared before any early return, so a text that cannot be rendered is not tried again on
    // every draw.
    textureDirty_ = false;
    textureGeneration_ = Renderer::getInstance().getBackendGeneration();
    // An empty text, or one made of newlines only, has no width and so no texture.
    if (pixelWidth_ <= 0 || pixelHeight_ <= 0) {
        texture_.reset();
        return;
    }
    TTF_Font* font = FontCache::getInstance().getFont(fontName_, int(std::lround(fontSize_)));
    if (!font) return;
    // White everywhere, coverage in alpha: filtering at glyph edges then never darkens the tint.
    std::vector<uint8_t> rgba(size_t(pixelWidth_) * size_t(pixelHeight_) * 4, 255);
    for (size_t i = 3; i < rgba.size(); i += 4)
        rgba[i] = 0;
    for (size_t row = 0; row < lines_.size(); ++row) {
        const Line& line = lines_[row];
        if (line.text.empty()) continue;
        SDL_Surface* rendered =
            TTF_RenderUTF8_Blended(font, line.text.c_str(), SDL_Color{255, 255, 255, 255});
        // In this format alpha is the top byte of each 32-bit pixel, so the shift by 24 below
        // works on either byte order.
        SDL_Surface* glyphs =
            rendered ? SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_ARGB8888, 0) : nullptr;
        SDL_FreeSurface(rendered);
        if (!glyphs) {
            log("Label ~~ cannot render \"%s\" (%s)", line.text.c_str(), TTF_GetError());
            continue;
        }
        // In a label 100 pixels wide, a line of 40 starts at 0, at 30 when centred and at 60 when
        // right-aligned.
        int x0 = 0;
        if (alignment_ == Alignment::Center) x0 = (pixelWidth_ - line.width) / 2;
        if (alignment_ == Alignment::Right) x0 = pixelWidth_ - line.width;
        const int y0 = int(row) * lineSkip_;
        // A rendered line can be larger than its measured size; clipping keeps the copy inside the
        // buffer.
        const int w = std::min(glyphs->w, pixelWidth_ - x0);
        const int h = std::min(glyphs->h, pixelHeight_ - y0);
        SDL_LockSurface(glyphs);
        for (int y = 0; y < h; ++y) {
            // Rows are stepped by pitch, since a surface may pad them beyond width * 4 bytes.
            const auto* src = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(glyphs->pixels) +
                                                                size_t(y) * size_t(glyphs->pitch));
            uint8_t* dst = rgba.data() + (size_t(y0 + y) * size_t(pixelWidth_) + size_t(x0)) * 4;
            for (int x = 0; x < w; ++x)
                dst[size_t(x) * 4 + 3] = uint8_t(src[x] >> 24);
        }
        SDL_UnlockSurface(glyphs);
        SDL_FreeSurface(glyphs);
    }
    if (texture_) {
        texture_->upload(pixelWidth_, pixelHeight_, rgba.data());
    } else {
        texture_ =
            RefPtr<Texture2D>(Texture2D::createWithRGBA(pixelWidth_, pixelHeight_, rgba.data(), false));
    }
}

Texture2D* Label::getTexture() {
    // A new backend (a recreated GL context) holds none of the old textures, so the text is drawn again.
    const uint32_t generation = Renderer::getInstance().getBackendGeneration();
    // Without a texture there is nothing to restore, so a new backend alone does not cause a
    // rebuild for an empty label.
    if (textureDirty_ || (texture_ && textureGeneration_ != generation)) rebuildTexture();
    return texture_.get();
}

void Label::draw(Renderer& renderer, const Affine& toWorld) {
    Texture2D* texture = getTexture();
    if (!texture) {
        renderer.countEmptyDraw();
        return;
    }
    const float w = float(pixelWidth_), h = float(pixelHeight_);
    // Colour and opacity travel with the vertices, so changing them needs no new texture.
    const Color4B tint{color_.r, color_.g, color_.b, opacity_};
    // Texture rows run top to bottom, so the top edge of the quad takes v = 0.
    const Vertex quad[6] = {{0, 0, tint, 0, 1}, {w, 0, tint, 1, 1}, {0, h, tint, 0, 0},
                            {0, h, tint, 0, 0}, {w, 0, tint, 1, 1}, {w, h, tint, 1, 0}};
    DrawState state;
    state.texture = texture;
    state.program = getShaderProgram();
    state.blend = blend_;
    renderer.submit(state, toWorld, quad, 6);
}

} // namespace plat
