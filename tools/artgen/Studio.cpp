/*
 * Creates the output directories up front, then passes each sprite and skeleton its destination
 * and writes loose pictures itself. All results gather in one flag that stays false after the
 * first failure.
 */
#include "Studio.h"

#include <filesystem>

Studio::Studio(std::string contentDir, std::string scriptDir)
    : contentDir_(std::move(contentDir)), scriptDir_(std::move(scriptDir)) {
    std::filesystem::create_directories(contentDir_ + "/" + kSpritePackage);
    std::filesystem::create_directories(contentDir_ + "/" + kSkeletonPackage);
    std::filesystem::create_directories(scriptDir_);
}

void Studio::emit(SpxSprite& sprite) {
    // The write stands left of && so that it still runs after an earlier failure; the other way
    // round, one bad file would stop all later output.
    ok_ = sprite.write(scriptDir_, contentDir_ + "/" + kSpritePackage) && ok_;
    spriteIds_.push_back(sprite.id());
}

void Studio::emit(Skeleton& skeleton) {
    ok_ = skeleton.write(contentDir_ + "/" + kSkeletonPackage) && ok_;
}

void Studio::picture(const std::string& path, int w, int h, const std::function<void(Paint&)>& draw) {
    const std::filesystem::path full = contentDir_ + "/" + path;
    std::filesystem::create_directories(full.parent_path());
    Sheet sheet;
    sheet.add(path, w, h, draw);
    // A loose picture is exactly its drawing: no padding, no packing.
    cairo_surface_t* s = sheet.entries()[0].surface;
    ok_ = cairo_surface_write_to_png(s, full.c_str()) == CAIRO_STATUS_SUCCESS && ok_;
}
