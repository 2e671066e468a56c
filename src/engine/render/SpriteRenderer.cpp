/*
 * Keeps a list of sprite renderers that constructor and destructor maintain, and loads a sprite's
 * picture only once TextureFor asks for it.
 */
#include "engine/render/SpriteRenderer.h"

#include "engine/scene/Resources.h"

#include <algorithm>

namespace vz {

namespace {

// Built on the first call, so sprites constructed during static initialization find it ready.
std::vector<SpriteRenderer*>& Sprites() {
    static std::vector<SpriteRenderer*> all;
    return all;
}

uint64_t NextSerial() {
    static uint64_t next = 0;
    return next++;
}

} // namespace

SpriteRenderer::SpriteRenderer() : serial_(NextSerial()) {
    Sprites().push_back(this);
}

SpriteRenderer::~SpriteRenderer() {
    std::erase(Sprites(), this);
}

const std::vector<SpriteRenderer*>& SpriteRenderer::All() {
    return Sprites();
}

void SpriteRenderer::SetSprite(std::string resourcePath) {
    if (resourcePath != sprite_) {
        sprite_ = std::move(resourcePath);
        texture_.reset();
        textureOwner_ = nullptr;
    }
}

const std::shared_ptr<Texture>& SpriteRenderer::TextureFor(Renderer& renderer) {
    // A texture made by another renderer is loaded anew, since it belongs to that backend. With an
    // empty path this is skipped and the null left by SetSprite is returned.
    if ((!texture_ || textureOwner_ != &renderer) && !sprite_.empty()) {
        auto file = Resources::Locate(sprite_, {".png", ""});
        // A missing file still goes through the renderer so it shows (and reports) the placeholder.
        texture_ = renderer.LoadTexture(file ? *file : Resources::Root() / (sprite_ + ".png"));
        textureOwner_ = &renderer;
    }
    return texture_;
}

} // namespace vz
