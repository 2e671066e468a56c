/*
 * Stands in for a real renderer by appending each drawing call to a list, together with the clip
 * in force at that moment. Textures carry a size and a path but no pixels. Sizes come from the
 * fake files first and from real image files otherwise.
 */
#include "engine/render/NullRenderer.h"

#include <SDL_image.h>

namespace vz {

PixelRect NullRenderer::OutputSize() const {
    // While a target is set its size counts as the output, so layout code sees what it would see
    // when drawing into it.
    if (target_) {
        return {0, 0, target_->Width(), target_->Height()};
    }
    return {0, 0, width_, height_};
}

std::shared_ptr<Texture> NullRenderer::MakeTexture(int width, int height, const uint8_t*, int,
                                                   const std::string& path, bool placeholder) {
    // Render targets and loaded files pass through here as well, so the count includes them.
    ++texturesCreated_;
    return std::make_shared<Texture>(width, height, path, placeholder);
}

std::shared_ptr<Texture> NullRenderer::LoadTextureFile(const std::filesystem::path& path) {
    // Fake files are found by this spelling with forward slashes, so AddFakeFile has to be given
    // the same form.
    std::string key = path.generic_string();
    if (auto it = fakeFiles_.find(key); it != fakeFiles_.end()) {
        return MakeTexture(it->second.first, it->second.second, nullptr, 0, key, false);
    }
    // Real files still give their real size, so layout matches the SDL backend.
    SDL_Surface* surface = IMG_Load(path.c_str());
    if (!surface) {
        return nullptr;
    }
    auto texture = MakeTexture(surface->w, surface->h, nullptr, 0, key, false);
    SDL_FreeSurface(surface);
    return texture;
}

void NullRenderer::AddFakeFile(const std::string& path, int width, int height) {
    fakeFiles_[path] = {width, height};
}

std::shared_ptr<Texture> NullRenderer::CreateRenderTarget(int width, int height) {
    return MakeTexture(width, height, nullptr, 0, "", false);
}

void NullRenderer::SetRenderTarget(const std::shared_ptr<Texture>& target) {
    if (target == target_) {
        return; // nothing changes; keeps the record to what matters
    }
    target_ = target;
    // The record holds a plain pointer, good for comparing; only the current target is kept alive,
    // by target_. Null means drawing goes back to the window.
    calls_.push_back(Call{Op::SetTarget, "", target.get(), {}, {}, ClipRect()});
}

void NullRenderer::Clear(Color color) {
    calls_.push_back(Call{Op::Clear, "", nullptr, {}, color, ClipRect()});
}

void NullRenderer::FillRect(const Rect& rect, Color color, BlendMode blend) {
    // The rectangle and blend mode travel in the sprite part of the record, while the colour goes
    // into the call's own field.
    SpriteDraw d;
    d.dest = rect;
    d.blend = blend;
    calls_.push_back(Call{Op::FillRect, "", nullptr, d, color, ClipRect()});
}

void NullRenderer::DrawSprite(const Texture& texture, const SpriteDraw& draw) {
    // The path is copied, so the record stays readable after the texture is gone.
    calls_.push_back(Call{Op::Sprite, texture.Path(), nullptr, draw, draw.color, ClipRect()});
}

void NullRenderer::Present() {
    calls_.push_back(Call{Op::Present, "", nullptr, {}, {}, ClipRect()});
}

std::vector<NullRenderer::Call> NullRenderer::Sprites() const {
    std::vector<Call> sprites;
    for (const Call& c : calls_) {
        if (c.op == Op::Sprite) {
            sprites.push_back(c);
        }
    }
    return sprites;
}

} // namespace vz
