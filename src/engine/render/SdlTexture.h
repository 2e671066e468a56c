#pragma once
// The SDL backend's texture: an SDL texture, made once its decoded pixels are first needed, with the
// pieces of it that are opaque or see-through. Private to the SDL backend.
#include "engine/render/Coverage.h"
#include "engine/render/Texture.h"

#include <SDL.h>

#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vz {

// A file's pixels decoded on a worker thread, ready to become a texture on the renderer's thread.
struct DecodedPicture {
    SDL_Surface* surface = nullptr; // null when the file could not be decoded
    std::optional<std::vector<CoverPiece>> pieces;
    ~DecodedPicture() { SDL_FreeSurface(surface); }
};
using PendingPicture = std::shared_future<std::shared_ptr<DecodedPicture>>;

class SdlTexture final : public Texture {
public:
    /// Makes the SDL texture of a decoded picture once it is first needed.
    using Finish = std::function<SDL_Texture*(const DecodedPicture&)>;

    SdlTexture(SDL_Texture* texture, int w, int h, std::string path, bool placeholder,
               std::shared_ptr<bool> rendererAlive, bool target = false)
        : Texture(w, h, std::move(path), placeholder), texture_(texture),
          rendererAlive_(std::move(rendererAlive)), target_(target) {}
    ~SdlTexture() override {
        if (pending_.valid()) {
            pending_.wait(); // the worker still writes into it
        }
        if (*rendererAlive_ && texture_) {
            SDL_DestroyTexture(texture_);
        }
    }
    /// A picture whose pixels are still being decoded.
    void SetPending(PendingPicture pending, Finish finish) {
        pending_ = std::move(pending);
        finish_ = std::move(finish);
    }
    SDL_Texture* Handle() const {
        if (!texture_ && pending_.valid()) {
            const std::shared_ptr<DecodedPicture> decoded = pending_.get();
            pending_ = {};
            if (*rendererAlive_) {
                texture_ = finish_(*decoded);
                if (decoded->pieces) {
                    pieces_ = std::move(*decoded->pieces);
                    measured_ = true;
                }
            }
        }
        return texture_;
    }
    /// Its pixels change when drawn into, so no copy of it stays true.
    bool IsTarget() const { return target_; }
    /// Its opaque and partly transparent parts (clear parts are left out), when they were measured.
    const std::vector<CoverPiece>* Pieces() const {
        Handle();
        return measured_ ? &pieces_ : nullptr;
    }
    void SetPieces(std::vector<CoverPiece> pieces) {
        pieces_ = std::move(pieces);
        measured_ = true;
    }

private:
    mutable SDL_Texture* texture_;
    std::shared_ptr<bool> rendererAlive_;
    bool target_;
    mutable bool measured_ = false;
    mutable std::vector<CoverPiece> pieces_;
    mutable PendingPicture pending_;
    Finish finish_;
};

inline const SdlTexture& SdlOf(const Texture& texture) {
    return static_cast<const SdlTexture&>(texture);
}

inline SDL_Texture* HandleOf(const Texture& texture) {
    return SdlOf(texture).Handle();
}

} // namespace vz
