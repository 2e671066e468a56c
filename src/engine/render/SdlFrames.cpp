// The software frame of the SDL backend: what changed is replayed part by part, over a layer that
// keeps the screen under a see-through veil composed.
#include "engine/render/SdlRenderer.h"

#include "engine/render/SdlTexture.h"

#include <SDL.h>

#include <optional>
#include <vector>

namespace vz {

// Starts collecting: until EndFrame, draw calls are recorded instead of drawn. frameTarget_ keeps
// the target the frame began with, because target_ moves on with each SetRenderTarget made while
// recording.
void SdlRenderer::BeginFrame() {
    frame_.clear();
    frameTextures_.clear();
    frameTarget_ = target_;
    recording_ = true;
}

// Executes the records from begin up to, but not including, end. With a region, each draw is cut
// to it and draws outside it are skipped. frame_ and frameTextures_ are filled in step, so one
// index serves both.
void SdlRenderer::Replay(size_t begin, size_t end, const std::optional<PixelRect>& region) {
    const PixelRect screen = OutputSize();
    std::optional<PixelRect> applied;
    // Forces the first clip through: an empty `applied` equals "no clip", and a clip left from
    // earlier drawing would otherwise stay.
    bool first = true;
    for (size_t i = begin; i < end; ++i) {
        const RecordedDraw& d = frame_[i];
        if (d.kind == RecordedDraw::Kind::Target) {
            const auto& t = frameTextures_[i];
            SDL_SetRenderTarget(renderer_, t ? HandleOf(*t) : nullptr);
            first = true; // SDL forgets the clip with the target
            continue;
        }
        std::optional<PixelRect> clip;
        // A clear covers its whole target whatever the clip, so its recorded clip is dropped.
        if (d.hasClip && d.kind != RecordedDraw::Kind::Clear) {
            clip = d.clip;
        }
        if (region) {
            // A draw clipped to x 10..50 in a region of x 40..100 may touch only 40..50. Skipping
            // leaves `applied` alone, so it still names the clip SDL holds.
            clip = clip ? Intersection(*clip, *region) : *region;
            if (!Overlaps(DrawBounds(d, screen), *clip)) {
                continue;
            }
        }
        if (first || clip != applied) {
            ExecuteClip(clip);
            applied = clip;
            first = false;
        }
        switch (d.kind) {
        case RecordedDraw::Kind::Clear:
            if (region) {
                // A clear ignores the clip: fill the region instead.
                ExecuteFill(Rect{static_cast<float>(clip->x), static_cast<float>(clip->y),
                                 static_cast<float>(clip->width), static_cast<float>(clip->height)},
                            d.draw.color, BlendMode::None);
            } else {
                ExecuteClear(d.draw.color);
            }
            break;
        case RecordedDraw::Kind::Fill:
            ExecuteFill(d.draw.dest, d.draw.color, d.draw.blend);
            break;
        case RecordedDraw::Kind::Sprite:
            ExecuteSprite(*frameTextures_[i], d.draw);
            break;
        case RecordedDraw::Kind::Target:
            break;
        }
    }
}

// Index of the last see-through draw that covers at least half the screen, or -1 converted to
// size_t when there is none. Taking the last one puts as many calls as possible under it, into the
// layer.
size_t SdlRenderer::FindVeil(const PixelRect& screen) const {
    constexpr size_t none = static_cast<size_t>(-1);
    if (!software_ || frameTarget_) {
        return none;
    }
    size_t veil = none;
    for (size_t i = 0; i < frame_.size(); ++i) {
        const RecordedDraw& d = frame_[i];
        if (d.kind == RecordedDraw::Kind::Target) {
            // Replaying such a record into the layer would also switch drawing away from it.
            return none; // drawing elsewhere too: the plain way
        }
        // The first call has nothing under it worth keeping, and an unblended one hides what it
        // covers. So a veil's index is at least 1.
        if (i == 0 || (d.kind != RecordedDraw::Kind::Sprite && d.kind != RecordedDraw::Kind::Fill) ||
            d.draw.blend == BlendMode::None) {
            continue;
        }
        const PixelRect b = DrawBounds(d, screen);
        // On 1920×1080 a bar 540 high just qualifies (1036800 × 2 = 2073600), one of 539 does not.
        // The products are 64-bit so that large sizes do not overflow.
        if (static_cast<int64_t>(b.width) * b.height * 2 <
            static_cast<int64_t>(screen.width) * screen.height) {
            continue;
        }
        bool see_through = d.draw.color.a < 1.0f;
        if (!see_through && d.kind == RecordedDraw::Kind::Sprite) {
            const Texture& t = *frameTextures_[i];
            const std::vector<CoverPiece>* pieces = SdlOf(t).Pieces();
            // A sprite with an opaque tint can still have clear pixels; one whose pieces were not
            // measured counts as see-through.
            see_through = !pieces || !AllSolid(*pieces, t.Width(), t.Height());
        }
        if (see_through) {
            veil = i;
        }
    }
    return veil;
}

// Brings layer_ up to date with the first `end` calls of the frame, repainting only what differs
// from layerCalls_, the calls it was composed from. It may leave the layer as SDL's target, so the
// caller must set its own. False when no layer can be created; the frame is then replayed in full.
bool SdlRenderer::PrepareLayer(size_t end, const PixelRect& screen) {
    if (!layer_ || layer_->Width() != screen.width || layer_->Height() != screen.height) {
        layer_.reset();
        layerCalls_.clear();
        Uint32 format = SDL_PIXELFORMAT_UNKNOWN;
        if (SDL_Window* window = SDL_RenderGetWindow(renderer_)) {
            format = SDL_GetWindowPixelFormat(window);
        }
        // The window's own format, so that the layer goes to the screen as a plain copy.
        if (SDL_BYTESPERPIXEL(format) != 4 || SDL_ISPIXELFORMAT_INDEXED(format)) {
            format = SDL_PIXELFORMAT_ARGB8888;
        }
        SDL_Texture* texture =
            SDL_CreateTexture(renderer_, format, SDL_TEXTUREACCESS_TARGET, screen.width, screen.height);
        if (!texture) {
            return false;
        }
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
        layer_ = std::make_shared<SdlTexture>(texture, screen.width, screen.height, "", false, alive_, true);
    }
    // A copy, since EndFrame still needs frame_ whole for the next comparison.
    std::vector<RecordedDraw> calls(frame_.begin(), frame_.begin() + static_cast<std::ptrdiff_t>(end));
    const Repaint repaint = layerCalls_.empty() ? Repaint{} : CompareFrames(layerCalls_, calls, screen);
    if (repaint.kind != Repaint::Kind::Nothing) {
        SDL_SetRenderTarget(renderer_, HandleOf(*layer_));
        if (repaint.kind == Repaint::Kind::Region) {
            for (const PixelRect& part : repaint.parts) {
                Replay(0, end, part);
            }
        } else {
            Replay(0, end, std::nullopt);
        }
        ++stats_.layerRepaints;
    }
    layerCalls_ = std::move(calls);
    layerFrame_ = frameNumber_;
    return true;
}

// Draws the recorded frame once per place; an empty place means the whole target.
void SdlRenderer::DrawFrame(const PixelRect& screen, const std::vector<std::optional<PixelRect>>& places) {
    const size_t veil = FindVeil(screen);
    // A veil that changes (a fade) stays out of the layer: the layer keeps what lies under it.
    size_t end = 0;
    if (veil != static_cast<size_t>(-1)) {
        // With the veil at index 5, a new or changed one gives end = 5: calls 0 to 4 are layered
        // and the veil is replayed. Unchanged at the next drawn frame, it gives end = 6 and joins
        // the layer.
        end = lastVeil_ && *lastVeil_ == frame_[veil] ? veil + 1 : veil;
        lastVeil_ = frame_[veil];
    } else {
        lastVeil_.reset();
    }
    const bool layered = end > 0 && PrepareLayer(end, screen);
    for (const std::optional<PixelRect>& place : places) {
        // Set again for each place, because PrepareLayer and the target records in Replay can
        // leave another target bound.
        SDL_SetRenderTarget(renderer_, frameTarget_ ? HandleOf(*frameTarget_) : nullptr);
        if (!layered) {
            Replay(0, frame_.size(), place);
            continue;
        }
        // The calls up to the veil as they were composed, then the rest.
        ExecuteClip(std::nullopt);
        SDL_Texture* layer = HandleOf(*layer_);
        if (place) {
            const SDL_Rect r{place->x, place->y, place->width, place->height};
            SDL_RenderCopy(renderer_, layer, &r, &r);
        } else {
            SDL_RenderCopy(renderer_, layer, nullptr, nullptr);
        }
        Replay(end, frame_.size(), place);
    }
    // Later calls outside a frame draw at once with the state the game left.
    SDL_SetRenderTarget(renderer_, target_ ? HandleOf(*target_) : nullptr);
    ExecuteClip(ClipRect());
}

// Compares the recorded frame with the last one and draws all, parts or nothing. The result tells
// whether there is something to present; without a recording it is true, as calls were then drawn
// directly.
bool SdlRenderer::EndFrame(bool complete) {
    if (!recording_) {
        return true;
    }
    recording_ = false;
    ++frameNumber_;
    const PixelRect screen = [this] {
        int w = 0;
        int h = 0;
        SDL_GetRendererOutputSize(renderer_, &w, &h);
        return PixelRect{0, 0, w, h};
    }();
    Repaint repaint;
    // The old picture is a valid base only if nothing made it stale and the size is the same.
    if (!complete && !stale_ && screen == lastSize_) {
        repaint = CompareFrames(lastFrame_, frame_, screen);
        // A GPU's back buffer does not keep the last frame: it is drawn whole or not at all.
        if (repaint.kind == Repaint::Kind::Region && !software_) {
            repaint = Repaint{};
        }
    }
    bool drawn = repaint.kind != Repaint::Kind::Nothing;
    presentParts_.clear();
    if (drawn) {
        const bool partial = repaint.kind == Repaint::Kind::Region;
        std::vector<std::optional<PixelRect>> places;
        if (partial) {
            places.assign(repaint.parts.begin(), repaint.parts.end());
            presentParts_ = repaint.parts;
        } else {
            places.push_back(std::nullopt);
        }
        DrawFrame(screen, places);
        SDL_RenderFlush(renderer_); // the drawing SDL queued is done with the frame, not at its reading
        ++stats_.framesDrawn;
        stats_.framesPartial += partial ? 1 : 0;
        stats_.lastRegion = partial ? repaint.region : screen;
    } else {
        ++stats_.framesSkipped;
    }
    // Becomes the base of the next comparison, on skipped frames too.
    lastFrame_.swap(frame_);
    frame_.clear();
    frameTextures_.clear();
    lastSize_ = screen;
    stale_ = false;
    // A copy last used in frame 100 goes at frame 101 + kUnusedFrames. Skipped frames count as
    // well, so a long still picture also drops its copies; the next draw makes them anew.
    std::erase_if(
        scaled_, [this](const auto& entry) { return entry.second.lastFrame + kUnusedFrames < frameNumber_; });
    if (layer_ && layerFrame_ + kUnusedFrames < frameNumber_) {
        layer_.reset(); // no veil for a while
        layerCalls_.clear();
    }
    return drawn || showWhole_;
}

void SdlRenderer::Present() {
    // Partial showing goes through the window surface, which only the software renderer draws
    // into.
    SDL_Window* window = software_ && !target_ ? SDL_RenderGetWindow(renderer_) : nullptr;
    if (!presentParts_.empty() && !showWhole_ && window) {
        // Only the repainted parts go to the window system.
        SDL_RenderFlush(renderer_);
        std::vector<SDL_Rect> rects;
        stats_.lastPresented = {};
        for (const PixelRect& p : presentParts_) {
            rects.push_back(SDL_Rect{p.x, p.y, p.width, p.height});
            stats_.presentedArea += static_cast<uint64_t>(p.width) * static_cast<uint64_t>(p.height);
        }
        SDL_UpdateWindowSurfaceRects(window, rects.data(), static_cast<int>(rects.size()));
        stats_.lastPresented = stats_.lastRegion;
    } else {
        SDL_RenderPresent(renderer_);
        stats_.lastPresented = OutputSize();
        stats_.presentedArea += static_cast<uint64_t>(stats_.lastPresented.width) *
                                static_cast<uint64_t>(stats_.lastPresented.height);
    }
    // With the parts gone, another Present without a new frame shows the whole picture.
    presentParts_.clear();
    showWhole_ = false;
}

} // namespace vz
